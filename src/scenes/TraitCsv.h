#pragma once
// The dish's trait drift as CSV, for experimenters: one row per chosen design per second
// of every run, with the design's live units, the mean of each heritable trait among them
// and the share of each smell signal they give off:
//   run,t,design_id,design,live,size,max_speed,...,maturity_age,alpha,beta,...,eta
// A mean or share is empty while the design has no living unit.
//
// The rows are kept in memory (a few hundred bytes a second) and the table is written
// whole, through the data folder's atomic writer, when the program ends: the file under
// the name asked for is either the whole table or not there at all.

#include <string>
#include <vector>

#include "domain/UnitProperty.h"
#include "engine/core/Component.h"

namespace petri {

struct DriftSample;

/// The table of one program run; the app owns it and writes it at the end.
class TraitTable {
public:
    /// Where the table goes; empty: no table (nothing is kept).
    std::string path;

    /// Whether `target` can take the table, tried before a run so that none runs for
    /// nothing, without creating anything there: it must be a regular file or a new name,
    /// in an existing folder the game may write in (the table is written beside it and
    /// renamed over it). A FIFO, a device or a folder is refused. Sets `error` when not.
    static bool CheckTarget(const std::string& target, std::string& error);

    static std::string Header();
    /// The rows of one sample of run `run` for the run's designs (in the sample's order).
    static std::string Rows(int run, const DriftSample& sample,
                            const std::vector<UnitProperty>& designs);

    /// Appends a sample; a sample at a run's first moment (time 0) begins a new run.
    void Add(const DriftSample& sample, const std::vector<UnitProperty>& designs);
    /// The whole table so far.
    const std::string& Text() const { return text; }
    int Runs() const { return runs; }

    /// Writes the table to `path` atomically. Returns false and sets `error` when it could
    /// not; whatever stood under the name before is then left as it was.
    bool Write(std::string& error) const;

private:
    std::string text;
    int runs = 0;
};

/// Feeds the dish's drift samples into the program's table while the dish is open.
class TraitCsv : public engine::Component {
public:
    /// The program's table (a scene value from the command line); outlives the scene.
    TraitTable* table = nullptr;

    void Start() override;
    void OnDestroy() override;

private:
    bool listening = false;
};

}  // namespace petri
