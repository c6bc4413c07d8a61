#include "scenes/LayerCheckScene.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace petri {

using namespace engine;

namespace {

// ---- scene values ----
// Each case is a cell: an under square, a small mark on it, then a cover of the same
// size over both, drawn in that order.
const Color kUnderColor{1.0f, 0.0f, 0.0f};
const Color kMarkColor{0.0f, 1.0f, 0.0f};
const Color kCoverColor{0.0f, 0.0f, 1.0f};
const Color kTextureClear{1.0f, 1.0f, 0.0f};
constexpr float kTranslucent = 0.5f;
// Cells large enough (over a twentieth of the screen each) for a cover to hide what is
// under it.
constexpr float kCell = 340.0f;
constexpr float kMark = 110.0f;
constexpr float kGapX = 350.0f;
constexpr float kGapY = 420.0f;
constexpr float kLeft = 20.0f;
constexpr float kTop = 200.0f;
constexpr int kColumns = 3;
constexpr float kCornerRadius = 100.0f;
constexpr float kTurnDegrees = 30.0f;
constexpr float kFillShare = 0.5f;
constexpr int kTexturePixels = 256;
constexpr int kEmptyLayer = 30;

// Logs where each cell is, in screenshot pixels (origin top-left), as "layers: NAME x y w
// h" lines, and keeps the cells' textures alive.
class LayerReporter : public Component {
public:
    void Update() override {
        const int h = Device::ScreenHeight();
        if (h == lastHeight && Device::ScreenWidth() == lastWidth) return;
        lastHeight = h;
        lastWidth = Device::ScreenWidth();
        for (const auto& [name, rect] : cells) {
            if (!rect) continue;
            UiRect r = rect->ScreenRect();
            char buf[160];
            std::snprintf(buf, sizeof buf, "layers: %s %.0f %.0f %.0f %.0f", name.c_str(), r.x,
                          static_cast<float>(h) - (r.y + r.height), r.width, r.height);
            Log::Debug(buf);
        }
    }
    std::vector<std::pair<std::string, Handle<RectTransform>>> cells;
    std::vector<std::shared_ptr<RenderTexture>> textures;
    int lastWidth = 0;
    int lastHeight = 0;
};

struct Cell {
    RectTransform* rect = nullptr;
    Transform* t = nullptr;
};

// The cell at `index` with its under square and mark; the cover goes in by the caller.
Cell MakeCell(Transform& root, LayerReporter& reporter, const char* name, int index) {
    const float x = kLeft + static_cast<float>(index % kColumns) * kGapX;
    const float y = kTop + static_cast<float>(index / kColumns) * kGapY;
    Cell c;
    c.rect = UiFactory::Rect(root, name, UiPlace::TopLeft(x, y, kCell, kCell));
    c.t = &c.rect->GetTransform();
    UiFactory::Panel(*c.t, "Under", UiPlace::Fill(), kUnderColor);
    UiFactory::Panel(*c.t, "Mark", UiPlace::At(0, 0, kMark, kMark), kMarkColor);
    reporter.cells.emplace_back(name, c.rect);
    return c;
}

Image* Cover(Transform& parent, const Color& color) {
    return UiFactory::Panel(parent, "Cover", UiPlace::Fill(), color);
}

RawImage* ImageOf(Transform& parent, RenderTexture& texture) {
    GameObject* o = GameObject::Create<RectTransform>("Picture", &parent);
    UiPlace::Fill().ApplyTo(*dynamic_cast<RectTransform*>(&o->GetTransform()));
    RawImage* raw = o->AddComponent<RawImage>();
    raw->SetTexture(&texture);
    return raw;
}

// A texture drawn only by a canvas: a panel on its left half, nothing on its right.
std::shared_ptr<RenderTexture> HalfDrawnTexture() {
    auto texture = RenderTexture::Create(kTexturePixels, kTexturePixels);
    Canvas* canvas = UiFactory::ScreenCanvas("HalfCanvas", 0.0f);
    canvas->SetRenderMode(Canvas::RenderMode::RenderTexture);
    canvas->SetTargetTexture(texture.get());
    if (auto* scaler = canvas->GetGameObject().GetComponent<CanvasScaler>()) scaler->SetEnabled(false);
    canvas->SetScaleFactor(1.0f);
    UiFactory::Panel(canvas->GetTransform(), "Half", UiPlace::Fill(0, 0, kTexturePixels * 0.5f, 0),
                     kMarkColor);
    return texture;
}

// A texture a camera clears to an opaque colour and draws nothing more into.
std::shared_ptr<RenderTexture> ClearedTexture() {
    auto texture = RenderTexture::Create(kTexturePixels, kTexturePixels);
    GameObject* o = GameObject::Create("TextureCamera");
    Camera* camera = o->AddComponent<Camera>();
    camera->targetTexture = texture;
    camera->backgroundColor = kTextureClear;
    camera->cullingMask = 1u << kEmptyLayer;
    camera->depth = -1;
    return texture;
}

void BuildLayers(Scene&) {
    Canvas* canvas = UiFactory::ScreenCanvas("Canvas", 0.0f);
    Transform& root = canvas->GetTransform();
    auto* reporter = canvas->GetGameObject().AddComponent<LayerReporter>();
    int index = 0;

    Cover(*MakeCell(root, *reporter, "opaque", index++).t, kCoverColor);

    Cover(*MakeCell(root, *reporter, "translucent", index++).t,
          Color(kCoverColor.r, kCoverColor.g, kCoverColor.b, kTranslucent));

    Image* rounded = Cover(*MakeCell(root, *reporter, "rounded", index++).t, kCoverColor);
    rounded->SetShape(Image::Shape::RoundedRectangle);
    rounded->SetCornerRadius(kCornerRadius);

    Image* turned = Cover(*MakeCell(root, *reporter, "turned", index++).t, kCoverColor);
    turned->GetTransform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, kTurnDegrees));

    // The cover reaches over the whole cell, but a mask shows only its left half.
    Cell masked = MakeCell(root, *reporter, "masked", index++);
    RectTransform* mask = UiFactory::Rect(*masked.t, "Mask", UiPlace::Fill(0, 0, kCell * 0.5f, 0));
    mask->GetGameObject().AddComponent<RectMask2D>();
    UiFactory::Panel(mask->GetTransform(), "Cover", UiPlace::TopLeft(0, 0, kCell, kCell), kCoverColor);

    Image* filled = Cover(*MakeCell(root, *reporter, "filled", index++).t, kCoverColor);
    filled->SetType(Image::Type::Filled);
    filled->SetFillMethod(Image::FillMethod::Horizontal);
    filled->SetFillAmount(kFillShare);

    auto half = HalfDrawnTexture();
    ImageOf(*MakeCell(root, *reporter, "half_texture", index++).t, *half);
    reporter->textures.push_back(half);

    auto cleared = ClearedTexture();
    ImageOf(*MakeCell(root, *reporter, "cleared_texture", index++).t, *cleared);
    reporter->textures.push_back(cleared);
}

}  // namespace

void RegisterLayerCheckScene(Engine& engine) { engine.RegisterScene("Layers", BuildLayers); }

}  // namespace petri
