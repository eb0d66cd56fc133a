/*
 * Lends one shared on-screen button to whichever pad the player is on. Entering the trigger adds
 * this pad's listener, leaving removes it, and a click in between is passed on to the pad's own
 * event.
 */
#include "level_flow/LoadLevelMobileButton.h"

#include "platform/data/TypeDescription.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace rk {

namespace {
bool IsPlayer(const Collider& collider) { return collider.Owner().CompareTag("Player"); }
} // namespace

void LoadLevelMobileButton::Describe(TypeBuilder<LoadLevelMobileButton>& t) {
    // The trigger handlers are described by name so that scene data can bind them.
    t.Field("loadLevelMobile", &LoadLevelMobileButton::loadLevelMobile)
        .Field("onButtonClicked", &LoadLevelMobileButton::onButtonClicked)
        .Method("OnTriggerEntered", &LoadLevelMobileButton::OnTriggerEntered)
        .Method("OnTriggerExited", &LoadLevelMobileButton::OnTriggerExited);
}

void LoadLevelMobileButton::OnTriggerEntered(Collider& collider) {
    if (!IsPlayer(collider)) return;
    if (ui::Button* button = loadLevelMobile.Get()) button->onClick.AddListener(this, &LoadLevelMobileButton::Clicked);
}

void LoadLevelMobileButton::OnTriggerExited(Collider& collider) {
    if (!IsPlayer(collider)) return;
    // Names the same object and method as the entry did, so other pads' listeners stay on the
    // button.
    if (ui::Button* button = loadLevelMobile.Get()) button->onClick.RemoveListener(this, &LoadLevelMobileButton::Clicked);
}

void LoadLevelMobileButton::Clicked() { onButtonClicked.Invoke(); }

} // namespace rk
