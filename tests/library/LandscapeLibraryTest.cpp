// The library in a landscape window (a desktop's 1280 x 720) is the tablet layout, five
// cards to a row, with cards and labels at least as large as in a phone-shaped window.
#include "LibrarySceneFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace petri::testing {
namespace {

class LibraryWindow : public LibrarySceneTest {
protected:
    struct Seen {
        float cardHeight = 0.0f;
        float buttonHeight = 0.0f;
        int columns = 0;
    };
    Seen Open(int width, int height) {
        engine::Device::SetScreenSize(width, height);
        Load();
        StepSeconds(0.5f);
        Seen seen;
        engine::GameObject* card = Find("Toggle_1001");
        if (!card) card = lm().currentUnitList.empty() ? nullptr : lm().currentUnitList[0].Get();
        if (card)
            if (auto shown = engine::EventSystem::ShownRect(
                    static_cast<engine::RectTransform&>(card->GetTransform())))
                seen.cardHeight = shown->height;
        if (engine::GameObject* button = Find("BTN_Env"))
            seen.buttonHeight =
                static_cast<engine::RectTransform&>(button->GetTransform()).ScreenRect().height;
        if (auto* grid = lm().UnitParent->GetGameObject().GetComponent<engine::GridLayoutGroup>())
            seen.columns = grid->ColumnCount();
        return seen;
    }
};

TEST_F(LibraryWindow, ALandscapeWindowShowsFiveLargerColumnsThanAPhoneShapedOne) {
    const Seen phone = Open(540, 960);
    const Seen landscape = Open(1280, 720);
    ASSERT_GT(phone.cardHeight, 0.0f);
    ASSERT_GT(phone.buttonHeight, 0.0f);
    EXPECT_EQ(landscape.columns, 5);
    EXPECT_GE(landscape.cardHeight, phone.cardHeight * 0.999f);
    EXPECT_GE(landscape.buttonHeight, phone.buttonHeight * 0.999f);
}

}  // namespace
}  // namespace petri::testing
