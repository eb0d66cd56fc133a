/*
 * Switches between three settings pages that share a canvas and a button row. The page operations
 * differ only in the alphas they give Show, which enables the canvas and sets all four windows.
 * Hide sets the windows to 0 and leaves the canvas switch-off to a tween sequence.
 */
#include "settings_ui/SettingsPanel.h"

#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"

namespace rk {

void SettingsPanel::Describe(TypeBuilder<SettingsPanel>& t) {
    t.Field("buttons", &SettingsPanel::buttons)
        .Field("graphics", &SettingsPanel::graphics)
        .Field("audio", &SettingsPanel::audio)
        .Field("game", &SettingsPanel::game)
        .Field("duration", &SettingsPanel::duration)
        .Method("SetGraphics", &SettingsPanel::SetGraphics)
        .Method("SetAudio", &SettingsPanel::SetAudio)
        .Method("SetGame", &SettingsPanel::SetGame)
        .Method("Hide", &SettingsPanel::Hide);
}

void SettingsPanel::SetCanvasEnabled(bool enabled) {
    // Looked up on each call; without a canvas the windows still get their alphas.
    if (auto* canvas = GetComponent<ui::Canvas>()) canvas->SetEnabled(enabled);
}

void SettingsPanel::Show(float graphicsAlpha, float audioAlpha, float gameAlpha) {
    SetCanvasEnabled(true);
    // Every page gets a value on each call, so the previous page need not be remembered: going
    // from audio to game passes 0, 0, 1 and audio drops out.
    graphics.SetAplha(graphicsAlpha, duration);
    audio.SetAplha(audioAlpha, duration);
    game.SetAplha(gameAlpha, duration);
    buttons.SetAplha(1, duration);
}

void SettingsPanel::SetGraphics() { Show(1, 0, 0); }
void SettingsPanel::SetAudio() { Show(0, 1, 0); }
void SettingsPanel::SetGame() { Show(0, 0, 1); }

// The interval must come before the callback in the sequence, or the canvas would go off without
// the delay.
void SettingsPanel::Hide() {
    // Tied to the panel, so a panel destroyed meanwhile is never called.
    GetServices().Tweens().NewSequence().AppendInterval(duration).AppendCallback([this] { SetCanvasEnabled(false); }).SetTarget(*this);
    graphics.SetAplha(0, duration);
    audio.SetAplha(0, duration);
    game.SetAplha(0, duration);
    buttons.SetAplha(0, duration);
}

} // namespace rk
