// The dish's top bar, side column, population rows, gauges and tools as drawn on every screen shape in
// every language: each control whole (its caption on one line inside it), on screen, and
// clear of every other; and on the narrowest shape the family tree's and the library's
// buttons do what they say when tapped where they are drawn.

#include <algorithm>
#include <string>
#include <vector>

#include "DishPlayer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "localisation/LGKey.h"
#include "localisation/LanguageManager.h"
#include "simulation/DishControls.h"
#include "simulation/LineageTreeView.h"

namespace petri::testing {
namespace {

using engine::UiRect;

struct Shape {
    const char* name;
    int width, height;
};

constexpr Shape kShapes[] = {
    {"Desktop540x960", 540, 960},          {"Phone1080x1920", 1080, 1920},
    {"Tablet768x1024", 768, 1024},         {"Tablet1536x2048", 1536, 2048},
    {"TallPhone1170x2532", 1170, 2532},    {"TallestPhone1080x2640", 1080, 2640},
    {"LandscapePhone2532x1170", 2532, 1170}, {"LandscapeDesktop1280x720", 1280, 720},
};

struct Language {
    const char* name;
    LanguageType type;
};

constexpr Language kLanguages[] = {{"English", LanguageType::English},
                                   {"Japanese", LanguageType::Japanese},
                                   {"Korean", LanguageType::Korean},
                                   {"ChineseSimplified", LanguageType::ChineseSimplified},
                                   {"ChineseTraditional", LanguageType::ChineseTraditional}};

/// A control or label as the player sees it: the rectangle it takes on screen.
struct Drawn {
    std::string name;
    UiRect rect;
};

class DishLayout : public DishPlayer {
protected:
    /// The dish on a screen of this shape in this language, four designs running (two
    /// with designer-made ids as long as ids get), all level so every row shows its
    /// leading mark.
    void Open(const Shape& shape, LanguageType language) {
        engine::Device::SetScreenSize(shape.width, shape.height);
        SetUpSharedState(engine);  // the screen's class is decided from its shape
        DataCenter::mLanguage = language;
        LanguageManager::LoadLanguages();
        Select({CalmDesign("12345678901234567"), CalmDesign("1001"),
                CalmDesign("76543210987654321"), CalmDesign("1002")});
        Load();
        StepSeconds(0.3f);
        TapOn(gm().BTN_Start);
        StepSeconds(1.0f);
    }

    static engine::RectTransform& RectOf(const GameObject& go) {
        return static_cast<engine::RectTransform&>(const_cast<GameObject&>(go).GetTransform());
    }
    static engine::Text* CaptionOf(const GameObject& button) {
        engine::Transform* child = const_cast<GameObject&>(button).GetTransform().GetChild(0);
        return child ? child->GetGameObject().GetComponent<engine::Text>() : nullptr;
    }
    /// Screen pixels per canvas unit for a label.
    static float PixelsPerUnit(const engine::Text& text) {
        const auto& rect = RectOf(text.GetGameObject());
        return rect.ScreenRect().width / rect.LocalRect().width;
    }
    /// The size `text` takes at a label's font, in canvas units, unwrapped.
    static engine::Vec2 Measure(const engine::Text& label, const std::string& text, float wrapAt = 0) {
        return engine::TextMeasurer::Get().Measure(text, label.Font(), label.FontSize(), wrapAt);
    }
    /// Where a label's text is drawn: its measured size placed in its box as it aligns.
    static UiRect DrawnText(const engine::Text& label) {
        const UiRect box = RectOf(label.GetGameObject()).ScreenRect();
        const float k = PixelsPerUnit(label);
        const engine::Vec2 size = Measure(label, label.GetText(), label.Wrap() ? box.width / k : 0) * k;
        const int anchor = static_cast<int>(label.Alignment());
        const int column = anchor % 3, row = anchor / 3;  // left/centre/right, upper/middle/lower
        UiRect r{box.x, box.y, size.x, size.y};
        r.x = column == 0 ? box.x : column == 1 ? box.x + (box.width - size.x) * 0.5f
                                                : box.x + box.width - size.x;
        r.y = row == 0 ? box.y + box.height - size.y
                       : row == 1 ? box.y + (box.height - size.y) * 0.5f : box.y;
        return r;
    }
    static bool Overlap(const UiRect& a, const UiRect& b) {
        constexpr float kSlack = 0.5f;
        return a.x + a.width > b.x + kSlack && b.x + b.width > a.x + kSlack &&
               a.y + a.height > b.y + kSlack && b.y + b.height > a.y + kSlack;
    }
    static bool OnScreen(const UiRect& r) {
        constexpr float kSlack = 0.5f;
        return r.x >= -kSlack && r.y >= -kSlack &&
               r.x + r.width <= engine::Device::ScreenWidth() + kSlack &&
               r.y + r.height <= engine::Device::ScreenHeight() + kSlack;
    }

    /// The buttons of the top bar and the side column that show.
    std::vector<const GameObject*> Buttons() {
        std::vector<const GameObject*> out;
        const DishControls& controls = *DishControls::Instance;
        for (const engine::Button* b :
             {gm().BTN_Start.Get(), gm().BTN_Pause.Get(), gm().BTN_Play.Get(), gm().BTN_Stop.Get(),
              gm().BTN_Library.Get(), gm().BTN_Setting.Get(), controls.BTN_Graph.Get(),
              controls.BTN_Speed.Get(), gm().BTN_Light.Get(), gm().BTN_Clean.Get(),
              gm().BTN_Heat.Get(), gm().BTN_Sun.Get(), gm().BTN_Oxygen.Get()})
            if (b && b->GetGameObject().IsActiveInHierarchy()) out.push_back(&b->GetGameObject());
        if (const GameObject* tree = GameObject::Find("BTN_Tree")) out.push_back(tree);
        return out;
    }
    /// The labels beside them that show: the headings, each row's parts and the design list.
    std::vector<Drawn> RowParts() {
        std::vector<Drawn> out;
        for (const char* heading : {"simulation_live", "simulation_mutations"})
            if (const GameObject* go = GameObject::Find(heading); go && go->IsActiveInHierarchy())
                out.push_back({heading, DrawnText(*go->GetComponent<engine::Text>())});
        for (std::size_t i = 0; i < gm().StateList.size(); ++i) {
            GameObject* row = gm().StateList[i].Get();
            if (!row || !row->IsActiveInHierarchy()) continue;
            for (engine::Transform* part : row->GetTransform().Children()) {
                const GameObject& go = part->GetGameObject();
                if (!go.IsActiveInHierarchy() || go.GetName() == "Bar") continue;
                const std::string name = "row" + std::to_string(i) + "." + go.GetName();
                const auto* text = go.GetComponent<engine::Text>();
                out.push_back({name, text ? DrawnText(*text) : RectOf(go).ScreenRect()});
            }
        }
        out.push_back({"design list", DrawnText(*gm().typeText)});
        // The gauges' captions above the tools.
        if (const GameObject* gauges = GameObject::Find("Gauges"))
            for (const engine::Text* label : gauges->GetComponentsInChildren<engine::Text>())
                out.push_back({"gauge " + label->GetGameObject().GetName(), DrawnText(*label)});
        return out;
    }
};

struct LayoutCase {
    Shape shape;
    Language language;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.shape.name << "_" << c.language.name; }

class EveryShapeAndLanguage : public DishLayout, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(EveryShapeAndLanguage, TheBarsAndRowsAreWholeOnScreenAndClearOfOneAnother) {
    Open(GetParam().shape, GetParam().language.type);
    std::vector<Drawn> drawn;
    for (const GameObject* button : Buttons()) {
        const UiRect rect = RectOf(*button).ScreenRect();
        drawn.push_back({button->GetName(), rect});
        // Its caption, in this language, on one line inside it.
        const engine::Text* caption = CaptionOf(*button);
        ASSERT_NE(caption, nullptr) << button->GetName();
        const engine::Vec2 inside = RectOf(*button).LocalRect().Size();
        std::vector<std::string> texts = {caption->GetText()};
        // Start, Pause and Play share one place, Start and Pause with the run's time beside
        // the word: a run within the hour keeps it on one line.
        if (button->GetName() == "BTN_Pause" || button->GetName() == "BTN_Start")
            for (const char* key : {"simulation_start", "simulation_pause", "simulation_play"})
                texts.push_back(LanguageManager::GetTextByKey(key) + " " +
                                GameManager::FormatRunningTime(59 * 60 + 59));
        for (const std::string& text : texts) {
            const engine::Vec2 size = Measure(*caption, text);
            EXPECT_LE(size.x, inside.x) << button->GetName() << " cuts \"" << text << "\"";
            EXPECT_LE(size.y, inside.y) << button->GetName() << " cuts \"" << text << "\"";
        }
    }
    for (const Drawn& part : RowParts()) {
        drawn.push_back(part);
        EXPECT_GT(part.rect.width, 0.0f) << part.name << " draws nothing";
    }
    // Each row's labels and the list's lines each stay on one line in their boxes (a
    // design's name is the player's own text: its plate is what must keep its place).
    for (std::size_t i = 0; i < gm().StateList.size(); ++i) {
        GameObject* row = gm().StateList[i].Get();
        if (!row || !row->IsActiveInHierarchy()) continue;
        for (const engine::Text* label : row->GetComponentsInChildren<engine::Text>()) {
            if (label->GetGameObject().GetName() == "Name") continue;
            const float width = RectOf(label->GetGameObject()).LocalRect().width;
            EXPECT_LE(Measure(*label, label->GetText()).x, width)
                << label->GetGameObject().GetName() << " \"" << label->GetText() << "\" wraps";
        }
    }
    for (const char* line : {"12345678901234567: 1000", "76543210987654321: 1000"})
        EXPECT_LE(Measure(*gm().typeText, line).x, RectOf(gm().typeText->GetGameObject()).LocalRect().width)
            << line;

    for (const Drawn& d : drawn) EXPECT_TRUE(OnScreen(d.rect)) << d.name << " runs off the screen";
    for (std::size_t a = 0; a < drawn.size(); ++a)
        for (std::size_t b = a + 1; b < drawn.size(); ++b)
            EXPECT_FALSE(Overlap(drawn[a].rect, drawn[b].rect))
                << drawn[a].name << " and " << drawn[b].name << " overlap";
}

std::vector<LayoutCase> AllCases() {
    std::vector<LayoutCase> out;
    for (const Shape& s : kShapes)
        for (const Language& l : kLanguages) out.push_back({s, l});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryShapeAndLanguage, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.shape.name) + "_" + info.param.language.name;
                         });

// On a tall phone each of the two buttons that once covered one another does its own work
// when tapped in the middle of where it is drawn.
class TallPhone : public DishLayout, public ::testing::WithParamInterface<Language> {};

TEST_P(TallPhone, TheTreeAndLibraryButtonsEachAnswerATapWhereTheyAreDrawn) {
    Open({"TallPhone1170x2532", 1170, 2532}, GetParam().type);
    GameObject* treeButton = GameObject::Find("BTN_Tree");
    ASSERT_NE(treeButton, nullptr);
    LineageTreeView* tree = nullptr;
    for (GameObject* go : engine.CurrentScene().Objects())
        if (auto* view = go->GetComponent<LineageTreeView>()) tree = view;
    ASSERT_NE(tree, nullptr);
    ASSERT_FALSE(tree->GetGameObject().IsActiveInHierarchy());
    TapAt(RectOf(*treeButton).ScreenRect().Center());
    EXPECT_TRUE(tree->GetGameObject().IsActiveInHierarchy()) << "the tap on Tree did not open the tree";
    EXPECT_EQ(engine.CurrentScene().GetName(), "Main");
    // The open panel covers the side column; its own X closes it.
    TapOn(tree->btn_close);
    EXPECT_FALSE(tree->GetGameObject().IsActiveInHierarchy());

    TapOn(gm().BTN_Library);
    Step(3);
    EXPECT_EQ(engine.CurrentScene().GetName(), "Library") << "the tap on Library did not leave the dish";
}

// The settings panel opens over the side column: nothing the column holds is drawn over
// it or takes a tap meant for one of its buttons.
TEST_P(TallPhone, TheOpenSettingsPanelIsOnTopOfTheSideColumn) {
    Open({"TallPhone1170x2532", 1170, 2532}, GetParam().type);
    TapOn(gm().BTN_Setting);
    StepSeconds(0.3f);
    ASSERT_TRUE(gm().SettingPanel && gm().SettingPanel->IsActiveInHierarchy());
    const engine::Transform& panel = gm().SettingPanel->GetTransform();
    for (const engine::Button* b : {gm().BTN_ChineseSimplified.Get(), gm().BTN_ChineseTraditional.Get(),
                                    gm().BTN_English.Get(), gm().BTN_Japanese.Get(),
                                    gm().BTN_Korean.Get(), gm().btn_setGravity.Get()}) {
        const UiRect r = RectOf(b->GetGameObject()).ScreenRect();
        // Across the button, its right end included, where the side column stands.
        for (const float share : {0.1f, 0.5f, 0.9f}) {
            const engine::Vec2 p{r.x + r.width * share, r.y + r.height * 0.5f};
            const auto hits = engine::EventSystem::Current()->RaycastAll(p);
            ASSERT_FALSE(hits.empty());
            EXPECT_TRUE(hits.front().gameObject->GetTransform().IsChildOf(panel))
                << hits.front().gameObject->GetName() << " is on top of " << b->GetGameObject().GetName()
                << " at " << share << " of its width";
        }
    }
}

// Before a run the bar's buttons already say their words in the player's language (the
// Start button once showed the builder's placeholder "start" until a run began).
TEST_P(TallPhone, BeforeARunTheBarsButtonsSayTheirWordsInTheLanguage) {
    engine::Device::SetScreenSize(1170, 2532);
    SetUpSharedState(engine);
    DataCenter::mLanguage = GetParam().type;
    LanguageManager::LoadLanguages();
    Select({CalmDesign("11")});
    Load();
    StepSeconds(0.5f);
    ASSERT_TRUE(Shown(gm().BTN_Start));
    for (const auto& [button, key] : {std::pair{gm().BTN_Start.Get(), "simulation_start"},
                                      std::pair{gm().BTN_Stop.Get(), "simulation_stop"},
                                      std::pair{gm().BTN_Library.Get(), "simulation_library"}}) {
        const std::string word = LanguageManager::GetTextByKey(key);
        ASSERT_FALSE(word.empty()) << key;
        EXPECT_EQ(CaptionOf(button->GetGameObject())->GetText(), word) << key;
    }
    EXPECT_EQ(CaptionOf(*GameObject::Find("BTN_Tree"))->GetText(),
              LanguageManager::GetTextByKey("simulation_tree"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TallPhone, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace petri::testing
