/*
 * Reduces a fade request to switching the window's root object on or off, and does nothing when no
 * root is set.
 */
#include "settings_ui/SettingsWindow.h"

#include "platform/data/TypeDescription.h"

namespace rk {

void SettingsWindow::SetAplha(float alpha, float duration) {
    (void)duration;
    if (parrent) parrent->SetActive(alpha != 0);
}

void SettingsWindow::Describe(TypeBuilder<SettingsWindow>& t) { t.Field("parrent", &SettingsWindow::parrent); }

} // namespace rk
