/*
 * Turns a camera's pose and lens settings into matrices, and uses them to convert between world
 * and screen points and to test visibility. Screen conversions and the sphere test work from the
 * simulated ViewMatrix; only DrawnViewMatrix adds the anchor's drawn motion. Cameras enter a
 * shared registry when enabled and leave it when disabled, and Main and All read from that
 * registry.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Device.h"
#include "engine/core/DrawnPoses.h"
#include "engine/core/Transform.h"
#include "engine/render/Registry.h"
#include "engine/render/RenderTexture.h"

namespace petri::engine {

using Cameras = detail::ComponentRegistry<Camera>;

int Camera::PixelWidth() const {
    return targetTexture ? targetTexture->Width() : Device::ScreenWidth();
}

int Camera::PixelHeight() const {
    return targetTexture ? targetTexture->Height() : Device::ScreenHeight();
}

float Camera::Aspect() const {
    int h = PixelHeight();
    return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Rigid camera pose (scale ignored), inverted; then z flipped so that the camera's
    // forward (+Z) becomes GL's viewing direction (-Z) while +X stays to the right.
    Mat4 pose = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    return flip * glm::inverse(pose);
}

void Camera::SetDrawnAnchor(Transform* anchor) { drawnAnchor = anchor; }

Transform* Camera::DrawnAnchor() const { return drawnAnchor.Get(); }

Mat4 Camera::DrawnViewMatrix(const DrawnPoses* poses) const {
    const Transform* anchor = poses ? drawnAnchor.Get() : nullptr;
    if (!anchor) return ViewMatrix();
    // Moving the world by -shift equals moving the camera by +shift. An anchor simulated at x = 10
    // but drawn at 9.6 gives a shift of -0.4, so its drawn point lands back at 10 before
    // ViewMatrix applies.
    const Vec3 shift = poses->Position(*anchor) - anchor->Position();
    return ViewMatrix() * glm::translate(Mat4(1.0f), -shift);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (aspect <= 0.0f) aspect = 1.0f;
    // Unusable clip distances are replaced so that the depth range never has zero or negative
    // length: near 0 becomes 0.01, and a far plane not beyond near becomes near + 1.
    float n = nearClip > 0.0f ? nearClip : 0.01f;
    float f = farClip > n ? farClip : n + 1.0f;
    if (projection == Projection::Orthographic) {
        float h = orthographicSize;
        float w = h * aspect;
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, n, f);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec4 eye = ViewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = ProjectionMatrix() * eye;
    float distance = -eye.z;
    // In perspective clip.w equals the distance, so a point in the camera's own plane would divide
    // by zero; it reports pixel (0, 0) instead.
    if (std::abs(clip.w) < 1e-12f) return {0.0f, 0.0f, distance};
    Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(PixelWidth()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(PixelHeight()), distance};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    float nx = screen.x / static_cast<float>(std::max(PixelWidth(), 1)) * 2.0f - 1.0f;
    float ny = screen.y / static_cast<float>(std::max(PixelHeight(), 1)) * 2.0f - 1.0f;
    Vec3 eye;
    if (projection == Projection::Orthographic) {
        eye = Vec3(nx * orthographicSize * Aspect(), ny * orthographicSize, -screen.z);
    } else {
        float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        // At distance z the view's half height is tanHalf * z, so the offset from the centre grows
        // with distance; in orthographic it stays fixed.
        eye = Vec3(nx * tanHalf * Aspect() * screen.z, ny * tanHalf * screen.z, -screen.z);
    }
    return Vec3(glm::inverse(ViewMatrix()) * Vec4(eye, 1.0f));
}

ViewRay Camera::ScreenPointToRay(const Vec2& screen) const {
    Vec3 nearPoint = ScreenToWorldPoint(Vec3(screen, nearClip));
    // Two depths under the same pixel give the direction for either projection: rays fan out in
    // perspective and run parallel in orthographic.
    Vec3 farPoint = ScreenToWorldPoint(Vec3(screen, nearClip + 1.0f));
    return {nearPoint, SafeNormalize(farPoint - nearPoint)};
}

bool Camera::DrawsLayer(int layer) const {
    // Shifting a 32-bit mask by a negative count or by 32 or more is undefined.
    if (layer < 0 || layer > 31) return false;
    return (cullingMask >> layer) & 1u;
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras::Items())
        if (!c->targetTexture && (!best || c->depth < best->depth)) best = c;
    if (best) return best;
    return Cameras::Items().empty() ? nullptr : Cameras::Items().front();
}

bool Camera::SeesSphere(const Vec3& centre, float radius) const {
    // The six planes of the view volume from projection × view, pointing inwards.
    const Mat4 t = glm::transpose(ViewProjection());
    // After the transpose, t[i] is row i of the matrix, and each sum or difference with row 3 is
    // one clip bound, such as -w <= x.
    const Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                            t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (const Vec4& p : planes) {
        const float len = glm::length(Vec3(p));
        // The planes are not normalised, so the radius is scaled by the normal's length to compare
        // in the same units.
        if (len > 0.0f && glm::dot(Vec3(p), centre) + p.w < -radius * len) return false;
    }
    return true;
}

const std::vector<Camera*>& Camera::All() { return Cameras::Items(); }

void Camera::OnEnable() { Cameras::Add(this); }

void Camera::OnDisable() { Cameras::Remove(this); }

}  // namespace petri::engine
