#pragma once
// A design's tree of living lineages, as the family tree view shows it: the lines from its
// placed units down to the units alive now, with every stretch where a line did not fork
// drawn as one branch, and only the largest branches kept so the tree fits a phone.
//
// The lineage book keeps exactly the ancestry of the living, so every node of a design
// belongs to this tree. A branch runs from a node down a single line to where the line
// forks into two or more living lines, or to its last living unit. Branches are chosen
// largest first (by the living units in and under them) until the row budget is spent;
// the branches left out under a shown one are counted on a summary row.

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/LineageBook.h"

namespace petri {

struct LineageBranch {
    /// Nesting below the placed unit's branch (0).
    std::int32_t depth = 0;
    /// First and last generation of the branch.
    std::int32_t fromGeneration = 0;
    std::int32_t toGeneration = 0;
    /// Living units in the branch and under it.
    std::int64_t living = 0;
    /// The smell signal its last generation was born with.
    UnitSignal smell = UnitSignal::Alpha;
    /// Its youngest living unit, deepest first: the line a tap on the branch opens.
    LineageId tip = 0;
    /// A summary row: `hidden` smaller branches under the row above, `living` between them.
    std::int32_t hidden = 0;
};

class LineageTree {
public:
    /// Rows of `design`'s tree (lines whose placed ancestor bore the name), in reading
    /// order: each branch followed by the branches under it, largest first. At most
    /// `maxRows` branch rows, and a summary row under a branch whose smaller branches
    /// were left out.
    static std::vector<LineageBranch> Rows(const LineageBook& book, const std::string& design,
                                           std::size_t maxRows);
    /// Living units of `design` in the book.
    static std::int64_t Living(const LineageBook& book, const std::string& design);
};

}  // namespace petri
