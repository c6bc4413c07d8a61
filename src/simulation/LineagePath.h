#pragma once
// A unit's line of descent as the lineage view shows it: the generations from the picked
// unit back to the unit placed at the start, each with what changed on the way to it.
//
// Every birth jitters every trait a little, so listing each generation would bury the
// steps that matter under noise and run past a phone's screen after a few dozen
// generations. The path is compacted instead: a generation is shown where a signal or a
// choice changed, or where a trait has moved by a notable share of its range since the
// last generation shown. The picked unit and the placed ancestor are always shown. The
// changes on a step are measured against the step below it, so what was folded away
// between two steps adds up on the later one.

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/LineageBook.h"

namespace petri {

struct LineageChange {
    /// The info panel's language key of the trait's row ("trait_size") and its English
    /// title, shown when the language table lacks the key.
    const char* key = "";
    const char* title = "";
    /// A signal or a choice (its new value's name in `value`), or a number that moved
    /// from `before` to `after`.
    bool choice = false;
    std::string value;
    float before = 0.0f;
    float after = 0.0f;
    /// How far it moved as a share of the trait's range (1 for a signal or a choice).
    float share = 0.0f;
};

struct LineageStep {
    /// The generation's entry as it was when the path was read (a copy: the book goes on
    /// changing while a run is resumed under an open view).
    LineageNode node;
    /// Generations of the path between this step and the step below it that are not
    /// shown (0 when the step below is its parent).
    std::int32_t folded = 0;
    /// What differs from the step below it, the largest moves first; empty for the
    /// placed ancestor.
    std::vector<LineageChange> changes;
};

class LineagePath {
public:
    /// A trait that moved by this share of its range since the last step shown makes a
    /// step of its own.
    static constexpr float kNotableShare = 0.1f;

    /// The steps of `id`'s path in `book`, the unit itself first and the placed ancestor
    /// last. With `notableShare` 0 every generation of the path is a step.
    static std::vector<LineageStep> Steps(const LineageBook& book, LineageId id,
                                          float notableShare = kNotableShare);

    /// What differs between two records, the largest moves first.
    static std::vector<LineageChange> Changes(const UnitProperty& older, const UnitProperty& newer);

    /// One line of text for a change: "Size +0.09", "Signal blue".
    static std::string Describe(const LineageChange& change, const std::string& title);
};

}  // namespace petri
