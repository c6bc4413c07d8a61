// Makes the application icon at build time: one of the game's body models resting in a
// glass dish, drawn by the software rasteriser at every size asked for.
//
//     petri_icons OUTPUT_FOLDER NAME SIZE...   writes OUTPUT_FOLDER/NAME-SIZE.png

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "IconRasterizer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "organism/BodyModels.h"
#include "organism/UnitItem.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using namespace petri;
using engine::Color;
using engine::Vec3;

// ---- the picture ----
struct Unit {
    UnitType type;
    // Index into the list of models for this type; BuildUnits looks it up with at(), so the entry
    // must exist.
    int modelIndex;
    UnitSignal signal;
    Vec3 position;
    Vec3 euler;
    float scale;
};
const Unit kUnits[] = {
    {UnitType::Virus, 0, UnitSignal::Beta, {0.05f, 0.52f, 0.05f}, {10, 25, 0}, 1.15f},
    {UnitType::Bacteria, 1, UnitSignal::Alpha, {-0.58f, 0.20f, -0.20f}, {0, 0, 0}, 0.55f},
    {UnitType::Bacteria, 0, UnitSignal::Gamma, {0.55f, 0.16f, -0.35f}, {0, 35, 15}, 0.55f},
};
constexpr float kDishRadius = 1.0f;
constexpr Color kAgar{0.93f, 0.86f, 0.55f, 1.0f};
// The alpha below 1 makes AddShape ask for a different kind of material than for the opaque agar
// and rim.
constexpr Color kGlass{0.82f, 0.92f, 1.00f, 0.35f};
constexpr Color kRim{0.88f, 0.95f, 1.00f, 1.0f};
// From height 2.35 a look 36 degrees down meets y = 0 about 3.23 units ahead, at z near 0.13, so
// the dish sits close to the middle of the picture. Change position and pitch together.
constexpr Vec3 kCameraPosition{0.0f, 2.35f, -3.1f};
constexpr float kCameraPitch = 36.0f;  // degrees, looking down at the dish
constexpr float kFieldOfView = 34.0f;
constexpr Color kAmbient{0.38f, 0.40f, 0.44f, 1.0f};
// The direction the light travels in, so a negative y means it shines from above.
constexpr Vec3 kLightDirection{0.45f, -0.80f, 0.40f};
// Memory grows with the square of this: 4 gives 16 samples per pixel, and a 1024 pixel icon then
// needs 4096 × 4096 samples of 20 bytes, about 336 million bytes.
constexpr int kSamples = 4;  // per pixel side

engine::GameObject* AddShape(const char* name, std::shared_ptr<const engine::Mesh> mesh,
                             const Color& color, const Vec3& position, const Vec3& euler = Vec3(0.0f)) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->GetTransform().SetLocalPosition(position);
    go->GetTransform().SetLocalEulerAngles(euler);
    go->AddComponent<engine::MeshRenderer>(std::move(mesh),
                                           engine::Material::Create(color, color.a < 1.0f));
    return go;
}

void BuildDish() {
    // The agar is slightly narrower than the glass, so their side walls do not coincide and
    // compete for the same depth.
    AddShape("agar", engine::MeshFactory::Cylinder(kDishRadius * 0.95f, 0.10f, 64), kAgar,
             Vec3(0.0f, -0.02f, 0.0f));
    AddShape("glass", engine::MeshFactory::Cylinder(kDishRadius, 0.24f, 64), kGlass,
             Vec3(0.0f, 0.04f, 0.0f));
    AddShape("rim", engine::MeshFactory::Torus(kDishRadius, 0.045f, 96, 12), kRim,
             Vec3(0.0f, 0.16f, 0.0f));
}

void BuildUnits(engine::Engine& engine) {
    const auto models = BodyModels::ByType(engine);
    const auto colors = BodyModels::SignalColors();
    for (const Unit& u : kUnits) {
        engine::GameObject* go = engine::Instantiate(*models.at(u.type).at(u.modelIndex));
        go->GetTransform().SetLocalPosition(u.position);
        go->GetTransform().SetLocalEulerAngles(u.euler);
        go->GetTransform().SetLocalScale(Vec3(u.scale));
        // A signal without an entry in the colour list leaves the model's own colour in place.
        for (const SignalColorStruct& c : colors)
            if (c.signal == u.signal) go->GetComponent<UnitItem>()->SetUnitColor(c.color);
    }
}

engine::Camera* BuildCamera() {
    engine::GameObject* go = engine::GameObject::Create("IconCamera");
    go->GetTransform().SetLocalPosition(kCameraPosition);
    go->GetTransform().SetLocalEulerAngles(Vec3(kCameraPitch, 0.0f, 0.0f));
    engine::Camera* camera = go->AddComponent<engine::Camera>();
    camera->fieldOfView = kFieldOfView;
    return camera;
}

// Writes to a temporary name and renames it, so the final path never holds a half-written picture.
// The row stride of size * 4 matches the tightly packed rows that Pixels returns.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int size) {
    const std::string temp = path + ".tmp";
    if (!stbi_write_png(temp.c_str(), size, size, 4, rgba.data(), size * 4)) return false;
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    // Four arguments are the program name, the folder, the icon name and at least one size.
    if (argc < 4) {
        std::fprintf(stderr, "usage: petri_icons OUTPUT_FOLDER NAME SIZE...\n");
        return 2;
    }
    engine::Log::SetEcho(false);
    const std::filesystem::path folder = argv[1];
    const std::string name = argv[2];
    std::error_code ec;
    // An error here is not reported on its own; a folder that cannot be used shows up when
    // WritePng fails.
    std::filesystem::create_directories(folder, ec);

    engine::Engine engine;
    BuildDish();
    BuildUnits(engine);
    engine::Camera* camera = BuildCamera();
    engine::DrawList list;
    // Collected once, after dish, units and camera are in place, and reused for every size. This
    // works because all the pictures are square, with the same aspect of 1.
    list.Collect(*camera, 1.0f);

    packaging::IconRasterizer::View view;
    view.viewProjection = camera->ProjectionMatrix(1.0f) * camera->ViewMatrix();
    // Must be the camera's own position, since culling and highlights are computed from it and not
    // from the matrix.
    view.eye = kCameraPosition;
    view.ambient = kAmbient;
    view.lights.push_back({kLightDirection, Color(0.75f, 0.75f, 0.72f, 1.0f)});

    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // Text that is not a number reads as 0 and is refused here. Sizes are checked one by one,
        // so pictures for earlier sizes are already written when a later one fails.
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "petri_icons: size %s is not between 16 and 1024\n", argv[i]);
            return 2;
        }
        // A new rasteriser per size starts with empty buffers.
        packaging::IconRasterizer picture(size, kSamples);
        picture.Draw(list, view);
        const std::string path = (folder / (name + "-" + std::to_string(size) + ".png")).string();
        if (!WritePng(path, picture.Pixels(), size)) {
            std::fprintf(stderr, "petri_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
