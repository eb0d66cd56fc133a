/*
 * Fills a dropdown with the renderer's quality level names and passes each selection back as a
 * level index. The old options are cleared first and the names added in the renderer's order, so
 * an option's index is also its level's index.
 */
#include "settings_ui/QualityLevelChanger.h"

#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Dropdown.h"

namespace rk {

void QualityLevelChanger::Describe(TypeBuilder<QualityLevelChanger>& t) { (void)t; }

void QualityLevelChanger::OnCreate() {
    auto* dropdown = GetComponent<ui::Dropdown>();
    // Without a dropdown on this object nothing is filled or subscribed.
    if (!dropdown) return;
    GraphicsSettings& graphics = GetServices().Graphics();
    dropdown->ClearOptions();
    dropdown->AddOptions(graphics.LevelNames());
    dropdown->onValueChanged.AddListener(this, &QualityLevelChanger::OnSelected);
    dropdown->SetValue(graphics.QualityLevelIndex());
}

void QualityLevelChanger::OnSelected(int level) { GetServices().Graphics().SetQualityLevel(level, true); }

} // namespace rk
