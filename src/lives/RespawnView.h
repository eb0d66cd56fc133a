#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <vector>

namespace rk {

class Heards;
template <class T>
class TypeBuilder;
namespace ui {
class Image;
}

/// The full-screen flash of a death: every fall into a dead zone that sends the ball back to
/// its start costs one heart, shows the hearts bar and flashes this object's image (fade in
/// to `alpha`, hold `delay`, fade out, then hide the bar a quarter second later). Deaths after
/// the level is won cost nothing.
class RespawnView : public Component {
public:
    float duration = 0.5f; ///< seconds of each fade
    float delay = 0.25f; ///< seconds the overlay holds its peak
    float alpha = 0.5f; ///< peak alpha of the overlay
    Ref<Heards> heards; ///< authored: the hearts bar; without it deaths cost nothing here

    /// Takes the overlay image on its own object.
    void OnCreate() override;
    /// Listens to every dead zone active now: the same zones that send the ball back.
    void OnStart() override;

    static void Describe(TypeBuilder<RespawnView>& t);

private:
    void OnDeath();

    Ref<ui::Image> image_;
    std::vector<Subscription> deadZones_;
};

} // namespace rk
