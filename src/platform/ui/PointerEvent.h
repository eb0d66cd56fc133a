#pragma once

#include "platform/core/Math.h"

namespace rk::ui {

/// One pointer's event: which pointer (0 the mouse or first touch), where it is in window
/// pixels, where it went down, and how far it moved since its last event.
struct PointerEvent {
    int pointerId = 0; ///< 0 the mouse or first finger, 1 and up further fingers
    Vec2 position{0, 0}; ///< where the pointer is, window pixels
    Vec2 pressPosition{0, 0}; ///< where it went down
    Vec2 delta{0, 0}; ///< motion since its previous event
};

/// A component that reacts to pointers. The event system finds the topmost graphic that
/// catches the pointer and sends the events to the first active, enabled handler on its
/// object or above it. Click follows Up when the pointer is released over the handler that
/// took the Down; Drag follows every move while pressed, to that same handler.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    /// The pointer came over it (or over a graphic below it that passes events up).
    virtual void OnPointerEnter(const PointerEvent& e) { (void)e; }
    /// The pointer left it.
    virtual void OnPointerExit(const PointerEvent& e) { (void)e; }
    /// The pointer went down over it.
    virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
    /// The pointer that went down over it came up (wherever it is now).
    virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
    /// After OnPointerUp, when the pointer came up over it too.
    virtual void OnPointerClick(const PointerEvent& e) { (void)e; }
    /// The pointer that went down over it moved.
    virtual void OnDrag(const PointerEvent& e) { (void)e; }
};

} // namespace rk::ui
