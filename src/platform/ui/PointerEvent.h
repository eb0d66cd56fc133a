#pragma once

#include "platform/core/Math.h"

namespace rk::ui {

/// One pointer's event: which pointer (0 the mouse or first touch), where it is in window
/// pixels, where it went down, and how far it moved since its last event.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 delta{0, 0};
};

/// A component that reacts to pointers. The event system finds the topmost graphic that
/// catches the pointer and sends the events to the first active, enabled handler on its
/// object or above it. Click follows Up when the pointer is released over the handler that
/// took the Down; Drag follows every move while pressed, to that same handler.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& e) { (void)e; }
    virtual void OnPointerExit(const PointerEvent& e) { (void)e; }
    virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
    virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
    virtual void OnPointerClick(const PointerEvent& e) { (void)e; }
    virtual void OnDrag(const PointerEvent& e) { (void)e; }
};

} // namespace rk::ui
