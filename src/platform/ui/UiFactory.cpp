/*
 * Builds ready-made interface objects by creating a scene object, adding its components and
 * filling in their fields. MakeImage and MakeText start from MakeRect and put their component on
 * the same object; MakeButton starts from MakeImage and hangs a stretched label below it. The
 * returned references point at components of the created objects, so they are to be used only
 * while those objects live.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace rk::ui {

Canvas& MakeCanvas(Scene& scene, std::string name, Vec2 referenceResolution, int sortOrder) {
    SceneObject& o = scene.CreateObject(std::move(name));
    Canvas& c = o.AddComponent<Canvas>();
    c.referenceResolution = referenceResolution;
    c.sortOrder = sortOrder;
    return c;
}

RectTransform& MakeRect(Scene& scene, std::string name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    RectTransform& r = o.AddComponent<RectTransform>();
    r.Pin(anchor, position, size);
    return r;
}

RectTransform& MakeStretched(Scene& scene, std::string name, SceneObject* parent, float margin) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    RectTransform& r = o.AddComponent<RectTransform>();
    r.Stretch();
    // The delta is relative to the parent's size once stretched and takes the margin off both
    // sides: margin 4 makes it -8, so a 200 by 60 parent gives 192 by 52.
    r.sizeDelta = {-2 * margin, -2 * margin};
    return r;
}

Image& MakeImage(Scene& scene, std::string name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size, Rgba color,
                 const Sprite* sprite) {
    RectTransform& r = MakeRect(scene, std::move(name), parent, anchor, position, size);
    Image& image = r.Owner().AddComponent<Image>();
    image.color = color;
    image.sprite = sprite;
    // Only the first border value is looked at; when it is zero, or there is no sprite, the image
    // keeps its default type.
    if (sprite && sprite->Border()[0] > 0) image.imageType = ImageType::Sliced;
    return image;
}

Text& MakeText(Scene& scene, std::string name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size, std::string_view text,
               float fontSize, Rgba color) {
    RectTransform& r = MakeRect(scene, std::move(name), parent, anchor, position, size);
    Text& t = r.Owner().AddComponent<Text>();
    // The characters are copied, so the caller's buffer need not outlive the call.
    t.text = std::string(text);
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

Button& MakeButton(Scene& scene, std::string name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size, std::string_view label,
                   float fontSize, Rgba background, Rgba textColor) {
    Image& image = MakeImage(scene, std::move(name), parent, anchor, position, size, background, Sprite::Builtin("RoundedRect"));
    SceneObject& o = image.Owner();
    Button& button = o.AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(&image);
    RectTransform& labelRect = MakeStretched(scene, "Label", &o, 4);
    Text& t = labelRect.Owner().AddComponent<Text>();
    t.text = std::string(label);
    t.fontSize = fontSize;
    t.color = textColor;
    t.alignment = TextAlignment::MiddleCenter;
    // The label lies over the image, so it must not catch the pointer; presses pass to the
    // button's own graphic behind it.
    t.raycastTarget = false;
    return button;
}

} // namespace rk::ui
