#pragma once

#include "platform/core/Component.h"

namespace rk {

template <class T>
class TypeBuilder;
namespace ui {
class Canvas;
}

/// The market's first-visit tutorial: on the very first visit it is shown in place of the
/// market and loading canvases (how it is dismissed is scene data); on every later visit it
/// hides itself at once. The visit is remembered by the presence of "MarketTraning".
class TraningMarketCanvas : public Component {
public:
    Ref<ui::Canvas> market; ///< authored: the market screen
    Ref<ui::Canvas> load; ///< authored: the scene's loading canvas

    void OnCreate() override;

    static void Describe(TypeBuilder<TraningMarketCanvas>& t);
};

} // namespace rk
