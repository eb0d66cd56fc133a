#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "settings_ui/PostProcessingSettings.h"

namespace rk {

/// The post-effect dropdown on its own object: offers the post-effect choices ("Mobile",
/// "PC"), shows the shared settings' choice, and stores every selection (and, before the
/// first frame, the current choice) in the settings, which announce it.
class PostProcessingChanger : public Component {
public:
    PostProcessingSettings* settings = nullptr; ///< authored: the shared settings asset

    void OnCreate() override; // fills and wires the dropdown
    void OnStart() override; // announces the current choice

    static void Describe(TypeBuilder<PostProcessingChanger>& t);

private:
    void OnSelected(int index);
};

} // namespace rk
