/*
 * Builds four setting rows and turns clicks on their buttons into changed settings. A click works
 * out the next value from the one in force and hands it to the matching setter, which applies or
 * saves it and then calls Refresh to rewrite all four rows. The rows keep no copy of the values:
 * scale and palette are read back from the UiSystem, the camera switches from the store.
 */
#include "settings_ui/AccessibilityPage.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

#include <cmath>
#include <string>

namespace rk {

namespace {
std::string OnOff(bool on) { return on ? "On" : "Off"; }
} // namespace

void AccessibilityPage::Describe(TypeBuilder<AccessibilityPage>& t) {
    t.Field("fontSize", &AccessibilityPage::fontSize)
        .Method("SetInterfaceScale", &AccessibilityPage::SetInterfaceScale)
        .Method("NextInterfaceScale", &AccessibilityPage::NextInterfaceScale)
        .Method("SetColourSafe", &AccessibilityPage::SetColourSafe)
        .Method("SetCameraShake", &AccessibilityPage::SetCameraShake)
        .Method("SetCameraRoll", &AccessibilityPage::SetCameraRoll);
}

const std::vector<float>& AccessibilityPage::Scales() {
    static const std::vector<float> scales = {1, 1.25f, 1.5f, 1.75f, 2};
    return scales;
}

// The rows come first because the subscriptions go through their buttons, and Refresh comes last
// because it writes into the rows. The click handlers capture this, so they must not run once the
// page is gone; their subscriptions are held in clicks_.
void AccessibilityPage::OnCreate() {
    Scene& scene = GetScene();
    scale_ = MakeSettingsRow(scene, Owner(), "InterfaceScale", 0, "Interface scale", fontSize);
    palette_ = MakeSettingsRow(scene, Owner(), "ColourSafe", 1, "Colour-safe palette", fontSize);
    shake_ = MakeSettingsRow(scene, Owner(), "CameraShake", 2, "Camera shake", fontSize);
    roll_ = MakeSettingsRow(scene, Owner(), "CameraRoll", 3, "Camera roll", fontSize);
    const auto save = [this] { return SaveSystem::Of(*this); };
    clicks_.push_back(scale_.button->SubscribeClick([this] { NextInterfaceScale(); }));
    clicks_.push_back(palette_.button->SubscribeClick([this] {
        const ui::UiSystem* ui = ui::UiSystem::Of(GetScene());
        SetColourSafe(!(ui && ui->ColourSafe()));
    }));
    // The stored flag means "off", so its present value is already the wanted new "on" state: with
    // 1 stored, the shake is off and the click passes true, which saves 0.
    clicks_.push_back(shake_.button->SubscribeClick([this, save] { SetCameraShake(save().LoadBool(SaveKeys::kCameraShakeOff)); }));
    clicks_.push_back(roll_.button->SubscribeClick([this, save] { SetCameraRoll(save().LoadBool(SaveKeys::kCameraRollOff)); }));
    Refresh();
}

void AccessibilityPage::SetInterfaceScale(float scale) {
    ui::UiSystem* ui = ui::UiSystem::Of(GetScene());
    if (!ui) return;
    ui->SetInterfaceScale(scale);
    // The scale is read back from the UiSystem so that the value saved is the one it accepted, not
    // the one requested. Without a UiSystem nothing is saved.
    SaveSystem::Of(*this).SaveFloat(SaveKeys::kInterfaceScale, ui->InterfaceScale());
    Refresh();
}

void AccessibilityPage::NextInterfaceScale() {
    const ui::UiSystem* ui = ui::UiSystem::Of(GetScene());
    const float now = ui ? ui->InterfaceScale() : 1;
    float next = Scales().front();
    // The margin of 0.01 keeps a scale that is a rounding error below a step from selecting that
    // same step again. From 1.25 the next is 1.5, from an in-between 1.1 it is 1.25, and at 2 no
    // step is larger, so the first one, 1, stands.
    for (float s : Scales())
        if (s > now + 0.01f) {
            next = s;
            break;
        }
    SetInterfaceScale(next);
}

void AccessibilityPage::SetColourSafe(bool on) {
    // Unlike the scale, the choice is saved even when there is no UiSystem to apply it to.
    if (ui::UiSystem* ui = ui::UiSystem::Of(GetScene())) ui->SetColourSafe(on);
    SaveSystem::Of(*this).SaveBool(SaveKeys::kColourSafePalette, on);
    Refresh();
}

void AccessibilityPage::SetCameraShake(bool on) {
    SaveSystem::Of(*this).SaveBool(SaveKeys::kCameraShakeOff, !on);
    Refresh();
}

void AccessibilityPage::SetCameraRoll(bool on) {
    SaveSystem::Of(*this).SaveBool(SaveKeys::kCameraRollOff, !on);
    Refresh();
}

void AccessibilityPage::Refresh() {
    const ui::UiSystem* ui = ui::UiSystem::Of(GetScene());
    const SaveSystem save = SaveSystem::Of(*this);
    // Rounding before the cast keeps a scale slightly below a whole percent from showing one too
    // low; without a UiSystem the row shows 100 %.
    scale_.Show(std::to_string(static_cast<int>(std::lround((ui ? ui->InterfaceScale() : 1) * 100))) + " %");
    palette_.Show(OnOff(ui && ui->ColourSafe()));
    shake_.Show(OnOff(!save.LoadBool(SaveKeys::kCameraShakeOff)));
    roll_.Show(OnOff(!save.LoadBool(SaveKeys::kCameraRollOff)));
}

} // namespace rk
