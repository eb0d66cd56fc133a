/*
 * Chooses at creation between the tutorial and the normal market, by whether the visit key exists.
 */
#include "economy/TraningMarketCanvas.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Canvas.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

namespace rk {

void TraningMarketCanvas::Describe(TypeBuilder<TraningMarketCanvas>& t) {
    t.Field("market", &TraningMarketCanvas::market).Field("load", &TraningMarketCanvas::load);
}

void TraningMarketCanvas::OnCreate() {
    const SaveSystem save = SaveSystem::Of(*this);
    // Only the key's presence counts, not its value.
    if (save.HasKey(SaveKeys::kMarketTraning)) {
        Owner().SetActive(false);
        return;
    }
    if (ui::Canvas* canvas = market.Get()) canvas->Owner().SetActive(false);
    if (ui::Canvas* canvas = load.Get()) canvas->Owner().SetActive(false);
    // Saved as soon as the tutorial is shown, so leaving before dismissing it still counts as a
    // visit.
    save.SaveInt(SaveKeys::kMarketTraning, 1);
}

} // namespace rk
