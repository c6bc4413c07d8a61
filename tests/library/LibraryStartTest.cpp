// The library's start: screen shape, the shared state, seeding and loading the designs.

#include "LibrarySceneFixture.h"
#include "library/LibraryStart.h"
#include "localisation/LanguageManager.h"

namespace petri::testing {
namespace {

class LibraryStartTest : public LibrarySceneTest {};

TEST_F(LibraryStartTest, FirstStartSeedsEveryDefaultDesignAndShowsEachOnce) {
    Load();
    EXPECT_TRUE(std::filesystem::exists(Path("MicroDataFile.xml")));
    EXPECT_EQ(CardIds(), (std::vector<std::string>{"1001", "1002", "1003", "1004", "1005", "1006",
                                                   "1007", "1008"}));
    EXPECT_TRUE(LanguageManager::CheckLanguageKey("ui_play"));
}

}  // namespace
}  // namespace petri::testing
