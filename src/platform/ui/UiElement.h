#pragma once

#include "platform/core/Component.h"

#include <cstdint>

namespace rk::ui {

/// What an interface component is to the layout pass, which meets every component under a
/// canvas once per frame and must tell them apart without a search.
enum class UiKind : std::uint8_t { Rect = 0, Canvas = 1, Group = 2, Graphic = 3, Selectable = 4, Other = 5 };

/// Base of the interface components: a component the layout pass recognises by kind.
class UiElement : public Component {
public:
    /// What the layout pass treats it as.
    UiKind Kind() const { return kind_; }

protected:
    explicit UiElement(UiKind kind) : kind_(kind) {}

private:
    UiKind kind_;
};

} // namespace rk::ui
