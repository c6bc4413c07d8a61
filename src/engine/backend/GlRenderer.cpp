#include "engine/backend/GlRenderer.h"
#include "engine/backend/BeatShader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/LevelOfDetail.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderResources.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasModelFinder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWalker.h"

namespace petri::engine::backend {

namespace {

// Shared by both vertex programs: a Soft surface ripples along its normals as its model's
// clock turns (two waves a loop, the phase running over the surface so it moves like a
// membrane, not a pulse of the whole).
#define PETRI_RIPPLE                                                                   \
    "vec3 Ripple(vec3 p, vec3 n, float phase, float wobble) {\n"                       \
    "    if (wobble <= 0.0) return p;\n"                                                \
    "    float w = sin(6.2831853 * 2.0 * phase + dot(n, vec3(4.0, 2.6, 1.7)));\n"       \
    "    return p + n * (wobble * w);\n"                                                \
    "}\n"

// What every vertex program of the lit family hands the lit fragment program.
#define PETRI_LIT_OUTPUTS          \
    "out vec3 vNormal;\n"          \
    "out vec3 vWorld;\n"           \
    "out vec2 vUv;\n"              \
    "out vec4 vTint;\n"            \
    "out vec3 vAxisA;\n"           \
    "out vec3 vAxisB;\n"

const char* kLitVertex = "#version 330 core\n" PETRI_RIPPLE PETRI_BEAT R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModelViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec4 uAnim;
)" PETRI_LIT_OUTPUTS R"(void main() {
    vAxisA = vec3(0.0);
    vAxisB = vec3(0.0);
    vec3 p = aPosition;
    vec3 n = aNormal;
    Beat(p, n, aUv.y, uAnim.x, uAnim.z, uAnim.w);
    p = Ripple(p, n, uAnim.x, uAnim.y);
    vNormal = uNormalMatrix * n;
    vWorld = (uModel * vec4(p, 1.0)).xyz;
    vUv = aUv;
    vTint = uColor;
    gl_Position = uModelViewProjection * vec4(p, 1.0);
}
)";

// What every instanced program reads: the mesh's vertex, and per instance its model matrix,
// normal matrix, colour, clock, ripple and beat (attributes 3-11, advancing once per
// instance).
#define PETRI_INSTANCE_INPUTS                   \
    "layout(location = 0) in vec3 aPosition;\n" \
    "layout(location = 1) in vec3 aNormal;\n"   \
    "layout(location = 2) in vec2 aUv;\n"       \
    "layout(location = 3) in vec4 iModel0;\n"   \
    "layout(location = 4) in vec4 iModel1;\n"   \
    "layout(location = 5) in vec4 iModel2;\n"   \
    "layout(location = 6) in vec4 iModel3;\n"   \
    "layout(location = 7) in vec3 iNormal0;\n"  \
    "layout(location = 8) in vec3 iNormal1;\n"  \
    "layout(location = 9) in vec3 iNormal2;\n"  \
    "layout(location = 10) in vec4 iColor;\n"   \
    "layout(location = 11) in vec4 iAnim;\n"    \
    "uniform mat4 uViewProjection;\n"

// The same, for many copies of one mesh in one call.
const char* kLitInstancedVertex =
    "#version 330 core\n" PETRI_RIPPLE PETRI_BEAT PETRI_INSTANCE_INPUTS R"(
)" PETRI_LIT_OUTPUTS R"(void main() {
    vAxisA = vec3(0.0);
    vAxisB = vec3(0.0);
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 p = aPosition;
    vec3 n = aNormal;
    Beat(p, n, aUv.y, iAnim.x, iAnim.z, iAnim.w);
    p = Ripple(p, n, iAnim.x, iAnim.y);
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * n;
    vWorld = (model * vec4(p, 1.0)).xyz;
    vUv = aUv;
    vTint = iColor;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";
#undef PETRI_RIPPLE
#undef PETRI_BEAT

// A round body as a card: each instance's model matrix makes a sphere of diameter 1 into
// an ellipsoid; the card is laid over that ellipsoid's outline as the camera sees it (the
// outline of a stretched ball seen along the view is the ellipse whose axes are the
// eigenvectors of A Aᵀ, A the matrix's rows along the view's right and up), and the
// fragment program shades it as the ball's front. Four vertices a body instead of a mesh.
const char* kImpostorVertex = "#version 330 core\n" PETRI_INSTANCE_INPUTS R"(
uniform vec3 uViewRight;
uniform vec3 uViewUp;
uniform vec3 uViewDirection;
// 1 places the card at the ball's front (a translucent ball, drawn over what is inside
// it), 0 across its middle.
uniform float uFront;
)" PETRI_LIT_OUTPUTS R"(void main() {
    mat3 m = mat3(iModel0.xyz, iModel1.xyz, iModel2.xyz);
    vec3 a1 = uViewRight * m;
    vec3 a2 = uViewUp * m;
    float p = dot(a1, a1);
    float q = dot(a2, a2);
    float r = dot(a1, a2);
    float mid = 0.5 * (p + q);
    float spread = sqrt(max(0.25 * (p - q) * (p - q) + r * r, 0.0));
    float big = mid + spread;
    float small = max(mid - spread, 0.0);
    vec2 e = abs(r) > 1e-8 ? normalize(vec2(r, big - p)) : (p >= q ? vec2(1.0, 0.0) : vec2(0.0, 1.0));
    vec3 axisA = e.x * uViewRight + e.y * uViewUp;
    vec3 axisB = -e.y * uViewRight + e.x * uViewUp;
    // The body's clock swells and shrinks it a little, as the parts' ripple would.
    float swell = 1.0 + 1.4 * iAnim.y * sin(6.2831853 * 2.0 * iAnim.x);
    vec2 corner = aPosition.xy * 2.0;
    vec3 centre = iModel3.xyz + uViewDirection * (uFront * 0.5 * length(uViewDirection * m));
    vWorld = centre + (axisA * (corner.x * 0.5 * sqrt(big)) + axisB * (corner.y * 0.5 * sqrt(small))) * swell;
    vNormal = uViewDirection;
    vUv = corner * 0.5 + 0.5;
    vTint = iColor;
    vAxisA = axisA;
    vAxisB = axisB;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";
#undef PETRI_INSTANCE_INPUTS
#undef PETRI_LIT_OUTPUTS

// Per-instance data of the instanced program, as laid out in the instance buffer.
struct InstanceData {
    float model[16];
    float normal[9];
    float color[4];
    float anim[4];  // clock, ripple, beat, beat offset
};
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 9;

// Styles of the lit programs (the material's shader). Each style, with or without a
// texture, and the impostor's ball or not, is compiled as its own variant (see
// GlProgramFamily), so a pixel pays for its own style's maths only.
enum Style : int { kLit = 0, kUnlit = 1, kGround = 2, kGlass = 3, kSoft = 4, kShell = 5, kBand = 6 };
constexpr int kStyles = 7;

std::vector<GlProgramFamily::Switch> LitSwitches() {
    return {{"uImpostor", 2}, {"uStyle", kStyles}, {"uHasTexture", 2}};
}

int StyleOf(const Material& m) {
    switch (m.GetShader()) {
        case Material::Shader::Unlit: return kUnlit;
        case Material::Shader::Ground: return kGround;
        case Material::Shader::Glass: return kGlass;
        case Material::Shader::Soft: return kSoft;
        case Material::Shader::Shell: return kShell;
        case Material::Shader::Band: return kBand;
        default: return kLit;
    }
}

// Whether drawing `items` unblended leaves alpha below 1 somewhere: a shell's alpha comes
// from its outline whatever its colour.
bool WritesAlphaBelowOne(const std::vector<DrawItem>& items) {
    return std::any_of(items.begin(), items.end(),
                       [](const DrawItem& i) { return StyleOf(*i.material) == kShell; });
}

// The style's one number: the floor's edge radius, the shell's fragments, or where the
// band starts.
float StyleValueOf(const Material& m) {
    switch (m.GetShader()) {
        case Material::Shader::Ground: return m.Get(Material::Param::Radius, 1.0f);
        case Material::Shader::Shell: return m.Get(Material::Param::Fragments);
        case Material::Shader::Band: return m.Get(Material::Param::Inner, 0.8f);
        default: return 0.0f;
    }
}

// The pixels of a width × height target that a mesh drawn with `mvp` may touch: its
// bounding box's corners projected. A corner behind the eye gives the whole target.
UiRect PixelBounds(const Mesh& mesh, const Mat4& mvp, int width, int height) {
    const Vec3& lo = mesh.BoundsMin();
    const Vec3& hi = mesh.BoundsMax();
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const Vec4 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f);
        const Vec4 clip = mvp * corner;
        if (clip.w <= 1e-6f)
            return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
        const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
        x0 = i ? std::min(x0, x) : x;
        y0 = i ? std::min(y0, y) : y;
        x1 = i ? std::max(x1, x) : x;
        y1 = i ? std::max(y1, y) : y;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vTint;
in vec3 vAxisA;
in vec3 vAxisB;
out vec4 fragColor;
#ifdef SWITCH_uImpostor
const int uImpostor = SWITCH_uImpostor;
#else
uniform int uImpostor;
#endif
#ifdef SWITCH_uStyle
const int uStyle = SWITCH_uStyle;
#else
uniform int uStyle;
#endif
uniform float uStyleValue;
uniform float uEmission;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[2];
uniform vec3 uLightColor[2];
uniform vec3 uViewDirection;
#ifdef SWITCH_uHasTexture
const int uHasTexture = SWITCH_uHasTexture;
#else
uniform int uHasTexture;
#endif
uniform sampler2D uTexture;
void main() {
    vec4 base = vTint;
    if (uHasTexture == 1) base *= texture(uTexture, vUv);
    if (uStyle == 1) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    if (uImpostor == 1) {
        // The front of the ball under this point of its outline.
        vec2 q = vUv * 2.0 - 1.0;
        float rr = dot(q, q);
        if (rr > 1.0) discard;
        n = normalize(vAxisA * q.x + vAxisB * q.y + uViewDirection * sqrt(1.0 - rr));
    }
    if (uStyle == 6) {
        // A flat band on a card: only the ring between the inner share and the card's
        // edge shows, lit a little brighter along its middle like a rounded band.
        float r = length(vUv * 2.0 - 1.0);
        float inner = clamp(uStyleValue, 0.0, 0.99);
        if (r > 1.0 || r < inner) discard;
        float across = (r - inner) / (1.0 - inner) * 2.0 - 1.0;
        if (dot(n, uViewDirection) < 0.0) n = -n;
        float lit = uLightCount > 0 ? max(dot(n, -uLightDirection[0]), 0.0) : 0.0;
        vec3 light = uAmbient + uLightColor[0] * lit;
        fragColor = vec4(base.rgb * light * (1.05 - 0.25 * across * across), base.a);
        return;
    }
    float facing = abs(dot(n, uViewDirection));
    float edge = 1.0 - facing;
    // Soft surfaces wrap the light round their shadow side, as a translucent body does.
    float wrap = uStyle == 4 ? 0.45 : 0.0;
    float l0 = uLightCount > 0 ? max((dot(n, -uLightDirection[0]) + wrap) / (1.0 + wrap), 0.0) : 0.0;
    float l1 = uLightCount > 1 ? max((dot(n, -uLightDirection[1]) + wrap) / (1.0 + wrap), 0.0) : 0.0;
    vec3 light = uAmbient + uLightColor[0] * l0 + uLightColor[1] * l1;
    vec3 rgb = base.rgb;
    float alpha = base.a;
    if (uStyle == 2) {
        // Agar: soft blotches and a finer grain (smooth at any zoom), brighter where the gel
        // climbs the glass.
        // The floor's own plane: facing the eye along z (the dish) or up along y.
        vec2 p = abs(n.y) > abs(n.z) ? vWorld.xz : vWorld.xy;
        float blotch = sin(p.x * 2.3 + sin(p.y * 1.7)) * sin(p.y * 2.1 + sin(p.x * 1.3));
        float grain = sin(p.x * 9.1 + 1.5 * sin(p.y * 7.3)) * sin(p.y * 8.7 + 1.5 * sin(p.x * 6.1));
        rgb *= 1.0 + 0.07 * blotch + 0.03 * grain;
        float r = length(p) / max(uStyleValue, 0.001);
        float meniscus = smoothstep(0.84, 1.0, r);
        rgb *= 1.0 - 0.10 * smoothstep(0.62, 0.86, r) * (1.0 - meniscus);
        rgb = mix(rgb, rgb * 1.7 + vec3(0.04, 0.05, 0.05), meniscus * meniscus);
    }
    vec3 color = rgb * light + rgb * uEmission;
    if (uStyle == 3) {
        // Glass: a highlight where the light glances off, and brighter edges.
        vec3 h = normalize(uViewDirection - uLightDirection[0]);
        float glint = pow(max(dot(n, h), 0.0), 24.0);
        color += vec3(0.9) * glint + vec3(0.25) * edge;
        alpha = min(1.0, alpha + glint * 0.5 + edge * 0.25);
    } else if (uStyle == 4) {
        // A rim light draws the outline against the floor; a glassy part thickens there.
        float rim = edge * edge;
        color += mix(rgb, vec3(1.0), 0.6) * rim * 0.45;
        alpha = min(1.0, alpha * (1.0 + rim * 1.6));
    } else if (uStyle == 5) {
        // A bubble: bright rim, clear middle; with fragments it breaks up as it fades.
        float shell = edge * edge;
        alpha *= 0.12 + 1.3 * shell;
        if (uStyleValue > 0.0) {
            float piece = 0.5 + 0.5 * sin(atan(n.y, n.x) * 9.0 + n.z * 6.0);
            float gone = (1.0 - base.a) * uStyleValue;
            alpha *= smoothstep(gone, gone + 0.25, piece);
        }
        color = rgb * (0.55 + 0.9 * shell) + vec3(0.2) * shell;
    }
    fragColor = vec4(color, alpha);
}
)";

const char* kPostVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A lens: the middle of the picture is magnified and the edges compressed, measured in
// aspect-true distance so circles stay round; the corners stay in place, so nothing
// outside the picture is ever sampled.
const char* kPostFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uEffect;
uniform float uStrength;
uniform float uAspect;
uniform vec4 uColor;
void main() {
    vec2 uv = vUv;
    if (uEffect == 1) {
        vec2 d = (uv - 0.5) * vec2(uAspect, 1.0);
        float maxR2 = (uAspect * uAspect + 1.0) * 0.25;
        float k = clamp(uStrength, 0.0, 0.9);
        uv = 0.5 + (uv - 0.5) * ((1.0 - k) + k * dot(d, d) / maxR2);
    }
    fragColor = texture(uTexture, uv) * uColor;
}
)";

// The scratch target the scaled scene is drawn into (camera post effects key theirs by
// the camera's slot, never negative).
constexpr int kSceneScratchKey = -1;

}  // namespace

GlRenderer::GlRenderer(FontLibrary& fonts) : fonts(fonts), ui(fonts, resources) {}

GlRenderer::~GlRenderer() {
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
}

bool GlRenderer::Init() {
    if (!lit.Build("lit", kLitVertex, kLitFragment, LitSwitches())) return false;
    if (!litInstanced.Build("lit instanced", kLitInstancedVertex, kLitFragment, LitSwitches()))
        return false;
    if (!impostor.Build("impostor", kImpostorVertex, kLitFragment, LitSwitches())) return false;
    glGenBuffers(1, &instanceVbo);
    if (!post.Build("post", kPostVertex, kPostFragment)) return false;
    if (!ui.Init()) return false;
    glGenVertexArrays(1, &emptyVao);
    return true;
}

void GlRenderer::SetShaderVariants(bool on) {
    lit.SetVariantsUsed(on);
    litInstanced.SetVariantsUsed(on);
    impostor.SetVariantsUsed(on);
    ui.SetShaderVariants(on);
}

void GlRenderer::SetScreenSize(int width, int height) {
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

void GlRenderer::Render() {
    ++frame;
    drawCalls = 0;
    vertices = 0;
    if (RenderResources::TakeTrimRequest()) TrimUnused();
    // Text that changes often (timers, counts) would otherwise pile up line textures.
    if (frame % 600 == 0) {
        resources.Trim(frame, 600);
        ui.Trim(frame, 600);
    }

    canvasModels.Find();

    std::vector<Camera*> cameras(Camera::All().begin(), Camera::All().end());
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    anyCameraKeepsDepth = std::any_of(cameras.begin(), cameras.end(), [](const Camera* c) {
        return c->clearFlags == Camera::ClearFlags::Nothing;
    });

    // 1. Cameras that draw into textures.
    std::vector<const RenderTexture*> drawnByCamera;
    for (Camera* c : cameras) {
        if (!c->targetTexture) continue;
        GpuTarget& t = resources.Get(*c->targetTexture, frame);
        DrawCamera(*c, {t.fbo, t.width, t.height});
        // Cleared to an opaque colour, the picture stays opaque: widgets and models blend
        // over it keeping its alpha at 1. A post effect's output is not known to be.
        t.opaque = c->clearFlags == Camera::ClearFlags::SolidColor &&
                   c->backgroundColor.a >= 1.0f && !c->postEffect &&
                   !WritesAlphaBelowOne(drawList.Opaque());
        c->targetTexture->lastDrawnFrame = Time::FrameCount();
        drawnByCamera.push_back(c->targetTexture.get());
    }

    UiSystem* uiSystem = UiSystem::Get();
    const UiDrawList* uiList = uiSystem ? &uiSystem->DrawList() : nullptr;
    const std::vector<UiCanvasDraw>* canvases = uiList ? &uiList->Canvases() : nullptr;
    // The models' places between the widgets hold until the list is built again.
    if (uiList && uiList->BuildCount() != modelPlacesList) {
        modelPlaces.clear();
        modelPlacesList = uiList->BuildCount();
    }

    // 2. Canvases that draw into textures.
    if (canvases) {
        for (const UiCanvasDraw& cd : *canvases) {
            const RenderTexture* rt = cd.target.Get();
            if (cd.screen || !rt || !cd.canvas) continue;
            GpuTarget& t = resources.Get(*rt, frame);
            Target target{t.fbo, t.width, t.height};
            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
            glViewport(0, 0, target.width, target.height);
            // Without a camera behind it the canvas starts from a clear texture each
            // frame; otherwise last frame's widgets would smear under this frame's.
            if (std::find(drawnByCamera.begin(), drawnByCamera.end(), rt) == drawnByCamera.end()) {
                glClearColor(0, 0, 0, 0);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                t.opaque = false;
                drawnByCamera.push_back(rt);
            }
            canvasWroteAlphaBelowOne = false;
            DrawCanvas(cd, target);
            if (canvasWroteAlphaBelowOne) t.opaque = false;
        }
    }

    // 3. Screen cameras, into a smaller target when the screen is over the pixel budget.
    // With none, the screen is cleared to black.
    bool anyScreenCamera = false;
    bool scaled = false;
    const Target scene = SceneTarget(scaled);
    sceneWidth = scene.width;
    sceneHeight = scene.height;
    for (Camera* c : cameras) {
        if (c->targetTexture) continue;
        anyScreenCamera = true;
        DrawCamera(*c, scene);
    }
    if (anyScreenCamera && scaled)
        CopyToScreen(resources.Scratch(kSceneScratchKey, scene.width, scene.height, frame).color);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    if (!anyScreenCamera) {
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // 4. Screen canvases.
    if (canvases) {
        for (const UiCanvasDraw& cd : *canvases) {
            if (!cd.screen || !cd.canvas) continue;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, screenWidth, screenHeight);
            DrawCanvas(cd, ScreenTarget());
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawCamera(Camera& camera, const Target& target) {
    // A camera with a post effect draws into a scratch target first, then through the
    // effect's material into its own target.
    Target draw = target;
    GpuTarget* scratch = nullptr;
    if (camera.postEffect) {
        scratch =
            &resources.Scratch(static_cast<int>(camera.Slot()), target.width, target.height, frame);
        draw = {scratch->fbo, scratch->width, scratch->height};
    }
    glBindFramebuffer(GL_FRAMEBUFFER, draw.fbo);
    glViewport(0, 0, draw.width, draw.height);
    glDepthMask(GL_TRUE);
    const Color& bg = camera.backgroundColor;
    if (camera.clearFlags == Camera::ClearFlags::SolidColor || scratch) {
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == Camera::ClearFlags::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const float aspect =
        static_cast<float>(draw.width) / static_cast<float>(std::max(draw.height, 1));
    drawList.Collect(
        camera, aspect, [this](const MeshRenderer& r) { return !canvasModels.Contains(&r); },
        draw.height, drawnPoses);
    const Mat4 view = camera.DrawnViewMatrix(drawnPoses);
    // Cameras look along their forward axis; the shaders want the way back to the eye.
    const Vec3 towardViewer = -camera.GetTransform().Forward();
    SetLights(litInstanced, towardViewer);
    SetLights(impostor, towardViewer);
    impostor.Set("uImpostor", 1);
    impostor.Set("uViewRight", SafeNormalize(camera.GetTransform().Right()));
    impostor.Set("uViewUp", SafeNormalize(camera.GetTransform().Up()));
    SetLights(lit, towardViewer);
    detail.emplace(camera, draw.height);
    DrawScene(drawList, camera.ProjectionMatrix(aspect) * view);
    detail.reset();
    if (scratch) PostEffect(*camera.postEffect, scratch->color, target);
}

void GlRenderer::SetLights(GlProgramFamily& program, const Vec3& towardViewer) {
    const Color ambient = RenderSettings::EffectiveAmbient();
    program.Set("uAmbient", Vec3(ambient.r, ambient.g, ambient.b));
    program.Set("uViewDirection", SafeNormalize(towardViewer));
    // The two brightest lights: the programs light with no more (no loop per pixel).
    auto lights = DrawList::ActiveLights(2);
    program.Set("uLightCount", static_cast<int>(lights.size()));
    static const char* const kDirections[2] = {"uLightDirection[0]", "uLightDirection[1]"};
    static const char* const kColors[2] = {"uLightColor[0]", "uLightColor[1]"};
    for (std::size_t i = 0; i < 2; ++i) {
        if (i < lights.size()) {
            const Light& l = *lights[i];
            program.Set(kDirections[i], l.Direction());
            program.Set(kColors[i], Vec3(l.color.r, l.color.g, l.color.b) * l.intensity);
        } else {
            program.Set(kDirections[i], Vec3(0.0f, 0.0f, 1.0f));
            program.Set(kColors[i], Vec3(0.0f));
        }
    }
}

void GlRenderer::DrawScene(const DrawList& list, const Mat4& viewProjection) {
    currentViewProjection = viewProjection;
    lit.Set("uTexture", 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view flips z to keep the camera's +X on the right, which mirrors winding.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawGrouped(list.Opaque(), false);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawGrouped(list.Blended(), true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void GlRenderer::DrawOne(const DrawItem& item, float alpha) {
    const Mat4& model = item.model;
    const GpuMesh& gm = resources.Get(*item.mesh, frame);
    const Material& m = *item.material;
    Color c = m.GetColor();
    if (!DrawList::IsDrawnBlended(m)) c.a = 1.0f;
    c.a *= alpha;
    lit.Set("uModelViewProjection", currentViewProjection * model);
    lit.Set("uModel", model);
    lit.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
    lit.Set("uColor", c);
    lit.Set("uAnim", Vec4(item.phase, item.wobble, item.beat, item.beatOffset));
    lit.Set("uStyle", StyleOf(m));
    lit.Set("uStyleValue", StyleValueOf(m));
    lit.Set("uEmission", m.Get(Material::Param::Emission));
    GLuint tex = m.mainTexture ? resources.ColorOf(*m.mainTexture) : 0;
    lit.Set("uHasTexture", tex ? 1 : 0);
    // Unit 0 is bound even without a texture: a stale binding of the texture being drawn
    // into is a feedback loop that WebGL refuses to draw with.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(gm.vao);
    lit.Apply();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(
                       static_cast<std::uintptr_t>(item.range.firstIndex) * sizeof(std::uint32_t)));
    ++drawCalls;
    vertices += item.range.indexCount;
}

const std::vector<DrawItem>& GlRenderer::WithLevelOfDetail(const std::vector<DrawItem>& items) {
    if (!detail) return items;
    lodItems.assign(items.begin(), items.end());
    for (DrawItem& d : lodItems) detail->Apply(d);
    return lodItems;
}

void GlRenderer::DrawGrouped(const std::vector<DrawItem>& listed, bool blended) {
    // Parts that cover few pixels are drawn with a lighter mesh.
    const std::vector<DrawItem>& items = WithLevelOfDetail(listed);
    // Copies of one mesh range that look alike apart from colour and pose go in one
    // instanced call: a dish of units costs a call per kind of part, not per part.
    // Opaque items need no order (the depth test sorts them). Blended ones are drawn
    // group by group, each group where its farthest member stands in the back-to-front
    // list and its members back to front: unlike translucent parts that overlap on
    // screen may blend in another order than one by one, a small price for a picture
    // that no longer costs a call per unit.
    const auto keyOf = [blended](const DrawItem& d) {
        const Material& m = *d.material;
        return GroupKey{d.mesh,
                        static_cast<std::uint32_t>(d.range.firstIndex),
                        static_cast<std::uint32_t>(d.range.indexCount),
                        m.mainTexture.get(),
                        blended ? m.renderQueue : 0,
                        blended ? d.renderer->sortingOrder : 0,
                        StyleOf(m),
                        m.Get(Material::Param::Emission),
                        StyleValueOf(m)};
    };
    // Groups are numbered in the order their first items stand in the list, and each
    // group keeps the list's order of its items. A pass holds a few dozen kinds of item,
    // so the kinds are searched in place, the last one found first (neighbours in the
    // list are often alike).
    groupKeys.clear();
    groupRank.resize(items.size());
    std::size_t last = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const GroupKey key = keyOf(items[i]);
        std::size_t g = last;
        if (g >= groupKeys.size() || !(groupKeys[g] == key)) {
            g = 0;
            while (g < groupKeys.size() && !(groupKeys[g] == key)) ++g;
            if (g == groupKeys.size()) groupKeys.push_back(key);
        }
        last = g;
        groupRank[i] = static_cast<std::uint32_t>(g);
    }
    // Counting sort by group: stable, and linear in the items.
    groupStart.assign(groupKeys.size() + 1, 0);
    for (std::uint32_t g : groupRank) ++groupStart[g + 1];
    for (std::size_t g = 1; g < groupStart.size(); ++g) groupStart[g] += groupStart[g - 1];
    groupOrder.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        groupOrder[groupStart[groupRank[i]]++] = static_cast<std::uint32_t>(i);
    for (std::size_t i = 0; i < groupOrder.size();) {
        std::size_t end = i + 1;
        while (end < groupOrder.size() && groupRank[groupOrder[end]] == groupRank[groupOrder[i]])
            ++end;
        if (end - i < kInstancingFrom && !items[groupOrder[i]].mesh->impostor) {
            for (std::size_t k = i; k < end; ++k) DrawOne(items[groupOrder[k]]);
        } else {
            DrawInstanced(items, i, end, blended);
        }
        i = end;
    }
}

void GlRenderer::DrawInstanced(const std::vector<DrawItem>& items, std::size_t begin,
                               std::size_t end, bool blended) {
    const DrawItem& first = items[groupOrder[begin]];
    const Material& m = *first.material;
    const bool impostorGroup = first.mesh->impostor;
    // Filled in place: the buffer keeps its size between frames, so nothing is allocated.
    instanceData.resize((end - begin) * sizeof(InstanceData));
    std::uint8_t* out = instanceData.data();
    for (std::size_t k = begin; k < end; ++k, out += sizeof(InstanceData)) {
        const DrawItem& d = items[groupOrder[k]];
        InstanceData data{};
        const float* model = glm::value_ptr(d.model);
        std::copy(model, model + 16, data.model);
        // A card's normals come from the camera, not from its matrix.
        if (!impostorGroup) {
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
            const float* n = glm::value_ptr(normal);
            std::copy(n, n + 9, data.normal);
        }
        const Color c = d.material->GetColor();
        data.color[0] = c.r;
        data.color[1] = c.g;
        data.color[2] = c.b;
        data.color[3] = blended ? c.a : 1.0f;
        data.anim[0] = d.phase;
        data.anim[1] = d.wobble;
        data.anim[2] = d.beat;
        data.anim[3] = d.beatOffset;
        std::memcpy(out, &data, sizeof data);
    }
    GlProgramFamily& program = first.mesh->impostor ? impostor : litInstanced;
    program.Set("uViewProjection", currentViewProjection);
    program.Set("uTexture", 0);
    program.Set("uStyle", StyleOf(m));
    program.Set("uStyleValue", StyleValueOf(m));
    program.Set("uEmission", m.Get(Material::Param::Emission));
    GLuint tex = m.mainTexture ? resources.ColorOf(*m.mainTexture) : 0;
    program.Set("uHasTexture", tex ? 1 : 0);
    if (impostorGroup) program.Set("uFront", blended ? 1.0f : 0.0f);
    // A card is turned to the camera either way round; both of its sides are its front.
    if (first.mesh->impostor) glDisable(GL_CULL_FACE);
    // Unit 0 is bound even without a texture: a stale binding of the texture being drawn
    // into is a feedback loop that WebGL refuses to draw with.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    const GpuMesh& gm = resources.Get(*first.mesh, frame);
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // A fresh store each call: the driver need not wait for the previous draw's copy.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size()), instanceData.data(),
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const auto at = [](std::size_t offset) {
        return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
    };
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(kFirstInstanceAttribute + col, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, model) + col * 4 * sizeof(float)));
    for (GLuint col = 0; col < 3; ++col)
        glVertexAttribPointer(kFirstInstanceAttribute + 4 + col, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, normal) + col * 3 * sizeof(float)));
    glVertexAttribPointer(kFirstInstanceAttribute + 7, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, color)));
    glVertexAttribPointer(kFirstInstanceAttribute + 8, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, anim)));
    for (GLuint a = 0; a < kInstanceAttributes; ++a) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + a);
        glVertexAttribDivisor(kFirstInstanceAttribute + a, 1);
    }
    program.Apply();
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(first.range.indexCount), GL_UNSIGNED_INT,
        at(static_cast<std::size_t>(first.range.firstIndex) * sizeof(std::uint32_t)),
        static_cast<GLsizei>(end - begin));
    vertices += static_cast<std::size_t>(first.range.indexCount) * (end - begin);
    if (first.mesh->impostor) glEnable(GL_CULL_FACE);
    // The mesh's own draws read no instance data.
    for (GLuint a = 0; a < kInstanceAttributes; ++a)
        glDisableVertexAttribArray(kFirstInstanceAttribute + a);
    ++drawCalls;
}

void GlRenderer::DrawCanvas(const UiCanvasDraw& cd, const Target& target) {
    const Canvas& canvas = *cd.canvas.Get();
    const float scale = canvas.ScaleFactor();
    std::vector<const MeshRenderer*> models;
    for (const auto& [r, above] : canvasModels.Models())
        if (above == &canvas) models.push_back(r);
    const UiDrawItem* items = cd.items.data();
    const std::size_t count = cd.items.size();
    if (models.empty()) {
        ui.Draw(items, items + count, target.width, target.height, frame);
        return;
    }
    // Each model is drawn between the widgets before it and after it in the hierarchy,
    // so an overlay above a model covers it.
    ModelPlaces& places = modelPlaces[&canvas];
    if (places.models != models) {
        places.models = models;
        places.insertAt.assign(models.size(), count);
        // Each wanted object's place in the canvas's hierarchy (depth first, parents before
        // children): only the items' owners and the models are wanted, and the walk stops
        // once it has met them all, so a grid of a thousand cards is not indexed whole.
        constexpr std::size_t kUnseen = static_cast<std::size_t>(-1);
        placeOf.clear();
        for (std::size_t i = 0; i < count; ++i)
            if (const GameObject* owner = cd.items[i].owner.Get()) placeOf.emplace(owner, kUnseen);
        for (const MeshRenderer* r : models) placeOf.emplace(&r->GetGameObject(), kUnseen);
        std::size_t met = 0;
        std::size_t place = 0;
        placeWalk.assign(1, &canvas.GetTransform());
        while (!placeWalk.empty() && met < placeOf.size()) {
            const Transform* t = placeWalk.back();
            placeWalk.pop_back();
            if (auto w = placeOf.find(&t->GetGameObject()); w != placeOf.end()) {
                w->second = place;
                ++met;
            }
            ++place;
            const auto& children = t->Children();
            for (auto c = children.rbegin(); c != children.rend(); ++c) placeWalk.push_back(*c);
        }
        const auto placeIn = [&](const GameObject* go) {
            auto w = go ? placeOf.find(go) : placeOf.end();
            return w == placeOf.end() ? kUnseen : w->second;
        };
        std::vector<std::size_t> itemOrder(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = placeIn(cd.items[i].owner.Get());
            itemOrder[i] = at == kUnseen ? (i ? itemOrder[i - 1] : 0) : at;
        }
        for (std::size_t m = 0; m < models.size(); ++m) {
            const std::size_t at = placeIn(&models[m]->GetGameObject());
            if (at == kUnseen) continue;
            places.insertAt[m] = static_cast<std::size_t>(
                std::lower_bound(itemOrder.begin(), itemOrder.end(), at) - itemOrder.begin());
        }
    }
    const std::vector<std::size_t>& insertAt = places.insertAt;
    std::vector<std::size_t> byPlace(models.size());
    for (std::size_t i = 0; i < byPlace.size(); ++i) byPlace[i] = i;
    std::stable_sort(byPlace.begin(), byPlace.end(),
                     [&](std::size_t a, std::size_t b) { return insertAt[a] < insertAt[b]; });
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < byPlace.size();) {
        const std::size_t place = insertAt[byPlace[i]];
        canvasRenderers.clear();
        for (; i < byPlace.size() && insertAt[byPlace[i]] == place; ++i)
            canvasRenderers.push_back(models[byPlace[i]]);
        ui.Draw(items + drawn, items + place, target.width, target.height, frame);
        drawn = place;
        DrawCanvasModels(target, scale);
    }
    ui.Draw(items + drawn, items + count, target.width, target.height, frame);
}

void GlRenderer::DrawCanvasModels(const Target& target, float scale) {
    // Canvas units map to target pixels by the scale factor; the view looks along +Z
    // like a camera, so models face the player the same way in the UI and in the dish.
    if (canvasRenderers.empty()) return;
    const float w = static_cast<float>(target.width) / scale;
    const float h = static_cast<float>(target.height) / scale;
    const float depthRange = std::max(w, h) * 4.0f;
    const Mat4 view = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    const Mat4 viewProjection = glm::ortho(0.0f, w, 0.0f, h, -depthRange, depthRange) * view;
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    // The canvas view looks along +Z, like a camera, so the eye is towards -Z.
    SetLights(lit, Vec3(0.0f, 0.0f, -1.0f));
    currentViewProjection = viewProjection;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    struct CanvasItem {
        DrawItem item;
        bool blended;
        float alpha;  // product of the canvas groups above
        bool clipped;
        UiRect clip;  // screen pixels of the target
    };
    std::vector<CanvasItem> items;
    for (const MeshRenderer* r : canvasRenderers) {
        const Mesh* mesh = r->GetMesh();
        if (!mesh || mesh->indices.empty()) continue;
        // Place the model by its nearest UI ancestor's rectangle: that ancestor's pivot
        // in canvas units, then the model's pose relative to the ancestor.
        const Transform& t = r->GetTransform();
        const RectTransform* anchor = nullptr;
        for (const Transform* p = &t; p; p = p->Parent())
            if ((anchor = dynamic_cast<const RectTransform*>(p))) break;
        Mat4 model = t.LocalToWorld();
        if (anchor) {
            UiRect rect = anchor->CanvasRect();
            Vec2 pivot = rect.Min() + rect.Size() * anchor->Pivot();
            Mat4 anchorInCanvas = glm::translate(Mat4(1.0f), Vec3(pivot, anchor->Position().z)) *
                                  glm::mat4_cast(anchor->Rotation()) *
                                  glm::scale(Mat4(1.0f), anchor->LossyScale());
            model = anchorInCanvas * anchor->WorldToLocal() * model;
        }
        // Masks above the model clip it like the widgets beside it (rows of a scrolled
        // list must not draw their models outside the list).
        bool clipped = false;
        UiRect clip;
        for (const Transform* p = &t; p; p = p->Parent()) {
            const auto* maskRect = dynamic_cast<const RectTransform*>(p);
            if (!maskRect || !p->GetGameObject().GetComponent<RectMask2D>()) continue;
            UiRect m = maskRect->ScreenRect();
            if (!clipped) {
                clip = m;
                clipped = true;
            } else {
                float x0 = std::max(clip.x, m.x);
                float y0 = std::max(clip.y, m.y);
                float x1 = std::min(clip.x + clip.width, m.x + m.width);
                float y1 = std::min(clip.y + clip.height, m.y + m.height);
                clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
        }
        // Canvas groups fade models with the widgets around them.
        float alpha = 1.0f;
        for (const Transform* p = &t; p; p = p->Parent()) {
            const CanvasGroup* group = p->GetGameObject().GetComponent<CanvasGroup>();
            if (!group || !group->IsEnabled()) continue;
            alpha *= group->Alpha();
            if (group->IgnoreParentGroups()) break;
        }
        if (alpha <= 0.0f) continue;
        const auto& materials = r->Materials();
        for (std::size_t i = 0; i < materials.size(); ++i) {
            DrawItem item{r, mesh, materials[i].get(), mesh->GetSubMesh(i), model, 0.0f};
            // A model shown among the widgets beats as it does in the dish; its surface
            // stays smooth, as the widgets around it are.
            DrawList::SetMotion(item, false);
            bool blended = DrawList::IsDrawnBlended(*materials[i]) || alpha < 0.999f;
            items.push_back({item, blended, alpha, clipped, clip});
        }
    }
    // Depth starts afresh for these models, but only where they can draw: a library
    // draws a group of models per card, and clearing the whole target's depth for each
    // card was a good share of a software rasteriser's frame. A camera that keeps the
    // target's depth into the next frame (clears nothing) needs it all cleared.
    UiRect clear{0.0f, 0.0f, static_cast<float>(target.width), static_cast<float>(target.height)};
    if (!anyCameraKeepsDepth) {
        bool any = false;
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        for (const CanvasItem& c : items) {
            UiRect r = PixelBounds(*c.item.mesh, viewProjection * c.item.model, target.width, target.height);
            if (c.clipped) r = Intersect(r, c.clip);
            if (r.width <= 0.0f || r.height <= 0.0f) continue;
            x0 = any ? std::min(x0, r.x) : r.x;
            y0 = any ? std::min(y0, r.y) : r.y;
            x1 = any ? std::max(x1, r.x + r.width) : r.x + r.width;
            y1 = any ? std::max(y1, r.y + r.height) : r.y + r.height;
            any = true;
        }
        clear = any ? UiRect{x0, y0, x1 - x0, y1 - y0} : UiRect{0.0f, 0.0f, 0.0f, 0.0f};
    }
    if (clear.width > 0.0f && clear.height > 0.0f) {
        // Whole pixels, one more on each side for the rasteriser's rounding.
        const GLint cx = std::max(0, static_cast<GLint>(std::floor(clear.x)) - 1);
        const GLint cy = std::max(0, static_cast<GLint>(std::floor(clear.y)) - 1);
        const GLint cx1 = std::min(target.width, static_cast<GLint>(std::ceil(clear.x + clear.width)) + 1);
        const GLint cy1 =
            std::min(target.height, static_cast<GLint>(std::ceil(clear.y + clear.height)) + 1);
        glEnable(GL_SCISSOR_TEST);
        glScissor(cx, cy, std::max(0, cx1 - cx), std::max(0, cy1 - cy));
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    auto draw = [&](const CanvasItem& c) {
        if (c.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(c.clip.x)),
                      static_cast<GLint>(std::floor(c.clip.y)),
                      static_cast<GLsizei>(std::ceil(c.clip.width)),
                      static_cast<GLsizei>(std::ceil(c.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        DrawOne(c.item, c.alpha);
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const CanvasItem& c : items) {
        if (c.blended) continue;
        if (StyleOf(*c.item.material) == kShell) canvasWroteAlphaBelowOne = true;
        draw(c);
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const CanvasItem& c : items)
        if (c.blended) draw(c);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

GlRenderer::Target GlRenderer::SceneTarget(bool& scaled) {
    scaled = false;
    const auto pixels =
        static_cast<std::size_t>(screenWidth) * static_cast<std::size_t>(screenHeight);
    if (scenePixelBudget == 0 || pixels <= scenePixelBudget) return ScreenTarget();
    // The same shape at the largest size within the budget.
    const double shrink =
        std::sqrt(static_cast<double>(scenePixelBudget) / static_cast<double>(pixels));
    const int width = std::max(1, static_cast<int>(std::floor(screenWidth * shrink)));
    const int height = std::max(1, static_cast<int>(std::floor(screenHeight * shrink)));
    GpuTarget& t = resources.Scratch(kSceneScratchKey, width, height, frame);
    scaled = true;
    return {t.fbo, t.width, t.height};
}

void GlRenderer::CopyToScreen(GLuint source) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    post.Use();
    post.Set("uTexture", 0);
    post.Set("uEffect", 0);
    post.Set("uStrength", 0.0f);
    post.Set("uColor", Color(1.0f, 1.0f, 1.0f, 1.0f));
    post.Set("uAspect",
             static_cast<float>(screenWidth) / static_cast<float>(std::max(screenHeight, 1)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::PostEffect(const Material& material, GLuint source, const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    post.Use();
    post.Set("uTexture", 0);
    post.Set("uEffect", material.GetShader() == Material::Shader::FishEye ? 1 : 0);
    post.Set("uStrength", material.Get(Material::Param::Strength, 0.35f));
    post.Set("uColor", material.GetColor());
    post.Set("uAspect",
             static_cast<float>(target.width) / static_cast<float>(std::max(target.height, 1)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

void GlRenderer::TrimUnused() {
    // Keeps what the last frame drew, so the next frame does not rebuild its text.
    resources.Trim(frame, 1);
    ui.Trim(frame, 1);
}

std::vector<std::uint8_t> GlRenderer::ReadScreen(int& width, int& height) const {
    width = screenWidth;
    height = screenHeight;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; images are stored top-down.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<long>(y * row),
                         pixels.begin() + static_cast<long>((y + 1) * row),
                         pixels.begin() + static_cast<long>((height - 1 - y) * row));
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

}  // namespace petri::engine::backend
