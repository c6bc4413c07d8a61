/*
 * Keeps a family tree of units in which each node lives as long as something holds it. A new node
 * starts with one hold for its living unit, gains one per recorded child, and may gain more
 * through Hold. Death and Release give holds back, and the last one to go removes the node and may
 * free its ancestors in turn. Nodes refer to parents by id, with 0 meaning none.
 */
#include "simulation/LineageBook.h"

#include <algorithm>

namespace petri {

// The id and birth counters keep running, so an id from before the clear can't match a node added
// after it.
void LineageBook::Clear() {
    if (onLetGo)
        for (const auto& [id, node] : nodes) onLetGo(node);
    nodes.clear();
    recorded = forgotten = 0;
}

LineageNode* LineageBook::Get(LineageId id) {
    if (id == 0) return nullptr;
    auto it = nodes.find(id);
    return it == nodes.end() ? nullptr : &it->second;
}

const LineageNode* LineageBook::Find(LineageId id) const {
    if (id == 0) return nullptr;
    auto it = nodes.find(id);
    return it == nodes.end() ? nullptr : &it->second;
}

LineageId LineageBook::Add(LineageNode node) {
    node.id = nextId++;
    node.holds = 1;  // the living unit itself
    ++recorded;
    const LineageId id = node.id;
    nodes.emplace(id, std::move(node));
    return id;
}

LineageId LineageBook::Place(const UnitProperty& record, float time) {
    LineageNode node;
    node.birthTime = time;
    node.atBirth = record;
    node.designName = record.name.value_or(std::string());
    return Add(std::move(node));
}

LineageId LineageBook::Birth(LineageParents parents, const UnitProperty& record, float time) {
    LineageNode* first = Get(parents.first);
    // One unit given as both parents counts once, so it gains a single offspring and a single
    // hold.
    LineageNode* second = parents.second != parents.first ? Get(parents.second) : nullptr;
    // If only the second parent is still recorded, it becomes the first, and so supplies the
    // design name and the line that Path follows.
    if (!first && second) std::swap(first, second);
    LineageNode node;
    node.parent = first ? first->id : 0;
    node.otherParent = second ? second->id : 0;
    node.birthTime = time;
    node.atBirth = record;
    // Parents of generations 2 and 5 give 6; with neither found, the result is 1 + -1 = 0.
    node.generation = 1 + std::max(first ? first->generation : -1, second ? second->generation : -1);
    node.designName = first ? first->designName : record.name.value_or(std::string());

    // Each first-parent line above the parents gains a descendant; where the second
    // parent's line joins the first's, the rest is already counted.
    const std::uint64_t stamp = ++births;
    // If two siblings with first parent R breed, the first walk counts R and the second stops
    // there, so R gains one descendant, not two.
    for (LineageNode* parent : {first, second}) {
        if (!parent) continue;
        ++parent->offspring;
        ++parent->holds;
        for (LineageNode* up = parent; up && up->countedBirth != stamp; up = Get(up->parent)) {
            up->countedBirth = stamp;
            ++up->descendants;
        }
    }
    return Add(std::move(node));
}

void LineageBook::Death(LineageId id, float time) {
    LineageNode* node = Get(id);
    if (!node || !node->Alive()) return;
    // A death time before the birth is raised to it: born at 10, dying at 8 records 10.
    node->deathTime = std::max(time, node->birthTime);
    Release(id);
}

// Must come before Death when nothing else holds the node, since that call may already have
// dropped it.
void LineageBook::NoteCause(LineageId id, DeathCause cause) {
    if (LineageNode* node = Get(id)) node->cause = cause;
}

void LineageBook::Hold(LineageId id) {
    if (LineageNode* node = Get(id)) ++node->holds;
}

// Pair each call with one Hold; an extra one would use up the hold of a living unit or a child.
void LineageBook::Release(LineageId id) {
    LineageNode* node = Get(id);
    if (!node) return;
    if (--node->holds <= 0) Drop(id);
}

void LineageBook::Drop(LineageId id) {
    // Forgetting a node lets go of its parents' hold; a line dies back as far as nothing
    // else keeps it. Done with a list rather than recursion: lines run thousands deep.
    std::vector<LineageId> pending{id};
    while (!pending.empty()) {
        const LineageId next = pending.back();
        pending.pop_back();
        auto it = nodes.find(next);
        if (it == nodes.end()) continue;
        // Copied out first because erasing the node destroys them.
        const LineageId parents[2] = {it->second.parent, it->second.otherParent};
        if (onLetGo) onLetGo(it->second);
        nodes.erase(it);
        ++forgotten;
        for (LineageId p : parents) {
            // Undoes the hold Birth took on each parent; id 0 finds no node and is passed over.
            LineageNode* parent = Get(p);
            if (parent && --parent->holds <= 0) pending.push_back(p);
        }
    }
}

// Runs from the unit itself back along first parents, empty for an unknown id. The pointers last
// only while their nodes stay in the book.
std::vector<const LineageNode*> LineageBook::Path(LineageId id) const {
    std::vector<const LineageNode*> path;
    for (const LineageNode* node = Find(id); node; node = Find(node->parent)) path.push_back(node);
    return path;
}

}  // namespace petri
