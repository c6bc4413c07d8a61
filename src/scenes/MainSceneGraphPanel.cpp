// The population graph: a panel over the dish with the plot, its captions and a legend.
// The plot's lines live far from the dish on a layer only the graph's camera draws.

#include "scenes/MainSceneGraphPanel.h"

#include <memory>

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
#include "simulation/PopulationGraph.h"

namespace petri {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::UiPlace;
using engine::Vec3;

namespace {

// ---- the graph's table ----
constexpr struct GraphLayout {
    // The drift panel's table repeats this size and the close button's size and inset. Change them
    // together, or the two pages no longer cover the same place and the button that opens the
    // other page drifts away from the close button.
    float width = 860.0f;
    float height = 720.0f;
    float corner = 28.0f;
    float titleTop = 24.0f;
    float titleHeight = 64.0f;
    int titleFont = 40;
    float closeSize = 84.0f;
    float closeInset = 20.0f;
    float plotX = 30.0f;
    float plotTop = 110.0f;
    float plotWidth = 800.0f;
    float plotHeight = 400.0f;
    float captionHeight = 40.0f;
    int captionFont = 28;
    // The plot ends at 510 and the time caption below it at 554. Three rows of 46 then reach 718
    // of the panel's 720, which is room for six entries: four designs plus the spores and the cap.
    float legendTop = 580.0f;
    float legendStep = 46.0f;
    float legendColumn = 400.0f;
    float swatch = 30.0f;
    int legendFont = 30;
    int textureWidth = 1024;
    int textureHeight = 512;

    // The plot's own view, far from the dish: it looks along +Z at a 2 x 1 field.
    Vec3 viewPosition{-100.0f, 0.0f, 0.0f};
    // With a parallel projection this distance does not change the size of the lines; halfHeight
    // does.
    float cameraDistance = 5.0f;
    float halfHeight = 0.5f;
    // The share of the view's width and height the lines may use, leaving a margin.
    float plotFillX = 0.96f;
    float plotFillY = 0.92f;

    Color panel{0.07f, 0.09f, 0.13f, 0.96f};
    Color plotBackground{0.1f, 0.13f, 0.18f, 1.0f};
    Color close{0.75f, 0.3f, 0.3f, 1.0f};
    Color text{0.95f, 0.97f, 1.0f, 1.0f};
    Color caption{0.7f, 0.78f, 0.86f, 1.0f};
    Color spores = MainSceneValues::sporeColor;
    // The low alpha applies to the colour given to the graph. The legend's swatch shows the same
    // colour opaque.
    Color cap{1.0f, 1.0f, 1.0f, 0.3f};
} kGraph{};

// Sets the graph's plot root and size, so the component must be added first. The returned view has
// no parent and does not follow the panel when that is hidden or shown.
GameObject* BuildView(PopulationGraph& graph, std::shared_ptr<engine::RenderTexture> texture) {
    const auto& L = kGraph;
    GameObject* view = GameObject::Create("GraphView");
    view->GetTransform().SetLocalPosition(L.viewPosition);
    GameObject* plot = GameObject::Create("GraphLines", &view->GetTransform());
    plot->SetLayer(MainSceneValues::graphLayer);
    GameObject* cameraObject = GameObject::Create("GraphCamera", &view->GetTransform());
    cameraObject->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, -L.cameraDistance));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->projection = engine::Camera::Projection::Orthographic;
    camera->orthographicSize = L.halfHeight;
    camera->backgroundColor = L.plotBackground;
    // Only bit 7 is set, the layer given to the plot object above. The two must name the same
    // layer, and it keeps the dish out of the picture.
    camera->cullingMask = 1u << MainSceneValues::graphLayer;
    camera->targetTexture = std::move(texture);
    camera->depth = -1.0f;
    graph.plotRoot = plot;
    const float aspect = static_cast<float>(L.textureWidth) / static_cast<float>(L.textureHeight);
    // Derived from the texture's shape, so the lines follow a new size: 1024 x 512 gives 1.92 x
    // 0.92, while 1536 x 512 would give 2.88 x 0.92.
    graph.plotSize = {2.0f * L.halfHeight * aspect * L.plotFillX, 2.0f * L.halfHeight * L.plotFillY};
    return view;
}

void BuildLegend(engine::Transform& panel, const std::vector<GraphLegendEntry>& entries,
                 std::vector<engine::Text*>& keyed) {
    const auto& L = kGraph;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const float x = L.plotX + L.legendColumn * static_cast<float>(i % 2);
        const float y = L.legendTop + L.legendStep * static_cast<float>(i / 2);
        // The swatch is centred in its row, (46 - 30) / 2 = 8 below the row's top.
        UiFactory::Panel(panel, "Swatch",
                         UiPlace::TopLeft(x, y + (L.legendStep - L.swatch) * 0.5f, L.swatch,
                                          L.swatch),
                         entries[i].color.WithAlpha(1.0f))
            ->SetRaycastTarget(false);
        // The label starts 44 right of the swatch's left edge and is 340 wide, so it ends 16 short
        // of the next column.
        engine::Text* t = UiFactory::TintedLabel(
            panel, "Legend", entries[i].text,
            UiPlace::TopLeft(x + L.swatch + 14, y, L.legendColumn - 60, L.legendStep), L.legendFont,
            L.text);
        // An entry without a key keeps the text it came with and stays out of the list of
        // translated labels.
        if (!entries[i].key.empty()) {
            t->GetGameObject().AddComponent<LGKey>(entries[i].key);
            keyed.push_back(t);
        }
    }
}

}  // namespace

std::vector<engine::Text*> BuildGraphPanel(DishControls& controls, engine::Transform& uiParent,
                                           const std::vector<GraphLegendEntry>& designs) {
    const auto& L = kGraph;
    std::vector<engine::Text*> keyed;
    auto texture = engine::RenderTexture::Create(L.textureWidth, L.textureHeight);

    engine::Image* back = UiFactory::Panel(uiParent, "GraphPanel",
                                           UiPlace::At(0, 0, L.width, L.height), L.panel);
    back->SetShape(engine::Image::Shape::RoundedRectangle);
    back->SetCornerRadius(L.corner);
    engine::Transform& panel = back->GetTransform();
    auto* graph = back->GetGameObject().AddComponent<PopulationGraph>();
    controls.graphPanel = &back->GetGameObject();

    // The title's box ends at 30 + 660 = 690, short of the close button's left edge at 756.
    engine::Text* title = UiFactory::TintedLabel(
        panel, "Title", "Population",
        UiPlace::TopLeft(L.plotX, L.titleTop, L.width - 200, L.titleHeight), L.titleFont, L.text);
    title->GetGameObject().AddComponent<LGKey>("simulation_graph_title");
    keyed.push_back(title);

    GameObject* plotObject = GameObject::Create<engine::RectTransform>("Plot", &panel);
    UiPlace::TopLeft(L.plotX, L.plotTop, L.plotWidth, L.plotHeight)
        .ApplyTo(static_cast<engine::RectTransform&>(plotObject->GetTransform()));
    auto* raw = plotObject->AddComponent<engine::RawImage>();
    raw->SetTexture(texture.get());
    raw->SetRaycastTarget(false);
    // The count caption lies inside the plot's upper left corner, but the time caption goes below
    // the plot, which is why the legend starts lower than the plot's end alone would need.
    graph->countLabel = UiFactory::TintedLabel(
        panel, "CountScale", "", UiPlace::TopLeft(L.plotX + 8, L.plotTop + 4, 200, L.captionHeight),
        L.captionFont, L.caption);
    graph->timeLabel =
        UiFactory::TintedLabel(panel, "TimeScale", "",
                               UiPlace::TopLeft(L.plotX + L.plotWidth - 200,
                                                L.plotTop + L.plotHeight + 4, 200, L.captionHeight),
                               L.captionFont, L.caption, engine::TextAnchor::MiddleRight);

    // A copy, because two more entries are appended for the legend. The graph's design colours
    // come from `designs` alone; the spore and cap colours reach it through their own fields.
    std::vector<GraphLegendEntry> legend = designs;
    for (const GraphLegendEntry& d : designs) graph->designColors.push_back(d.color.WithAlpha(1.0f));
    graph->sporeColor = L.spores;
    graph->capColor = L.cap;
    // Added after the designs, so legend entry i still matches design colour i. With two designs,
    // these two fill the second row.
    legend.push_back({L.spores, "spores", "simulation_graph_spores"});
    legend.push_back({L.cap, "population cap", "simulation_graph_cap"});
    BuildLegend(panel, legend, keyed);

    // Fixed to the top-right corner, the button spans y = 20 to 104 and so stays 6 above the
    // plot's top at 110.
    UiPlace closePlace;
    closePlace.anchorMin = closePlace.anchorMax = {1.0f, 1.0f};
    closePlace.pivot = {1.0f, 1.0f};
    closePlace.position = {-L.closeInset, -L.closeInset};
    closePlace.size = {L.closeSize, L.closeSize};
    controls.btn_graphClose = UiFactory::Button(panel, "btn_graphClose", "X", closePlace, L.close);
    if (engine::Transform* caption = controls.btn_graphClose->GetTransform().GetChild(0))
        if (auto* t = caption->GetGameObject().GetComponent<engine::Text>()) t->SetColor(L.text);

    // Comes after the image has taken its pointer, since the move empties `texture`. The view is
    // kept in `controls` because it must be switched along with the panel; both start hidden.
    controls.graphView = BuildView(*graph, std::move(texture));
    back->GetGameObject().SetActive(false);
    controls.graphView->SetActive(false);
    return keyed;
}

}  // namespace petri
