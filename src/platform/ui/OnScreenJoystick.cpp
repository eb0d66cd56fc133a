/*
 * Turns one pointer's position into a direction and a knob offset. A press claims the stick by
 * storing its id in pointer_ (-1 when free), and drags and releases with another id are ignored.
 * Follow computes both outputs, and Release clears them together with the claim.
 */
#include "platform/ui/OnScreenJoystick.h"

#include "platform/data/TypeDescription.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace rk::ui {

void OnScreenJoystick::Follow(Vec2 position) {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const UiRect r = own->ScreenRect();
    const float radius = std::min(r.width, r.height) * 0.5f * handleRange;
    if (radius <= 0) return;
    // In units of the radius: with radius 50, a pointer 100 to the right gives 2, which is cut
    // back to 1.
    Vec2 offset = (position - r.Center()) / radius;
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    if (length > 1) offset /= length;
    const bool dead = length < deadZone;
    // The dead zone silences the reading while the knob still follows. Screen y runs down, hence
    // the sign change.
    direction_ = dead ? Vec2{0, 0} : Vec2{offset.x, -offset.y};
    if (RectTransform* knob = handle.Get()) {
        // The knob's offset in canvas units: pixels over the canvas scale of the last layout.
        const float scale = own->Size().x > 0 ? r.width / own->Size().x : 1;
        knob->anchoredPosition = offset * radius / scale;
    }
}

void OnScreenJoystick::Release() {
    pointer_ = -1;
    direction_ = {0, 0};
    if (RectTransform* knob = handle.Get()) knob->anchoredPosition = {0, 0};
}

void OnScreenJoystick::OnPointerDown(const PointerEvent& e) {
    if (pointer_ >= 0) return;
    pointer_ = e.pointerId;
    Follow(e.position);
}

void OnScreenJoystick::OnDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) Follow(e.position);
}

void OnScreenJoystick::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointer_) Release();
}

// Also frees pointer_, so the stick can be pressed again after being disabled in mid-drag.
void OnScreenJoystick::OnDisable() { Release(); }

void OnScreenJoystick::Describe(TypeBuilder<OnScreenJoystick>& t) {
    t.Field("handleRange", &OnScreenJoystick::handleRange)
        .Field("deadZone", &OnScreenJoystick::deadZone)
        .Field("handle", &OnScreenJoystick::handle);
}

} // namespace rk::ui
