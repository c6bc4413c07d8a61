// A design's tree of living lineages from a hand-built lineage book: lines that do not
// fork are one branch, branches nest under the one they grew from, largest first, and
// the row budget keeps the largest with the rest counted on summary rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/LineageTree.h"

namespace petri::testing {
namespace {

UnitProperty Of(const std::string& design, UnitSignal smell = UnitSignal::Beta) {
    UnitProperty up;
    up.id = "5";
    up.name = design;
    up.smellType = smell;
    return up;
}

// coccus:  A - a1 - a2 -+- b -+- b1 (alive)
//          (all dead)   |     +- b2 (alive)
//                       +- c - c1 (alive)
//          B (alive) - Bc (alive)
// phage:   P (alive), not in coccus's tree
struct Book {
    LineageBook book;
    LineageId A, a1, a2, b, b1, b2, c, c1, B, Bc, P;
    Book() {
        A = book.Place(Of("coccus"), 0.0f);
        B = book.Place(Of("coccus"), 0.0f);
        P = book.Place(Of("phage"), 0.0f);
        a1 = book.Birth({A, 0}, Of("coccus"), 1.0f);
        a2 = book.Birth({a1, 0}, Of("coccus"), 2.0f);
        b = book.Birth({a2, 0}, Of("coccus", UnitSignal::Delta), 3.0f);
        c = book.Birth({a2, 0}, Of("coccus"), 3.0f);
        b1 = book.Birth({b, 0}, Of("coccus", UnitSignal::Delta), 4.0f);
        b2 = book.Birth({b, 0}, Of("coccus", UnitSignal::Eta), 4.0f);
        c1 = book.Birth({c, 0}, Of("coccus", UnitSignal::Zeta), 4.0f);
        Bc = book.Birth({B, 0}, Of("coccus", UnitSignal::Gamma), 4.0f);
        // A line that died out leaves nothing in the tree.
        book.Death(book.Birth({a1, 0}, Of("coccus"), 2.0f), 3.0f);
        for (LineageId dead : {A, a1, a2, b, c}) book.Death(dead, 5.0f);
    }
};

struct Row {
    int depth, from, to;
    std::int64_t living;
    int hidden;
};

std::vector<Row> Simple(const std::vector<LineageBranch>& rows) {
    std::vector<Row> out;
    for (const LineageBranch& r : rows)
        out.push_back({r.depth, r.fromGeneration, r.toGeneration, r.living, r.hidden});
    return out;
}

void ExpectRows(const std::vector<LineageBranch>& got, const std::vector<Row>& want) {
    const auto rows = Simple(got);
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(rows[i].depth, want[i].depth);
        EXPECT_EQ(rows[i].living, want[i].living);
        EXPECT_EQ(rows[i].hidden, want[i].hidden);
        if (want[i].hidden == 0) {
            EXPECT_EQ(rows[i].from, want[i].from);
            EXPECT_EQ(rows[i].to, want[i].to);
        }
    }
}

TEST(LineageTree, LinesThatDoNotForkAreOneBranchNestedUnderTheForkLargestFirst) {
    Book t;
    const auto rows = LineageTree::Rows(t.book, "coccus", 20);
    ExpectRows(rows, {
                         {0, 0, 2, 3, 0},  // A - a1 - a2, to the fork
                         {1, 3, 3, 2, 0},  // b, forking again
                         {2, 4, 4, 1, 0},  // b1
                         {2, 4, 4, 1, 0},  // b2
                         {1, 3, 4, 1, 0},  // c - c1
                         {0, 0, 1, 2, 0},  // B - Bc (B itself alive)
                     });
    EXPECT_EQ(rows[1].smell, UnitSignal::Delta);
    EXPECT_EQ(rows[2].tip, t.b1);
    EXPECT_EQ(rows[3].tip, t.b2);
    EXPECT_EQ(rows[4].tip, t.c1);
    EXPECT_EQ(rows[5].tip, t.Bc);
    EXPECT_EQ(rows[5].smell, UnitSignal::Gamma);
    // The tip of a branch is a living unit of the latest generation under it.
    const LineageNode* tip = t.book.Find(rows[0].tip);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->Alive());
    EXPECT_EQ(tip->generation, 4);
    EXPECT_EQ(LineageTree::Living(t.book, "coccus"), 5);
    EXPECT_EQ(LineageTree::Living(t.book, "phage"), 1);
}

TEST(LineageTree, TheRowBudgetKeepsTheLargestBranchesAndCountsTheRest) {
    Book t;
    ExpectRows(LineageTree::Rows(t.book, "coccus", 3), {
                                                          {0, 0, 2, 3, 0},
                                                          {1, 3, 3, 2, 0},
                                                          {2, 0, 0, 2, 2},  // b1, b2
                                                          {1, 0, 0, 1, 1},  // c
                                                          {0, 0, 1, 2, 0},
                                                      });
    ExpectRows(LineageTree::Rows(t.book, "coccus", 1), {
                                                          {0, 0, 2, 3, 0},
                                                          {1, 0, 0, 3, 2},  // b and c
                                                          {0, 0, 0, 2, 1},  // B's line
                                                      });
}

TEST(LineageTree, ADesignWithNoLivingUnitsHasNoRows) {
    Book t;
    EXPECT_TRUE(LineageTree::Rows(t.book, "amoeba", 20).empty());
    t.book.Death(t.P, 6.0f);
    EXPECT_TRUE(LineageTree::Rows(t.book, "phage", 20).empty());
    EXPECT_EQ(LineageTree::Living(t.book, "phage"), 0);
}

}  // namespace
}  // namespace petri::testing
