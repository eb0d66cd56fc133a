#include "settings_ui/SettingsWindow.h"

namespace rk {

void SettingsWindow::SetAplha(float alpha, float duration) {
    (void)duration;
    if (parrent) parrent->SetActive(alpha != 0);
}

} // namespace rk
