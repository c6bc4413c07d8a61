#pragma once
// Who descends from whom in the current run: one small record per unit (its lineage id,
// its parents' ids, its generation, when it was born and died, and its traits at birth).
//
// The book lives beside the run and never reaches a unit file. It stays bounded: a unit
// that has died is forgotten once nothing living descends from it (and no spore or host
// still carries it), so what remains is exactly the ancestry of the living. Counts of
// descendants stay on the ancestors that remain. Nothing here draws a random number.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "domain/UnitProperty.h"
#include "simulation/RunStats.h"

namespace petri {

/// A unit's id in the book; 0 stands for "none".
using LineageId = std::uint32_t;

/// The parents of a birth: one for a split or a virus's offspring, two for mating and for
/// two spores that fuse.
struct LineageParents {
    LineageId first = 0;
    LineageId second = 0;
};

struct LineageNode {
    LineageId id = 0;
    /// The parent whose record the unit inherited (0 for a unit placed at the start).
    LineageId parent = 0;
    /// The second parent of a mating or a spore fusion (0 otherwise).
    LineageId otherParent = 0;
    /// 0 for a placed unit; one more than the older-generation parent otherwise.
    std::int32_t generation = 0;
    /// Run seconds of the birth and of the death (below zero while alive).
    float birthTime = 0.0f;
    float deathTime = -1.0f;
    std::optional<DeathCause> cause;
    /// Every unit that descends from this one through first parents, and the direct ones.
    std::int64_t descendants = 0;
    std::int32_t offspring = 0;
    /// The traits the unit was born with.
    UnitProperty atBirth;
    /// The design this line started from (the placed ancestor's name).
    std::string designName;

    bool Alive() const { return deathTime < 0.0f; }

private:
    friend class LineageBook;
    // What keeps the node: itself alive, each kept child, each spore or host carrying it.
    std::int32_t holds = 0;
    // Stamp of the last birth that counted this node, so two parents' lines meeting
    // higher up count a birth once.
    std::uint64_t countedBirth = 0;
};

class LineageBook {
public:
    /// Forgets the run. Ids keep counting so a unit of an earlier run that ends late can
    /// never be taken for one of the new run.
    void Clear();

    /// A unit placed at the start of the run (generation 0).
    LineageId Place(const UnitProperty& record, float time);
    /// A unit born of `parents` (a parent the book no longer holds is recorded as 0).
    LineageId Birth(LineageParents parents, const UnitProperty& record, float time);
    /// The unit has left play; a second call for the same id does nothing.
    void Death(LineageId id, float time);
    /// Why the unit left play, once it is known.
    void NoteCause(LineageId id, DeathCause cause);
    /// A spore or a host keeps `id` (and so its ancestry) while it carries its line on.
    void Hold(LineageId id);
    void Release(LineageId id);

    const LineageNode* Find(LineageId id) const;
    /// `id` and its first-parent ancestors, newest first, back to the placed unit.
    std::vector<const LineageNode*> Path(LineageId id) const;
    /// Calls `visit` with every node kept now, in no particular order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& entry : nodes) visit(entry.second);
    }
    /// Nodes kept now, units recorded in the run, and nodes forgotten.
    std::size_t Size() const { return nodes.size(); }
    std::int64_t Recorded() const { return recorded; }
    std::int64_t Forgotten() const { return forgotten; }

    /// Called with each node when it is about to be forgotten and with each node when
    /// the book is cleared, so a writer can keep the rows the book lets go.
    std::function<void(const LineageNode&)> onLetGo;

private:
    LineageId Add(LineageNode node);
    void Drop(LineageId id);
    LineageNode* Get(LineageId id);

    std::unordered_map<LineageId, LineageNode> nodes;
    LineageId nextId = 1;
    std::uint64_t births = 0;
    std::int64_t recorded = 0;
    std::int64_t forgotten = 0;
};

}  // namespace petri
