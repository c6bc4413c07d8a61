#pragma once
// The dish's lineage table as CSV, for experimenters: one row per unit that lived, with its
// lineage id, its parents' ids, its design, generation, birth and death times (seconds of
// its run), why it left play, and the traits it was born with.
//
// Rows are written as the lineage book lets units go, into a file beside the target; the
// target appears (by a rename) only when the dish closes with every row written, so a run
// that is killed never leaves a half table under the name asked for.

#include <fstream>
#include <string>

#include "engine/core/Component.h"

namespace petri {

struct LineageNode;

class LineageCsv : public engine::Component {
public:
    /// Where the table goes (a scene value from the command line).
    std::string path;

    void Start() override;
    void OnDestroy() override;

    /// The header line.
    static std::string Header();
    /// The row of one unit.
    static std::string Row(const LineageNode& node);

private:
    void Finish();
    std::string partPath;
    std::ofstream out;
    bool listening = false;
};

}  // namespace petri
