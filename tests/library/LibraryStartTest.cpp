// The library's start: screen shape, the shared state, seeding and loading the designs.

#include "LibrarySceneFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "library/LibraryStart.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"
#include <algorithm>
#include "localisation/LanguageManager.h"

namespace petri::testing {
namespace {

class LibraryStartTest : public LibrarySceneTest {};

// In an empty data folder the start has to write the index and the designs itself. Comparing the
// whole list checks the order and the absence of duplicates together.
TEST_F(LibraryStartTest, FirstStartSeedsEveryDefaultDesignAndShowsEachOnce) {
    Load();
    EXPECT_TRUE(std::filesystem::exists(Path("MicroDataFile.xml")));
    EXPECT_EQ(CardIds(), (std::vector<std::string>{"1001", "1002", "1003", "1004", "1005", "1006",
                                                   "1007", "1008"}));
    EXPECT_TRUE(LanguageManager::CheckLanguageKey("ui_play"));
}

}  // namespace
}  // namespace petri::testing

namespace petri::testing {
namespace {

// ---- screen shapes ----

struct ShapeCase {
    const char* name;
    int width;
    int height;
    DeviceType expected;
    const char* logged;
    float match;
    int columns;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase. Failures then print the case name instead of the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ScreenShape : public LibrarySceneTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ScreenShape, DecidesTheDeviceScalingAndColumns) {
    const ShapeCase& c = GetParam();
    engine::Device::SetScreenSize(c.width, c.height);
    Load();
    EXPECT_EQ(DataCenter::deviceType, c.expected);
    EXPECT_TRUE(engine::Log::Contains(c.logged));
    auto* scaler = lm().canvas_library->GetGameObject().GetComponent<engine::CanvasScaler>();
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), c.match);
    auto* grid = lm().UnitParent->GetGameObject().GetComponent<engine::GridLayoutGroup>();
    EXPECT_EQ(grid->ColumnCount(), c.columns);
    // The header moves to the very top on a phone only.
    const auto* head = lm().HeadArea->GetComponent<engine::RectTransform>();
    if (c.expected == DeviceType::iphone) {
        EXPECT_EQ(head->AnchoredPosition(), engine::Vec2(0.0f));
        EXPECT_EQ(lm().rawImage_lib->GetRectTransform()->OffsetMax(), engine::Vec2(0.0f, -256.0f));
    }
    // Every card lies inside the view, whatever the shape.
    const auto view = lm().rawImage_lib->GetRectTransform()->ScreenRect();
    // Half a pixel of slack on either side lets rounding from the canvas scale pass. Only the left
    // and right edges are compared, which is where a wrong column count or margin would push a
    // card out.
    for (const auto& go : lm().currentUnitList) {
        auto shown = engine::EventSystem::ShownRect(*go->GetComponent<engine::RectTransform>());
        ASSERT_TRUE(shown.has_value());
        EXPECT_GE(shown->x, view.x - 0.5f) << c.name;
        EXPECT_LE(shown->x + shown->width, view.x + view.width + 0.5f) << c.name;
    }
}

// Width over height is 0.75 for the tablet, 0.5625 for the phone and about 0.46 for the tall
// phone. The lambda turns the case name into part of the test name, where GoogleTest takes only
// letters, digits and underscores; hence 9x19_5 and not 9x19.5.
INSTANTIATE_TEST_SUITE_P(
    Aspects, ScreenShape,
    ::testing::Values(ShapeCase{"Tablet3x4", 1536, 2048, DeviceType::ipad, "ipad", 1.0f, 5},
                      ShapeCase{"Phone9x16", 1080, 1920, DeviceType::iphone, "iphone", 0.0f, 3},
                      ShapeCase{"TallPhone9x19_5", 1080, 2340, DeviceType::iphonex, "iphoneX",
                                1.0f, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// 600 / 1800 is 0.33, narrower than the tall phone's 0.46, and matches no shape. The type is set
// after SetUp, which resets DataCenter, and before Load, so finding it unchanged shows that the
// start left it alone.
TEST_F(LibraryStartTest, AVeryNarrowScreenKeepsThePreviousShape) {
    DataCenter::deviceType = DeviceType::iphonex;
    engine::Device::SetScreenSize(600, 1800);  // 1:3
    Load();
    EXPECT_EQ(DataCenter::deviceType, DeviceType::iphonex);
}

struct MarginCase {
    const char* name;
    int width;
    int height;
    float viewWidth;
    int margin;
};
void PrintTo(const MarginCase& c, std::ostream* os) { *os << c.name; }

class GridMargin : public LibrarySceneTest, public ::testing::WithParamInterface<MarginCase> {};

// A phone view 1080 wide centres its 980-unit block with 50 on each side; a tablet view
// 1920 wide its 1660-unit block with 130.
TEST_P(GridMargin, CentresTheBlockInTheView) {
    engine::Device::SetScreenSize(GetParam().width, GetParam().height);
    Load();
    EXPECT_FLOAT_EQ(lm().rawImage_lib->GetRectTransform()->Size().x, GetParam().viewWidth);
    auto* grid = lm().UnitParent->GetGameObject().GetComponent<engine::GridLayoutGroup>();
    EXPECT_FLOAT_EQ(grid->PaddingLeft(), static_cast<float>(GetParam().margin));
}

INSTANTIATE_TEST_SUITE_P(Views, GridMargin,
                         ::testing::Values(MarginCase{"Phone", 1080, 1920, 1080.0f, 50},
                                           MarginCase{"Tablet", 1920, 1920, 1920.0f, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

// The view is measured in canvas units and the texture in pixels, so the height is scaled by 720 /
// view.x and the fraction cut off. With a view 1080 wide and, say, 1664 high, that is 1109.3 and
// so 1109 pixels. The last two checks tie both ends together: the render canvas draws into the
// very texture that the image shows.
TEST_F(LibraryStartTest, TheRenderTextureIsAsWideAsTheScreenAndShapedLikeTheView) {
    engine::Device::SetScreenSize(720, 1280);
    Load();
    const engine::Vec2 view = lm().rawImage_lib->GetRectTransform()->Size();
    auto& texture = lm().camera_lib_render->targetTexture;
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 720);
    EXPECT_EQ(texture->Height(), static_cast<int>(view.y * 720.0f / view.x));
    EXPECT_EQ(lm().rawImage_lib->Texture(), texture.get());
    EXPECT_EQ(lm().canvas_lib_render->TargetTexture(), texture.get());
}

// ---- seeding and loading ----

int IndexEntries(const std::string& xml, const std::string& name) {
    int n = 0;
    // Each comparison adds 0 or 1, so a name listed twice counts 2. The callers need this to tell
    // a repeated seeding from a single one.
    for (const std::string& entry : XmlService::ReadNodeName(xml)) n += entry == name;
    return n;
}

// No version has been stored yet, so the second start seeds again and unit_1001 stands in the
// index twice. Loading must cope with such repeats: there are still 8 cards, not 16.
TEST_F(LibraryStartTest, ASecondStartBeforeAnyChangeSeedsAgainAndShowsEachDesignOnce) {
    Load();
    ASSERT_TRUE(engine.LoadSceneNow("Library"));
    Step(2);
    EXPECT_EQ(IndexEntries(Path("MicroDataFile.xml"), "unit_1001"), 2);
    EXPECT_EQ(CardIds().size(), 8u);
}

TEST_F(LibraryStartTest, AfterThePlayersFirstChangeADeletedDefaultStaysDeleted) {
    Load();
    // A stored version of 1 stands for the player's first change. From then on a start must not
    // seed, or the file removed below would come back.
    engine::Preferences::SetInt(DataCenter::versionKey, 1);
    std::filesystem::remove(Path("unit_1003.json"));
    ASSERT_TRUE(engine.LoadSceneNow("Library"));
    Step(2);
    EXPECT_FALSE(std::filesystem::exists(Path("unit_1003.json")));
    // One entry, where a second seeding would have left two.
    EXPECT_EQ(IndexEntries(Path("MicroDataFile.xml"), "unit_1001"), 1);
    const auto ids = CardIds();
    EXPECT_EQ(ids.size(), 7u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "1003"), 0);
    // The log is not cleared after SetUp, so this covers both starts.
    EXPECT_FALSE(engine::Log::Contains("unit_1003"));  // a missing file is passed over quietly
}

TEST_F(LibraryStartTest, LoadUnitAddsCardsOnlyForNewDesignsInIndexOrder) {
    Load();
    // Starts from a copy of a loaded design, so that the fields not changed here hold values the
    // library already accepts.
    UnitProperty up = Item("1002")->currentUP;
    up.id = "77";
    up.name = "newcomer";
    // A design needs both its file and its index entry: the index decides which designs are loaded
    // and in what order, the file holds the properties.
    UnitDataManager::CreateUnitData(Path("unit_77.json"), up);
    UnitDataManager::RegistUnitInXml(lm().XmlConfigPath, "unit_77", "77");
    lm().LoadUnit();
    Step();
    const auto ids = CardIds();
    ASSERT_EQ(ids.size(), 9u);
    // 77 is smaller than 1001 yet comes last, which shows that cards follow the index and are not
    // sorted by id.
    EXPECT_EQ(ids.back(), "77");
    // Nine children, not seventeen: a second LoadUnit keeps the eight cards already there and adds
    // only the missing one.
    EXPECT_EQ(lm().UnitParent->ChildCount(), 9u);
}

}  // namespace
}  // namespace petri::testing
