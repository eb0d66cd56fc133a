#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// One window of the settings panel, shown and hidden as a whole through its root object.
struct SettingsWindow {
    Ref<SceneObject> parrent; ///< authored: the window's root object

    /// Shows the window exactly when `alpha` is not 0, at once; `duration` is not used
    /// (the panel has no per-page fades).
    void SetAplha(float alpha, float duration);

    static void Describe(TypeBuilder<SettingsWindow>& t);
};

} // namespace rk
