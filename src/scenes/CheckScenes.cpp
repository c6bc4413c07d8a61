/*
 * Builds three scenes in code and registers their builders by name: one combines an animated
 * model, a camera preview, UI, sound and input, one fills a cube with spheres, and one shows a
 * fish-eye view with a canvas drawn into a texture. In the first, a reporter component logs the
 * sound state and the screen positions of chosen elements, so that a driving program can find and
 * click them. The button's listener logs the typed text and sets the reporter's quit frame; the
 * reporter's Update then ends the run. The builders share the lighting, and two of them the
 * spinning component.
 */
#include "scenes/CheckScenes.h"

#include <cstdio>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace petri {

using namespace engine;

namespace {

// ---- E2E scene values ----
const Color kBackground{0.05f, 0.09f, 0.13f};
const Color kBodyColor{0.25f, 0.80f, 0.35f};
const Color kPanelColor{0.13f, 0.15f, 0.20f};
const Color kPreviewBackground{0.60f, 0.20f, 0.70f};
const Color kPreviewModelColor{1.00f, 0.55f, 0.10f};
const Color kUiModelColor{0.10f, 0.80f, 0.90f};
const Vec3 kBodyPosition{0.0f, 1.6f, 0.0f};
// Ties the preview together: the gem is put on this layer, the preview camera draws only it, and
// the main camera leaves it out.
constexpr int kPreviewLayer = 8;
// The gem and its camera are both placed from this point, so moving it leaves the preview picture
// framed the same.
const Vec3 kPreviewSpot{100.0f, 0.0f, 0.0f};

struct LabelRow {
    const char* name;
    const char* font;
    const char* text;
};
// The order sets the row on the panel. Each name ends up in the object name and in the logged one,
// as in "label_zh", so renaming a row changes what a reader of the log must look for.
const LabelRow kLabels[] = {
    {"zh", "ChineseSimplified", "中文：微生物培养皿"},
    {"ja", "Japanese", "日本語：びせいぶつ"},
    {"ko", "Korean", "한국어: 미생물"},
    {"en", "English", "English: Microbes"},
};

// Turns its object about a local axis (the previews spin so the picture is alive).
class Spin : public Component {
public:
    explicit Spin(Vec3 degreesPerSecond) : rate(degreesPerSecond) {}
    void Update() override {
        // Multiplying on the right turns the object about its own axes rather than its parent's.
        // The step is scaled by the frame time, so 40 degrees per second gives 20 degrees after
        // half a second at any frame rate.
        GetTransform().SetLocalRotation(GetTransform().LocalRotation() *
                                        QuatFromEulerDegrees(rate * Time::DeltaTime()));
    }
    Vec3 rate;
};

// Logs where the checked things are, in screenshot pixels (origin top-left), so the
// picture check needs no copy of the layout.
class E2EReporter : public Component {
public:
    void Start() override {
        if (sound) sound->PlayOneShot(SynthClips::StartChime(), 0.6f);
    }
    // Runs in three steps: quit if due, report the sound once on the tenth frame, then log
    // positions if the screen size changed. The last step sits behind an early return, so work
    // needed on every frame must go before it.
    void Update() override {
        if (quitAfter >= 0 && frames >= quitAfter) Engine::Get().Quit();
        // The increment has to come first in the condition. With `sound` tested first, a missing
        // source would stop the counter and the run would never reach its quit frame.
        if (++frames == 10 && sound) {
            AudioSystem* audio = Engine::Get().GetSystem<AudioSystem>();
            bool device = audio && audio->Backend().IsDevice();
            Log::Debug(std::string("e2e: sound ") + (device ? "device" : "headless") + " " +
                       (sound->IsPlaying() ? "playing" : "silent"));
        }
        int h = Device::ScreenHeight();
        // The stored size starts at 0 x 0, so the first Update with a real screen logs everything;
        // after that only a resize does.
        if (h == lastHeight && Device::ScreenWidth() == lastWidth) return;
        lastHeight = h;
        lastWidth = Device::ScreenWidth();
        Camera* cam = Camera::Main();
        if (cam) {
            Vec3 p = cam->WorldToScreenPoint(kBodyPosition);
            // Screen points count y from the bottom while screenshots count from the top: at
            // height 1000, y 300 is logged as 700.
            Line("e2e: point model %.0f %.0f", p.x, static_cast<float>(h) - p.y);
        }
        for (const auto& [name, rect] : rects) {
            // The handle is empty if the element is gone or RectOf found no RectTransform; such an
            // entry is left out of the log.
            if (!rect) continue;
            UiRect r = rect->ScreenRect();
            char buf[160];
            // The rectangle's y is its lower edge, so its height is added before flipping to get
            // the top: at screen height 1000, y 200 and height 100 are logged as top 700.
            std::snprintf(buf, sizeof buf, "e2e: rect %s %.0f %.0f %.0f %.0f", name.c_str(), r.x,
                          static_cast<float>(h) - (r.y + r.height), r.width, r.height);
            Log::Debug(buf);
        }
    }
    // `format` goes straight to snprintf and must hold exactly two floating-point conversions, for
    // `a` and then `b`.
    void Line(const char* format, float a, float b) {
        char buf[120];
        std::snprintf(buf, sizeof buf, format, a, b);
        Log::Debug(buf);
    }
    std::vector<std::pair<std::string, Handle<RectTransform>>> rects;
    // Null skips both the chime and the sound line.
    AudioSource* sound = nullptr;
    int frames = 0;
    // Value of `frames` at which the run ends; a negative value lets it go on.
    int quitAfter = -1;
    int lastWidth = 0;
    int lastHeight = 0;
};

// Gives null when the component's object has a plain transform; `c` itself must not be null.
RectTransform* RectOf(Component* c) { return dynamic_cast<RectTransform*>(&c->GetTransform()); }

void BuildLighting(Scene& scene) {
    scene.Lighting().ambientLight = Color(0.25f, 0.27f, 0.30f);
    GameObject* sun = GameObject::Create("Directional Light");
    sun->GetTransform().SetLocalEulerAngles(Vec3(40.0f, -30.0f, 0.0f));
    Light* light = sun->AddComponent<Light>();
    light->intensity = 1.0f;
    light->color = Color(1.0f, 0.97f, 0.9f);
}

void BuildE2E(Scene& scene) {
    BuildLighting(scene);

    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->GetTransform().SetLocalPosition(Vec3(0, 0, -8));
    Camera* cam = camObject->AddComponent<Camera>();
    cam->backgroundColor = kBackground;
    // Every layer bit except bit 8, the exact complement of the preview camera's mask, so the gem
    // is not drawn twice.
    cam->cullingMask = ~(1u << kPreviewLayer);

    // The body model: a capsule body with a translucent membrane, a nucleus, a ring and a
    // swaying flagellum.
    ModelBuilder body("Body");
    body.Root()->GetTransform().SetLocalPosition(kBodyPosition);
    body.Root()->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 70));
    body.AddPart("body", MeshFactory::Capsule(0.6f, 2.2f), kBodyColor);
    body.AddPart("membrane", MeshFactory::Capsule(0.75f, 2.5f), Color(0.7f, 1.0f, 0.8f, 0.25f));
    body.AddPart("ring", MeshFactory::Torus(0.7f, 0.08f), Color(0.95f, 0.9f, 0.4f),
                 Vec3(0, 0.4f, 0));
    body.AddPart("flagellum", MeshFactory::Cylinder(0.05f, 1.4f), Color(0.9f, 0.95f, 0.9f),
                 Vec3(0, -1.8f, 0));
    // Motions find their part by name, so "flagellum" and "ring" must match the names given to
    // AddPart above. Both belong to the one motion "Swim".
    body.Motion("Swim", "flagellum", PartMotion::Kind::Sway, Vec3(0, 0, 1), 25.0f, 2.0f);
    body.Motion("Swim", "ring", PartMotion::Kind::Pulse, Vec3(1, 1, 1), 0.08f, 1.0f);

    // A second camera draws a spinning icosahedron into a texture shown in the panel.
    auto preview = RenderTexture::Create(256, 256);
    GameObject* previewCam = GameObject::Create("Preview Camera");
    previewCam->GetTransform().SetLocalPosition(kPreviewSpot + Vec3(0, 0, -3));
    Camera* pc = previewCam->AddComponent<Camera>();
    pc->targetTexture = preview;
    pc->backgroundColor = kPreviewBackground;
    pc->cullingMask = 1u << kPreviewLayer;
    pc->depth = -1;
    GameObject* gem = GameObject::Create("Preview Model");
    // Without this the gem would stay outside the preview camera's mask and the texture would show
    // only its background.
    gem->SetLayer(kPreviewLayer);
    gem->GetTransform().SetLocalPosition(kPreviewSpot);
    gem->AddComponent<MeshRenderer>(MeshFactory::Icosahedron(0.9f, 0),
                                    Material::Create(kPreviewModelColor));
    gem->AddComponent<Spin>(Vec3(20, 35, 0));

    // The UI panel.
    Canvas* canvas = UiFactory::ScreenCanvas("Canvas", 0.0f);
    Transform& root = canvas->GetTransform();
    Image* panel = UiFactory::Panel(root, "Panel", UiPlace::Fill(40, 40, 40, 1040), kPanelColor);
    panel->SetShape(Image::Shape::RoundedRectangle);
    panel->SetCornerRadius(36);
    // Calm background music and the start chime.
    AudioSource* music = camObject->AddComponent<AudioSource>();
    music->SetClip(SynthClips::Background());
    music->SetLoop(true);
    music->SetVolume(0.4f);
    music->SetPlayOnAwake(true);
    auto* reporter = camObject->AddComponent<E2EReporter>();
    reporter->sound = music;
    reporter->rects.emplace_back("panel", RectOf(panel));
    for (std::size_t i = 0; i < std::size(kLabels); ++i) {
        // Rows are 130 units apart and 110 high, which leaves gaps of 20; the fourth row runs from
        // 430 to 540.
        Text* t = UiFactory::Label(
            panel->GetTransform(), std::string("Label_") + kLabels[i].name, kLabels[i].text,
            UiPlace::TopLeft(40, 40 + 130.0f * static_cast<float>(i), 600, 110), 64,
            TextAnchor::MiddleLeft);
        t->SetFont(kLabels[i].font);
        t->SetColor(Color::White());
        reporter->rects.emplace_back(std::string("label_") + kLabels[i].name, RectOf(t));
    }
    // Created with a RectTransform from the start, because the cast below is dereferenced without
    // a check and RectOf needs one too.
    GameObject* rawObject = GameObject::Create<RectTransform>("Preview", &panel->GetTransform());
    UiPlace::TopLeft(680, 40, 300, 300)
        .ApplyTo(*dynamic_cast<RectTransform*>(&rawObject->GetTransform()));
    RawImage* raw = rawObject->AddComponent<RawImage>();
    raw->SetTexture(preview.get());
    reporter->rects.emplace_back("preview", RectOf(raw));

    // A 3D model placed inside the UI, sized in canvas units.
    RectTransform* slot =
        UiFactory::Rect(panel->GetTransform(), "ModelSlot", UiPlace::TopLeft(680, 400, 300, 200));
    GameObject* uiModel = GameObject::Create("UiModel", slot);
    // Children sit relative to the slot's pivot (its top-left corner): move to its middle.
    // The model is taller than the slot, whose mask cuts its top and bottom off.
    uiModel->GetTransform().SetLocalPosition(Vec3(150.0f, -100.0f, 0.0f));
    // The slot is 300 by 200 units, so a mesh about one unit across has to be enlarged this much
    // to fill it; at 260 it passes the 200-unit height by about 30 on either side.
    uiModel->GetTransform().SetLocalScale(Vec3(260.0f));
    slot->GetGameObject().AddComponent<RectMask2D>();
    uiModel->AddComponent<MeshRenderer>(MeshFactory::Icosahedron(0.5f, 1),
                                        Material::Create(kUiModelColor));
    uiModel->AddComponent<Spin>(Vec3(0, 40, 0));
    reporter->rects.emplace_back("uimodel", slot);
    // A later sibling of the slot overlaps the model's lower right: drawn over it.
    Image* cover = UiFactory::Panel(panel->GetTransform(), "Cover",
                                    UiPlace::TopLeft(860, 530, 120, 70), Color(0.85f, 0.4f, 0.2f));
    // The cover ends at 860 + 120 = 980 and 530 + 70 = 600, the same lower right corner as the
    // slot (680 + 300, 400 + 200).
    reporter->rects.emplace_back("cover", RectOf(cover));

    Image* bar = UiFactory::Bar(panel->GetTransform(), "Bar", UiPlace::TopLeft(40, 620, 940, 40),
                                Color(0.95f, 0.8f, 0.2f), 0.6f);
    reporter->rects.emplace_back("bar", RectOf(bar));
    Image* dot = UiFactory::Panel(panel->GetTransform(), "Dot", UiPlace::TopLeft(40, 690, 110, 110),
                                  Color(0.9f, 0.25f, 0.25f));
    dot->SetShape(Image::Shape::Circle);

    // A button for the input check: a click turns the dot green, is logged, and ends the
    // run a few frames later (so a driven run knows the click arrived).
    Button* tap = UiFactory::Button(panel->GetTransform(), "TapButton", "Tap",
                                    UiPlace::TopLeft(680, 690, 300, 110), Color(0.3f, 0.45f, 0.8f));
    reporter->rects.emplace_back("button", RectOf(tap));
    // A field for the typing check: its text is logged with the click.
    InputField* field = UiFactory::InputField(panel->GetTransform(), "Field",
                                              UiPlace::TopLeft(180, 690, 470, 110), "type here");
    reporter->rects.emplace_back("field", RectOf(field));
    // The listener stays with the button after this function returns, so it captures handles by
    // value. Each is checked at the click, and a destroyed object only skips its own step.
    Handle<Image> dotHandle(dot);
    Handle<E2EReporter> reporterHandle(reporter);
    Handle<InputField> fieldHandle(field);
    tap->onClick.AddListener([dotHandle, reporterHandle, fieldHandle] {
        if (Image* d = dotHandle.Get()) d->SetColor(Color(0.2f, 0.85f, 0.3f));
        // Reads the field at the moment of the click, so the text must be typed before it. This
        // line is logged ahead of "clicked", so a reader that waits for the click already has the
        // text.
        if (InputField* f = fieldHandle.Get()) Log::Debug("e2e: typed [" + f->GetText() + "]");
        Log::Debug("e2e: clicked");
        // Clicked with `frames` at 100, the run goes on until an Update begins with the counter at
        // 105.
        if (E2EReporter* r = reporterHandle.Get()) r->quitAfter = r->frames + 5;
    });
}

// ---- Spheres scene values ----
constexpr int kSpheresPerSide = 10;  // 10 x 10 x 10
constexpr float kSphereSpacing = 1.2f;

void BuildSpheres(Scene& scene) {
    BuildLighting(scene);
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->GetTransform().SetLocalPosition(Vec3(0, 0, -22));
    Camera* cam = camObject->AddComponent<Camera>();
    cam->backgroundColor = kBackground;
    GameObject* cluster = GameObject::Create("Cluster");
    cluster->AddComponent<Spin>(Vec3(0, 15, 0));
    // Half the edge length between the outer centres: 9 gaps x 1.2 x 0.5 = 5.4. Centres thus run
    // from -5.4 to 5.4 and the cluster spins about its middle.
    const float half = (kSpheresPerSide - 1) * kSphereSpacing * 0.5f;
    // The nesting decides which sphere takes which random colours, so reordering the loops
    // recolours the cluster.
    for (int x = 0; x < kSpheresPerSide; ++x)
        for (int y = 0; y < kSpheresPerSide; ++y)
            for (int z = 0; z < kSpheresPerSide; ++z) {
                // Parented to the cluster, so its single Spin turns all 1000 spheres.
                GameObject* s = GameObject::Create("Sphere", &cluster->GetTransform());
                s->GetTransform().SetLocalPosition(Vec3(x * kSphereSpacing - half,
                                                        y * kSphereSpacing - half,
                                                        z * kSphereSpacing - half));
                // One draw a statement, blue first (a call's arguments have no
                // fixed order; the same colours from every compiler).
                const float blue = Random::Range(0.2f, 1.0f);
                const float green = Random::Range(0.2f, 1.0f);
                const float red = Random::Range(0.2f, 1.0f);
                Color c(red, green, blue);
                s->AddComponent<MeshRenderer>(MeshFactory::Sphere(0.5f), Material::Create(c));
            }
}

// ---- Lens scene: an orthographic view through the fish-eye pass, and a canvas drawn
// into a texture that a quad in the world shows ----
void BuildLens(Scene& scene) {
    BuildLighting(scene);
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->GetTransform().SetLocalPosition(Vec3(0, 0, -10));
    Camera* cam = camObject->AddComponent<Camera>();
    cam->projection = Camera::Projection::Orthographic;
    cam->orthographicSize = 6.0f;
    cam->backgroundColor = kBackground;
    auto lens = Material::Create(Color::White(), false, Material::Shader::FishEye);
    lens->SetFloat("_Strength", 0.5f);
    cam->postEffect = lens;
    for (int x = -3; x <= 3; ++x)
        for (int y = -5; y <= 5; ++y) {
            GameObject* s = GameObject::Create("Dot");
            s->GetTransform().SetLocalPosition(Vec3(x * 1.5f, y * 1.1f, 0));
            // Red rises from left to right and green from bottom to top, so a dot's colour tells
            // its place in the grid even after the lens bends it: (-3, -5) has 0 and 0, the middle
            // dot 0.5 and 0.5. The float divisors keep the fractions.
            Color c((x + 3) / 6.0f, (y + 5) / 10.0f, 0.8f);
            s->AddComponent<MeshRenderer>(MeshFactory::Sphere(0.4f), Material::Create(c));
        }
    // The texture canvas: a label on a panel, shown on a quad in front of the dots.
    auto board = RenderTexture::Create(512, 256);
    Canvas* canvas = UiFactory::ScreenCanvas("BoardCanvas", 0.0f);
    // Switches the canvas from the screen to the texture, so the label appears only where the
    // board's quad shows it.
    canvas->SetRenderMode(Canvas::RenderMode::RenderTexture);
    canvas->SetTargetTexture(board.get());
    UiFactory::Panel(canvas->GetTransform(), "Back", UiPlace::Fill(),
                     Color(0.1f, 0.3f, 0.2f, 0.9f));
    Text* t = UiFactory::Label(canvas->GetTransform(), "Title", "Lens 透镜 レンズ 렌즈",
                               UiPlace::Fill(), 150);
    t->SetColor(Color::White());
    GameObject* quad = GameObject::Create("Board");
    // The camera looks from z = -10, so z = -1 puts the board in front of the dots at z = 0.
    quad->GetTransform().SetLocalPosition(Vec3(0, 3.5f, -1));
    auto boardMaterial = Material::Create(Color::White(), true, Material::Shader::Unlit);
    boardMaterial->mainTexture = board;
    // 6 by 3 has the same 2:1 shape as the 512 by 256 texture; change both together or the text is
    // stretched.
    quad->AddComponent<MeshRenderer>(MeshFactory::Quad(6.0f, 3.0f), boardMaterial);
}

}  // namespace

// Hands over the builder functions under their names; no scene object is created by this function
// itself.
void RegisterCheckScenes(Engine& engine) {
    engine.RegisterScene("E2E", BuildE2E);
    engine.RegisterScene("Spheres", BuildSpheres);
    engine.RegisterScene("Lens", BuildLens);
}

}  // namespace petri
