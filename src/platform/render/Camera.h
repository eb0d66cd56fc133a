#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <glm/mat4x4.hpp>

namespace rk {

template <class T>
class TypeBuilder;

/// A ray from the camera into the scene: a point on the near plane and a unit direction.
struct ScreenRay {
    Vec3 origin{0, 0, 0}; ///< on the camera's near plane, world space
    Vec3 direction{0, 0, 1}; ///< unit length, world space
};

/// A perspective view of the scene from its object: it looks along the object's forward axis
/// (+z), with the object's up (+y) up on the screen and its right (+x) to the right. Works the
/// same with or without a window: without one its viewport keeps the size last set
/// (1280 × 720 at start), so headless runs compute the same directions, rays and screen points.
///
/// View space is x right, y up, z forward, as the world's axes are named (kRight, kUp,
/// kForward), which makes it left-handed: the view matrix maps the camera's forward to +z and
/// the projection maps depth near..far to -1..1 without a mirror. Drawn through these
/// matrices, a triangle whose corners run clockwise as the camera sees them faces the camera.
class Camera : public Component {
public:
    float fieldOfView = 60; ///< vertical field of view, degrees (used within 0.001..179)
    float nearClipPlane = 0.3f; ///< distance of the near plane, world units (at least 0.0001)
    float farClipPlane = 1000; ///< distance of the far plane, world units (beyond the near one)
    float aspect = 0; ///< width / height of the image; 0 follows the viewport

    /// The direction the camera looks in, unit length, world space.
    Vec3 Forward() const;
    /// The camera's right on the screen, unit length; tilts with the camera's roll.
    Vec3 Right() const;
    /// The camera's up on the screen, unit length.
    Vec3 Up() const;
    /// The eye point: the object's world position.
    Vec3 Position() const;

    /// The size in pixels of the image the camera draws into; the renderer sets it to the
    /// window's drawable size every frame.
    Vec2 ViewportSize() const { return viewportSize_; }
    void SetViewportSize(Vec2 pixels);
    /// The aspect ratio in use: `aspect` when set, otherwise the viewport's width / height.
    float Aspect() const;

    /// World to view space (see the class comment).
    glm::mat4 ViewMatrix() const;
    /// View space to clip space, OpenGL's depth range.
    glm::mat4 ProjectionMatrix() const;

    /// The ray through a screen point in pixels (origin top left, y down, as the pointer's
    /// position), starting on the near plane.
    ScreenRay ScreenPointToRay(Vec2 screenPoint) const;
    /// The screen point in pixels of a world point (x, y as for the pointer) and, in z, its
    /// depth along Forward() in world units; z ≤ 0 means behind the camera, where x and y mean
    /// nothing.
    Vec3 WorldToScreenPoint(Vec3 world) const;

    static void Describe(TypeBuilder<Camera>& t);

private:
    float TanHalfFov() const;

    Vec2 viewportSize_{1280, 720};
};

} // namespace rk
