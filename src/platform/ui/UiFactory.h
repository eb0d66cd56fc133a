#pragma once

#include "platform/core/Math.h"

#include <string>
#include <string_view>

namespace rk {
class Scene;
class SceneObject;
} // namespace rk

namespace rk::ui {

class Button;
class Canvas;
class Image;
class RectTransform;
class Sprite;
class Text;

/// Builders of common interface objects in code (dialogs, lists, tests), each an active
/// object with a RectTransform under `parent` (nullptr: the scene root).
/// A root canvas object with the given scaling reference and sort order.
Canvas& MakeCanvas(Scene& scene, std::string name, Vec2 referenceResolution = {1920, 1080}, int sortOrder = 0);
/// An empty object with a RectTransform pinned at `anchor` (fractions of the parent, pivot
/// the same point), offset by `position` and sized `size` in canvas units.
RectTransform& MakeRect(Scene& scene, std::string name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size);
/// An object whose rectangle fills its parent's, inset by `margin` units on every side.
RectTransform& MakeStretched(Scene& scene, std::string name, SceneObject* parent, float margin = 0);
/// An image of `sprite` (nullptr: a plain rectangle) in `color`.
Image& MakeImage(Scene& scene, std::string name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size, Rgba color,
                 const Sprite* sprite = nullptr);
/// A text filling its own rectangle.
Text& MakeText(Scene& scene, std::string name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size, std::string_view text,
               float fontSize, Rgba color);
/// A button: a rounded image (its target graphic) with a centred label child named "Label".
Button& MakeButton(Scene& scene, std::string name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size, std::string_view label,
                   float fontSize = 28, Rgba background = {0.18f, 0.36f, 0.72f, 1}, Rgba textColor = {1, 1, 1, 1});

} // namespace rk::ui
