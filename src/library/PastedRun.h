#pragma once
// Text pasted into the library's Import that is a whole run rather than a design code.
// The library only tells the two apart and offers the run; reading it and playing it in
// the dish belong to the scenes, which hand the Import an implementation.

#include <string>
#include <string_view>

namespace petri {

class PastedRun {
public:
    virtual ~PastedRun() = default;
    /// Whether `text` is meant as a run (whatever state it is in), not a design code.
    virtual bool IsRun(std::string_view text) const = 0;
    /// Reads the run in `text`: true with `description` saying what it holds ("Run 01:00 ·
    /// coccus, phage"), or false with `error` saying what is wrong. Changes nothing else.
    virtual bool Read(std::string_view text, std::string& description, std::string& error) = 0;
    /// Plays the run last read from its start in the dish.
    virtual void Replay() = 0;
};

}  // namespace petri
