// The dish's own labels hold what they are meant to show.
#include "MainSceneFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"

namespace petri::testing {
namespace {

class DishLabels : public MainSceneTest {};

// A designer-made design's id is 14 to 17 digits; its line in the list of live counts
// ("<id>: <count>") stays one line, count included, beside the default designs' short ids.
TEST_F(DishLabels, TheDesignListKeepsALongIdAndItsCountOnOneLine) {
    UnitProperty made = CalmDesign("12345678901234567");
    Select({made, CalmDesign("1001")});
    Load(2000);
    StartRun();
    StepSeconds(1.0f);
    const engine::Text& list = *gm().typeText;
    ASSERT_NE(list.GetText().find("12345678901234567: "), std::string::npos) << list.GetText();
    const float width = static_cast<const engine::RectTransform&>(list.GetTransform()).Size().x;
    for (const char* line : {"12345678901234567: 1000", "1001: 1000"}) {
        const engine::Vec2 size =
            engine::TextMeasurer::Get().Measure(line, list.Font(), list.FontSize(), width);
        EXPECT_LE(size.y, list.FontSize() * 1.5f) << line << " wraps in " << width;
    }
}

}  // namespace
}  // namespace petri::testing
