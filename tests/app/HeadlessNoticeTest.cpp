// A headless run has no screen for the library's notices: they go to standard error.

#include "app/AppOptions.h"
#include "app/HeadlessRunner.h"
#include "library/LibrarySceneFixture.h"
#include "library/LibraryStart.h"
#include "library/UnitDataManager.h"

namespace petri::testing {
namespace {

class HeadlessNotice : public LibrarySceneTest {};

TEST_F(HeadlessNotice, DesignsWithoutAnIndexEntryAreToldOnStandardError) {
    engine::Preferences::SetInt(DataCenter::versionKey, 3);
    UnitProperty design = LibraryStart::LoadDefaultDesigns().at(0);
    // Only the design files are written here, with no index entry added for them. The two ids
    // account for the "2 designs" the notice must report.
    for (const char* id : {"31", "32"}) {
        design.id = id;
        UnitDataManager::CreateUnitData(Path(std::string("unit_") + id + ".json"), design);
    }
    AppOptions run;
    // The notice has to appear within a run given just three frames.
    run.frames = 3;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Both streams are captured but only standard error is searched, so a notice sent to standard
    // output would fail the test.
    const int status = RunHeadless(engine, "Library", run);
    ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_NE(err.find("2 designs were found without an index entry."), std::string::npos) << err;
}

}  // namespace
}  // namespace petri::testing
