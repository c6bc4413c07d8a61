// The trait drift panel: the same size and place as the population graph's, so the two
// read as one panel with two pages. The plot's lines live far from the dish (and from the
// population graph's) on the layer only the graphs' cameras draw.

#include "scenes/MainSceneDriftPanel.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "localisation/LGKey.h"
#include "scenes/MainScene.h"
#include "simulation/DishControls.h"
#include "simulation/DriftGraph.h"

namespace petri {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::UiPlace;
using engine::Vec3;

namespace {

// ---- the drift panel's table ----
constexpr struct DriftLayout {
    // Lengths are in panel units, with tops measured down from the panel's top edge. The widths
    // add up: a margin of 30, the plot's 800 and another 30 make 860, so a wider plot needs a
    // wider panel too.
    float width = 860.0f;
    float height = 720.0f;  // as tall as the population graph's
    float corner = 28.0f;
    float titleTop = 24.0f;
    float titleHeight = 64.0f;
    int titleFont = 40;
    // Ends where the back button begins: 30 + 470 = 500, and that button's left edge is at 860 -
    // 120 - 240 = 500. A longer title has to take its room from the button.
    float titleWidth = 470.0f;
    // Top-right buttons, from the panel's top-right corner: close, then back beside it.
    float closeSize = 84.0f;
    float closeInset = 20.0f;
    float backWidth = 240.0f;
    float buttonGap = 16.0f;
    int buttonFont = 30;
    // The trait chooser: an arrow button at each end, the caption between.
    float chooserTop = 100.0f;
    float arrowSize = 76.0f;
    int arrowFont = 44;
    int chooserFont = 36;
    float plotX = 30.0f;
    float plotTop = 188.0f;
    float plotWidth = 800.0f;
    float plotHeight = 400.0f;
    float captionHeight = 40.0f;
    float captionWidth = 200.0f;
    float captionInset = 8.0f;
    int captionFont = 28;
    // The plot ends at 188 + 400 = 588, which leaves a gap of 16. Two rows of 46 end at 696,
    // inside the panel's 720; a third would end at 742, so four designs fit.
    float legendTop = 604.0f;
    float legendStep = 46.0f;
    float legendColumn = 400.0f;
    float swatch = 30.0f;
    int legendFont = 30;
    // Twice as wide as high, like the 800 x 400 plot that shows it. Another ratio would stretch
    // the picture and make lines look thicker in one direction than in the other.
    int textureWidth = 1024;
    int textureHeight = 512;

    // On the population graph's panel: the button that opens this one, left of its close.
    float openWidth = 200.0f;

    // The plot's own view, far from the dish and above the population graph's view.
    Vec3 viewPosition{-100.0f, 10.0f, 0.0f};
    float cameraDistance = 5.0f;
    // The camera sees a field 1 high and 2 wide. That is why 10 units between this view and the
    // population graph's are enough to keep each camera off the other's lines, although both draw
    // the same layer.
    float halfHeight = 0.5f;
    float plotFillX = 0.96f;
    float plotFillY = 0.92f;
    // Measured in the view's units, so it scales with halfHeight: 0.018 of a field 1 high comes to
    // about 7 units on the 400 high plot.
    float lineWidth = 0.018f;

    Color panel{0.07f, 0.09f, 0.13f, 0.96f};
    Color plotBackground{0.1f, 0.13f, 0.18f, 1.0f};
    Color close{0.75f, 0.3f, 0.3f, 1.0f};
    Color button{0.22f, 0.34f, 0.48f, 1.0f};
    Color text{0.95f, 0.97f, 1.0f, 1.0f};
    Color caption{0.7f, 0.78f, 0.86f, 1.0f};
} kDrift{};

// A place measured from the parent's top-right corner: `right` from its right edge.
UiPlace TopRight(float right, float top, float w, float h) {
    // Anchor and pivot both sit in the top-right corner, so the offsets are negated to move
    // inwards: TopRight(20, 20, 84, 84) puts the button's own corner at (-20, -20), whatever the
    // parent's width.
    UiPlace place;
    place.anchorMin = place.anchorMax = {1.0f, 1.0f};
    place.pivot = {1.0f, 1.0f};
    place.position = {-right, -top};
    place.size = {w, h};
    return place;
}

engine::Button* MakeButton(engine::Transform& parent, const char* name, const std::string& text,
                           const UiPlace& place, Color color, int font) {
    engine::Button* b = UiFactory::Button(parent, name, text, place, color);
    // The caption is looked up as the button's first child, since the colour and font belong to
    // its text. If there is no such child or text, the button is still returned, just without this
    // styling.
    if (engine::Transform* caption = b->GetTransform().GetChild(0))
        if (auto* t = caption->GetGameObject().GetComponent<engine::Text>()) {
            t->SetColor(kDrift.text);
            t->SetFontSize(font);
        }
    return b;
}

// The button's caption, translated.
void KeyCaption(engine::Button& b, const char* key, std::vector<engine::Text*>& keyed) {
    if (engine::Transform* caption = b.GetTransform().GetChild(0))
        if (auto* t = caption->GetGameObject().GetComponent<engine::Text>()) {
            // The key goes on the caption's object, beside its text, and not on the button. The
            // label joins the list only when it was found, so `keyed` gets no null from here.
            t->GetGameObject().AddComponent<LGKey>(key);
            keyed.push_back(t);
        }
}

// The view is created without a parent, so hiding the panel does not hide it; it is returned so
// that the caller can switch it separately. The graph component must exist already, because its
// plot root, size and line width are set here.
GameObject* BuildView(DriftGraph& graph, std::shared_ptr<engine::RenderTexture> texture) {
    const auto& L = kDrift;
    GameObject* view = GameObject::Create("DriftView");
    view->GetTransform().SetLocalPosition(L.viewPosition);
    GameObject* plot = GameObject::Create("DriftLines", &view->GetTransform());
    plot->SetLayer(MainSceneValues::graphLayer);
    GameObject* cameraObject = GameObject::Create("DriftCamera", &view->GetTransform());
    cameraObject->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, -L.cameraDistance));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->projection = engine::Camera::Projection::Orthographic;
    camera->orthographicSize = L.halfHeight;
    camera->backgroundColor = L.plotBackground;
    camera->cullingMask = 1u << MainSceneValues::graphLayer;
    // The shared pointer ends up with the camera, while the panel's image was handed only a plain
    // pointer to the same texture.
    camera->targetTexture = std::move(texture);
    camera->depth = -1.0f;
    graph.plotRoot = plot;
    // The casts keep a ratio such as 3:2 from being cut to 1. Here it is 2, so the lines get 1.92
    // x 0.92 of the 2 x 1 field, which leaves the same margin of 0.04 on all four sides.
    const float aspect = static_cast<float>(L.textureWidth) / static_cast<float>(L.textureHeight);
    graph.plotSize = {2.0f * L.halfHeight * aspect * L.plotFillX, 2.0f * L.halfHeight * L.plotFillY};
    graph.lineWidth = L.lineWidth;
    return view;
}

// The arrows stand flush with the plot's two edges and the caption takes what is left: 800 - 2 x
// (76 + 16) = 616, from x = 122 to 738, with the right arrow starting at 754.
void BuildChooser(engine::Transform& panel, DriftGraph& graph) {
    const auto& L = kDrift;
    graph.BTN_Previous = MakeButton(panel, "BTN_DriftPrevious", "<",
                                    UiPlace::TopLeft(L.plotX, L.chooserTop, L.arrowSize, L.arrowSize),
                                    L.button, L.arrowFont);
    graph.BTN_Next = MakeButton(panel, "BTN_DriftNext", ">",
                                UiPlace::TopLeft(L.plotX + L.plotWidth - L.arrowSize, L.chooserTop,
                                                 L.arrowSize, L.arrowSize),
                                L.button, L.arrowFont);
    const float gap = L.buttonGap;
    graph.choiceLabel =
        UiFactory::TintedLabel(panel, "DriftChoice", "",
                               UiPlace::TopLeft(L.plotX + L.arrowSize + gap, L.chooserTop,
                                                L.plotWidth - 2 * (L.arrowSize + gap), L.arrowSize),
                               L.chooserFont, L.text, engine::TextAnchor::MiddleCenter);
}

// The bottom and time captions share one row at y = 188 + 400 - 40 - 4 = 544. One spans x = 38 to
// 238, the other 622 to 822, so they do not meet.
void BuildCaptions(engine::Transform& panel, DriftGraph& graph) {
    const auto& L = kDrift;
    graph.topLabel = UiFactory::TintedLabel(
        panel, "DriftTop", "",
        UiPlace::TopLeft(L.plotX + L.captionInset, L.plotTop + 4, L.captionWidth, L.captionHeight),
        L.captionFont, L.caption);
    graph.bottomLabel = UiFactory::TintedLabel(
        panel, "DriftBottom", "",
        UiPlace::TopLeft(L.plotX + L.captionInset, L.plotTop + L.plotHeight - L.captionHeight - 4,
                         L.captionWidth, L.captionHeight),
        L.captionFont, L.caption);
    // Inside the plot's lower right corner, so the legend can follow the plot closely.
    graph.timeLabel = UiFactory::TintedLabel(
        panel, "DriftTime", "",
        UiPlace::TopLeft(L.plotX + L.plotWidth - L.captionWidth - L.captionInset,
                         L.plotTop + L.plotHeight - L.captionHeight - 4, L.captionWidth,
                         L.captionHeight),
        L.captionFont, L.caption, engine::TextAnchor::MiddleRight);
}

void BuildLegend(engine::Transform& panel, const std::vector<GraphLegendEntry>& entries) {
    const auto& L = kDrift;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entries fill a row before going down: entry 3 lands in the right column of the second
        // row, at x = 430 and y = 650.
        const float x = L.plotX + L.legendColumn * static_cast<float>(i % 2);
        const float y = L.legendTop + L.legendStep * static_cast<float>(i / 2);
        UiFactory::Panel(panel, "Swatch",
                         UiPlace::TopLeft(x, y + (L.legendStep - L.swatch) * 0.5f, L.swatch,
                                          L.swatch),
                         entries[i].color.WithAlpha(1.0f))
            ->SetRaycastTarget(false);
        UiFactory::TintedLabel(
            panel, "Legend", entries[i].text,
            UiPlace::TopLeft(x + L.swatch + 14, y, L.legendColumn - 60, L.legendStep), L.legendFont,
            L.text);
    }
}

}  // namespace

std::vector<engine::Text*> BuildDriftPanel(DishControls& controls, engine::Transform& uiParent,
                                           const std::vector<GraphLegendEntry>& designs) {
    const auto& L = kDrift;
    std::vector<engine::Text*> keyed;
    auto texture = engine::RenderTexture::Create(L.textureWidth, L.textureHeight);

    engine::Image* back = UiFactory::Panel(uiParent, "DriftPanel",
                                           UiPlace::At(0, 0, L.width, L.height), L.panel);
    back->SetShape(engine::Image::Shape::RoundedRectangle);
    back->SetCornerRadius(L.corner);
    engine::Transform& panel = back->GetTransform();
    auto* graph = back->GetGameObject().AddComponent<DriftGraph>();
    controls.driftPanel = &back->GetGameObject();

    engine::Text* title = UiFactory::TintedLabel(
        panel, "Title", "Trait drift",
        UiPlace::TopLeft(L.plotX, L.titleTop, L.titleWidth, L.titleHeight), L.titleFont, L.text);
    title->GetGameObject().AddComponent<LGKey>("simulation_drift_title");
    keyed.push_back(title);

    BuildChooser(panel, *graph);
    // The RectTransform asked for here is what makes the unchecked cast below valid.
    GameObject* plotObject = GameObject::Create<engine::RectTransform>("Plot", &panel);
    UiPlace::TopLeft(L.plotX, L.plotTop, L.plotWidth, L.plotHeight)
        .ApplyTo(static_cast<engine::RectTransform&>(plotObject->GetTransform()));
    auto* raw = plotObject->AddComponent<engine::RawImage>();
    // This has to come before the texture is moved into BuildView: afterwards `texture` is empty
    // and get() would give null.
    raw->SetTexture(texture.get());
    raw->SetRaycastTarget(false);
    BuildCaptions(panel, *graph);
    // Colours keep the order of `designs`, so colour i and legend entry i belong to the same
    // design. Both are made opaque to match.
    for (const GraphLegendEntry& d : designs) graph->designColors.push_back(d.color.WithAlpha(1.0f));
    BuildLegend(panel, designs);

    // 20 + 84 + 16 = 120, the first free place left of a close button. It also serves the button
    // on the population graph's panel, which holds only while that panel's table has the same
    // close size and inset.
    const float right = L.closeInset + L.closeSize + L.buttonGap;
    controls.btn_driftBack =
        MakeButton(panel, "btn_driftBack", "Population",
                   TopRight(right, L.closeInset, L.backWidth, L.closeSize), L.button, L.buttonFont);
    KeyCaption(*controls.btn_driftBack, "simulation_drift_back", keyed);
    controls.btn_driftClose =
        MakeButton(panel, "btn_driftClose", "X",
                   TopRight(L.closeInset, L.closeInset, L.closeSize, L.closeSize), L.close,
                   L.buttonFont);

    // The way in: a button on the population graph's panel, left of its close button.
    if (controls.graphPanel) {
        // Without a graph panel this button is not made and BTN_Drift keeps its earlier value, so
        // the population graph has to be built first.
        controls.BTN_Drift = MakeButton(controls.graphPanel->GetTransform(), "BTN_Drift",
                                        "Drift",
                                        TopRight(right, L.closeInset, L.openWidth, L.closeSize),
                                        L.button, L.buttonFont);
        KeyCaption(*controls.BTN_Drift, "simulation_drift", keyed);
    }

    controls.driftView = BuildView(*graph, std::move(texture));
    // Panel and view are separate trees, so both are switched off here and both have to be
    // switched on to show a plot.
    back->GetGameObject().SetActive(false);
    controls.driftView->SetActive(false);
    return keyed;
}

}  // namespace petri
