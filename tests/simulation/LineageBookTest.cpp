// The run's lineage book on its own: who descends from whom, generations, descendant
// counts, and the pruning that keeps it bounded without losing a living unit's ancestry.

#include <gtest/gtest.h>

#include <set>

#include "simulation/LineageBook.h"

namespace petri::testing {
namespace {

UnitProperty Named(const std::string& name, float size = 0.5f) {
    UnitProperty up;
    up.id = "7";
    up.name = name;
    up.size = size;
    return up;
}

TEST(LineageBook, ASplitChildRecordsItsParentGenerationBirthAndRecord) {
    LineageBook book;
    const LineageId root = book.Place(Named("coccus"), 0.0f);
    const LineageId child = book.Birth({root, 0}, Named("coccus", 0.61f), 12.5f);
    const LineageNode* c = book.Find(child);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->parent, root);
    EXPECT_EQ(c->otherParent, 0u);
    EXPECT_EQ(c->generation, 1);
    EXPECT_FLOAT_EQ(c->birthTime, 12.5f);
    EXPECT_FLOAT_EQ(c->atBirth.size, 0.61f);
    EXPECT_EQ(c->designName, "coccus");
    EXPECT_TRUE(c->Alive());
    EXPECT_EQ(book.Find(root)->offspring, 1);
    EXPECT_EQ(book.Find(root)->descendants, 1);
}

TEST(LineageBook, TwoParentsAreBothRecordedAndTheGenerationFollowsTheYoungerLine) {
    LineageBook book;
    const LineageId a = book.Place(Named("a"), 0.0f);
    const LineageId b = book.Place(Named("b"), 0.0f);
    const LineageId b1 = book.Birth({b, 0}, Named("b"), 1.0f);
    const LineageId b2 = book.Birth({b1, 0}, Named("b"), 2.0f);
    const LineageId fused = book.Birth({a, b2}, Named("a"), 3.0f);
    const LineageNode* f = book.Find(fused);
    EXPECT_EQ(f->parent, a);
    EXPECT_EQ(f->otherParent, b2);
    EXPECT_EQ(f->generation, 3);  // one more than b2's generation 2
    EXPECT_EQ(f->designName, "a");
    EXPECT_EQ(book.Find(b)->descendants, 3);  // b1, b2 and the fused unit
    EXPECT_EQ(book.Find(a)->descendants, 1);
}

TEST(LineageBook, ParentsWhoseLinesMeetCountABirthOnceAbove) {
    LineageBook book;
    const LineageId root = book.Place(Named("r"), 0.0f);
    const LineageId s1 = book.Birth({root, 0}, Named("r"), 1.0f);
    const LineageId s2 = book.Birth({root, 0}, Named("r"), 1.0f);
    ASSERT_EQ(book.Find(root)->descendants, 2);
    book.Birth({s1, s2}, Named("r"), 2.0f);  // two siblings mate
    EXPECT_EQ(book.Find(root)->descendants, 3);
    EXPECT_EQ(book.Find(s1)->descendants, 1);
    EXPECT_EQ(book.Find(s2)->descendants, 1);
}

TEST(LineageBook, ADeadUnitIsKeptWhileADescendantLivesAndForgottenAfter) {
    LineageBook book;
    const LineageId root = book.Place(Named("r"), 0.0f);
    const LineageId child = book.Birth({root, 0}, Named("r"), 1.0f);
    const LineageId grandchild = book.Birth({child, 0}, Named("r"), 2.0f);
    book.Death(root, 1.0f);
    book.Death(child, 2.0f);
    ASSERT_NE(book.Find(root), nullptr);
    ASSERT_NE(book.Find(child), nullptr);
    EXPECT_FLOAT_EQ(book.Find(child)->deathTime, 2.0f);
    const auto path = book.Path(grandchild);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0]->id, grandchild);
    EXPECT_EQ(path[2]->id, root);

    book.Death(grandchild, 3.0f);
    EXPECT_EQ(book.Size(), 0u);
    EXPECT_EQ(book.Forgotten(), 3);
    EXPECT_EQ(book.Recorded(), 3);
}

TEST(LineageBook, ASporeOrHostHoldKeepsALineThroughItsParentsDeath) {
    LineageBook book;
    const LineageId parent = book.Place(Named("p"), 0.0f);
    book.Hold(parent);  // a spore released by the parent
    book.Death(parent, 1.0f);
    ASSERT_NE(book.Find(parent), nullptr);
    const LineageId born = book.Birth({parent, 0}, Named("p"), 2.0f);
    book.Release(parent);  // the spore fused
    ASSERT_NE(book.Find(parent), nullptr);
    EXPECT_EQ(book.Find(born)->generation, 1);
    book.Death(born, 3.0f);
    EXPECT_EQ(book.Find(parent), nullptr);
}

TEST(LineageBook, ASecondDeathAndUnknownIdsChangeNothing) {
    LineageBook book;
    const LineageId root = book.Place(Named("r"), 0.0f);
    const LineageId child = book.Birth({root, 0}, Named("r"), 1.0f);
    book.Death(root, 1.0f);
    book.Death(root, 5.0f);
    book.Release(0);
    book.Death(999, 1.0f);
    ASSERT_NE(book.Find(root), nullptr);
    EXPECT_FLOAT_EQ(book.Find(root)->deathTime, 1.0f);
    // A birth from a parent already forgotten starts a line of its own.
    const LineageId orphan = book.Birth({12345, 0}, Named("x"), 2.0f);
    EXPECT_EQ(book.Find(orphan)->parent, 0u);
    EXPECT_EQ(book.Find(orphan)->generation, 0);
    EXPECT_NE(book.Find(child), nullptr);
}

TEST(LineageBook, IdsOfAnEarlierRunAreNeverGivenAgain) {
    LineageBook book;
    const LineageId old = book.Place(Named("r"), 0.0f);
    book.Clear();
    const LineageId fresh = book.Place(Named("r"), 0.0f);
    EXPECT_NE(old, fresh);
    book.Death(old, 1.0f);  // a unit of the old run leaving late
    EXPECT_TRUE(book.Find(fresh)->Alive());
}

// Many generations of a dish where each unit splits in two and one child dies at once:
// the book holds only the ancestry of the living, whatever the number of births.
TEST(LineageBook, PruningKeepsEveryLivingUnitsFullPathAndStaysBounded) {
    LineageBook book;
    std::vector<LineageId> living;
    for (int i = 0; i < 20; ++i) living.push_back(book.Place(Named("r"), 0.0f));
    std::uint32_t pick = 1;  // a fixed pattern of which child dies, no random source
    for (int gen = 1; gen <= 200; ++gen) {
        std::vector<LineageId> next;
        for (LineageId id : living) {
            const LineageId a = book.Birth({id, 0}, Named("r"), static_cast<float>(gen));
            const LineageId b = book.Birth({id, 0}, Named("r"), static_cast<float>(gen));
            book.Death(id, static_cast<float>(gen));
            pick = pick * 1103515245u + 12345u;
            const bool dropA = (pick >> 16) & 1u;
            book.Death(dropA ? a : b, static_cast<float>(gen));
            next.push_back(dropA ? b : a);
        }
        living = next;
    }
    for (LineageId id : living) {
        const auto path = book.Path(id);
        ASSERT_EQ(path.size(), 201u);
        EXPECT_EQ(path.back()->generation, 0);
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            EXPECT_EQ(path[i]->parent, path[i + 1]->id);
    }
    EXPECT_EQ(book.Recorded(), 20 + 20 * 200 * 2);
    // Twenty unbranched lines of 201 each; everything else was let go.
    EXPECT_EQ(book.Size(), 20u * 201u);
    EXPECT_EQ(book.Recorded() - book.Forgotten(), static_cast<std::int64_t>(book.Size()));
}

TEST(LineageBook, EveryForgottenNodeIsHandedToTheWriterOnce) {
    LineageBook book;
    std::multiset<LineageId> letGo;
    book.onLetGo = [&](const LineageNode& n) { letGo.insert(n.id); };
    const LineageId root = book.Place(Named("r"), 0.0f);
    const LineageId child = book.Birth({root, 0}, Named("r"), 1.0f);
    book.Death(root, 1.0f);
    EXPECT_TRUE(letGo.empty());
    book.Clear();
    EXPECT_EQ(letGo, (std::multiset<LineageId>{root, child}));
}

}  // namespace
}  // namespace petri::testing
