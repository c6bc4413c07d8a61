/*
 * Turns the part of the lineage book that belongs to one design into a short list of rows. Rows
 * links pointers to the matching nodes into a tree by index, totals living units from the latest
 * generation up, picks the largest unforked stretches through a priority queue, then walks the
 * picked ones depth first to write them out. The node pointers serve only during the call; the
 * rows carry plain values and ids, so they do not depend on nodes the book may later forget.
 */
#include "simulation/LineageTree.h"

#include <algorithm>
#include <queue>
#include <unordered_map>

namespace petri {

namespace {

// living and tip start from the node's own state and cover its whole subtree once the bottom-up
// pass in Rows has run.
struct Item {
    const LineageNode* node = nullptr;
    std::vector<int> children;  // through first parents
    std::int64_t living = 0;
    const LineageNode* tip = nullptr;
};

// Two index spaces meet here: start and end point into the items, parent and chosen into the list
// of chosen branches.
struct Branch {
    int start = 0;
    int end = 0;
    int parent = -1;  // index in the chosen branches, -1 for a placed unit's
    std::int32_t depth = 0;
    std::vector<int> chosen;  // branches under it, in the order chosen (largest first)
    std::int32_t hidden = 0;
    std::int64_t hiddenLiving = 0;
};

// Null stands for a subtree with no living unit, so the other side wins. On equal generations the
// first argument stays.
const LineageNode* Deeper(const LineageNode* a, const LineageNode* b) {
    if (!a) return b;
    if (!b) return a;
    return b->generation > a->generation ? b : a;
}

}  // namespace

std::int64_t LineageTree::Living(const LineageBook& book, const std::string& design) {
    std::int64_t living = 0;
    book.ForEach([&](const LineageNode& n) {
        if (n.Alive() && n.designName == design) ++living;
    });
    return living;
}

std::vector<LineageBranch> LineageTree::Rows(const LineageBook& book, const std::string& design,
                                             std::size_t maxRows) {
    std::vector<Item> items;
    book.ForEach([&](const LineageNode& n) {
        if (n.designName == design) items.push_back({&n, {}, n.Alive() ? 1 : 0, n.Alive() ? &n : nullptr});
    });
    // The same tree whatever order the book keeps its nodes in.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.node->id < b.node->id; });
    std::unordered_map<LineageId, int> index;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) index.emplace(items[i].node->id, i);
    std::vector<int> parentOf(items.size(), -1);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        // Parent 0, or a parent outside this design's nodes, is not found and leaves -1, which
        // makes the node a root. Second parents are ignored, so a unit born of a mating hangs in
        // one place only.
        auto p = index.find(items[i].node->parent);
        if (p == index.end()) continue;
        parentOf[i] = p->second;
        items[p->second].children.push_back(i);
    }
    // A child is always of a later generation than its first parent: summing from the
    // latest generations up gives every node its living units below.
    std::vector<int> order(items.size());
    // Indices are sorted, not the items, because index, parentOf and children all refer to items
    // by position.
    for (int i = 0; i < static_cast<int>(order.size()); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return items[a].node->generation > items[b].node->generation;
    });
    for (int i : order) {
        const int p = parentOf[i];
        if (p < 0) continue;
        items[p].living += items[i].living;
        items[p].tip = Deeper(items[p].tip, items[i].tip);
    }

    // Largest first: a branch waits with its size until it is chosen or the budget ends.
    struct Candidate {
        std::int64_t living;
        LineageId id;  // ties go to the older line
        int start;
        int parent;
        // The queue hands out its greatest element, so on a tie the lower id must compare as
        // greater: with 5 living each, id 7 leaves before id 9.
        bool operator<(const Candidate& o) const {
            return living != o.living ? living < o.living : id > o.id;
        }
    };
    std::priority_queue<Candidate> waiting;
    const auto offerChildren = [&](int of, int parent) {
        for (int c : items[of].children)
            if (items[c].living > 0) waiting.push({items[c].living, items[c].node->id, c, parent});
    };
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (parentOf[i] < 0 && items[i].living > 0)
            waiting.push({items[i].living, items[i].node->id, i, -1});

    std::vector<Branch> chosen;
    std::vector<int> roots;
    std::int32_t hiddenRoots = 0;
    std::int64_t hiddenRootLiving = 0;
    while (!waiting.empty()) {
        const Candidate c = waiting.top();
        waiting.pop();
        // With maxRows 2, a root of 10 forking into 6 and 4 keeps the root and the 6; the 4
        // becomes one hidden branch with 4 living on the root. Its own forks are never offered, so
        // hidden counts direct branches while the living sum covers all below them.
        if (chosen.size() >= maxRows) {
            if (c.parent < 0) {
                ++hiddenRoots;
                hiddenRootLiving += c.living;
            } else {
                ++chosen[c.parent].hidden;
                chosen[c.parent].hiddenLiving += c.living;
            }
            continue;
        }
        // Down the line while it does not fork.
        int end = c.start;
        // A living unit in mid-line does not end the branch; only a fork or the lack of a living
        // child does.
        for (;;) {
            int only = -1;
            int forks = 0;
            for (int k : items[end].children)
                if (items[k].living > 0) {
                    only = k;
                    ++forks;
                }
            if (forks != 1) break;
            end = only;
        }
        Branch b;
        b.start = c.start;
        b.end = end;
        b.parent = c.parent;
        b.depth = c.parent < 0 ? 0 : chosen[c.parent].depth + 1;
        const int at = static_cast<int>(chosen.size());
        chosen.push_back(b);
        if (c.parent < 0)
            roots.push_back(at);
        else
            chosen[c.parent].chosen.push_back(at);
        // Offering children only after their branch is chosen guarantees that c.parent is a valid
        // index. No child outnumbers its parent, so each chosen list fills largest first.
        offerChildren(end, at);
    }

    std::vector<LineageBranch> rows;
    const auto summary = [&](std::int32_t depth, std::int32_t hidden, std::int64_t living) {
        LineageBranch row;
        row.depth = depth;
        row.hidden = hidden;
        row.living = living;
        rows.push_back(row);
    };
    // Reading order: a branch, then what grows from it (an explicit stack: lines can fork
    // many times over).
    std::vector<int> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        // Negative entries ask for a branch's summary row. The shift by one keeps branch 0
        // distinct: 0 is stored as -1 and 3 as -4.
        if (at < 0) {
            const Branch& owner = chosen[-at - 1];
            summary(owner.depth + 1, owner.hidden, owner.hiddenLiving);
            continue;
        }
        const Branch& b = chosen[at];
        const Item& start = items[b.start];
        LineageBranch row;
        row.depth = b.depth;
        row.fromGeneration = start.node->generation;
        row.toGeneration = items[b.end].node->generation;
        row.living = start.living;
        row.smell = items[b.end].node->atBirth.smellType;
        row.tip = start.tip ? start.tip->id : 0;
        rows.push_back(row);
        // The summary goes on the stack first so that it comes off last, after everything under
        // the branch; the reversed push brings the largest child off first.
        if (b.hidden > 0) stack.push_back(-at - 1);
        for (auto it = b.chosen.rbegin(); it != b.chosen.rend(); ++it) stack.push_back(*it);
    }
    if (hiddenRoots > 0) summary(0, hiddenRoots, hiddenRootLiving);
    return rows;
}

}  // namespace petri
