/*
 * Builds a camera's view and projection matrices from its owner's pose and its lens fields, and
 * converts between viewport pixels and world space. The pixel conversions don't use the projection
 * matrix: they redo its perspective with TanHalfFov and Aspect, so a change to the lens maths must
 * be made in both places. The viewport size feeds the pixel scaling and, when no positive aspect
 * is set, the aspect ratio too.
 */
#include "platform/render/Camera.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescription.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace rk {

namespace {
constexpr float kMinNear = 0.0001f;
constexpr float kMinDepthRange = 0.001f;
constexpr float kMinFov = 0.001f;
constexpr float kMaxFov = 179.0f;
} // namespace

Vec3 Camera::Forward() const { return Owner().Forward(); }
Vec3 Camera::Right() const { return Owner().Right(); }
Vec3 Camera::Up() const { return Owner().Up(); }
Vec3 Camera::Position() const { return Owner().Position(); }

void Camera::SetViewportSize(Vec2 pixels) {
    // A size under one pixel either way keeps the previous one, as both dimensions are used as
    // divisors.
    if (pixels.x >= 1 && pixels.y >= 1) viewportSize_ = pixels;
}

float Camera::Aspect() const { return aspect > 0 ? aspect : viewportSize_.x / viewportSize_.y; }

float Camera::TanHalfFov() const { return std::tan(glm::radians(std::clamp(fieldOfView, kMinFov, kMaxFov)) * 0.5f); }

glm::mat4 Camera::ViewMatrix() const {
    // Unit length keeps the axes orthonormal, so the transposed rotation below is its inverse.
    const Quat rotation = glm::normalize(Owner().Rotation());
    const Vec3 r = rotation * kRight;
    const Vec3 u = rotation * kUp;
    const Vec3 f = rotation * kForward;
    const Vec3 p = Owner().Position();
    glm::mat4 view(1.0f);
    // Rows of the rotation part are the camera's axes; column 3 moves the eye to the origin.
    view[0][0] = r.x;
    view[1][0] = r.y;
    view[2][0] = r.z;
    view[0][1] = u.x;
    view[1][1] = u.y;
    view[2][1] = u.z;
    view[0][2] = f.x;
    view[1][2] = f.y;
    view[2][2] = f.z;
    view[3][0] = -glm::dot(r, p);
    view[3][1] = -glm::dot(u, p);
    view[3][2] = -glm::dot(f, p);
    return view;
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float nearPlane = std::max(nearClipPlane, kMinNear);
    // Keeps the depth range above zero: near 0.3 with far 0.1 gives far 0.301.
    const float farPlane = std::max(farClipPlane, nearPlane + kMinDepthRange);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, kMinFov, kMaxFov)), Aspect(), nearPlane, farPlane);
}

ScreenRay Camera::ScreenPointToRay(Vec2 screenPoint) const {
    const float ndcX = 2.0f * screenPoint.x / viewportSize_.x - 1.0f;
    // Pixel y grows downwards: at height 600, y 0 gives 1 and y 600 gives -1.
    const float ndcY = 1.0f - 2.0f * screenPoint.y / viewportSize_.y;
    const float t = TanHalfFov();
    const Vec3 local{ndcX * t * Aspect(), ndcY * t, 1.0f}; // on the plane at depth 1
    const Quat rotation = glm::normalize(Owner().Rotation());
    ScreenRay ray;
    // `local` has depth 1, so scaling it before normalising starts the ray exactly on the near
    // plane.
    ray.origin = Owner().Position() + rotation * (local * std::max(nearClipPlane, kMinNear));
    ray.direction = glm::normalize(rotation * local);
    return ray;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const glm::vec4 v = ViewMatrix() * glm::vec4(world, 1.0f);
    const float depth = v.z;
    // Avoids dividing by zero while keeping the sign; points behind the camera come out mirrored,
    // with negative z.
    const float safe = std::abs(depth) < 1e-6f ? std::copysign(1e-6f, depth) : depth;
    const float t = TanHalfFov();
    const float ndcX = v.x / (safe * t * Aspect());
    const float ndcY = v.y / (safe * t);
    return {(ndcX + 1.0f) * 0.5f * viewportSize_.x, (1.0f - ndcY) * 0.5f * viewportSize_.y, depth};
}

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("aspect", &Camera::aspect);
}

} // namespace rk
