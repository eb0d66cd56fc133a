/*
 * Draws a column of quality buttons in the debug overlay and applies the level of a pressed one.
 * The buttons are issued anew on each call and Button returns whether it was pressed, so no
 * listeners or state are kept here.
 */
#include "settings_ui/QualityLevelChangerDebug.h"

#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/DebugGui.h"

namespace rk {

namespace {
constexpr float kColumnWidth = 150;
} // namespace

void QualityLevelChangerDebug::Describe(TypeBuilder<QualityLevelChangerDebug>& t) { (void)t; }

void QualityLevelChangerDebug::OnDebugOverlay() {
    ui::DebugGui& gui = ui::GetDebugGui(*this);
    GraphicsSettings& graphics = GetServices().Graphics();
    const auto& levels = graphics.Levels();
    gui.BeginHorizontal(gui.ScreenWidth());
    // This space and its twin after the column share the leftover width: a 1920-wide row leaves
    // 1770, about 885 on each side.
    gui.FlexibleSpace();
    gui.BeginVertical(kColumnWidth);
    for (size_t i = 0; i < levels.size(); ++i)
        if (gui.Button(levels[i].name)) graphics.SetQualityLevel(static_cast<int>(i), true);
    // Groups close in the reverse of their opening order, the column before the row.
    gui.EndVertical();
    gui.FlexibleSpace();
    gui.EndHorizontal();
}

} // namespace rk
