/*
 * Offers the post-effect choices in a dropdown and passes each selection to a shared settings
 * asset. Creation fills and wires the dropdown; start has the settings announce their current
 * choice.
 */
#include "settings_ui/PostProcessingChanger.h"

#include "platform/data/TypeDescription.h"
#include "platform/ui/Dropdown.h"

#include <string>
#include <vector>

namespace rk {

void PostProcessingChanger::Describe(TypeBuilder<PostProcessingChanger>& t) { t.Field("settings", &PostProcessingChanger::settings); }

void PostProcessingChanger::OnCreate() {
    auto* dropdown = GetComponent<ui::Dropdown>();
    if (!dropdown || !settings) return;
    // Options left from the scene would shift the indexes. OnSelected casts the index straight to
    // the enum, so option 0 must be Mobile and option 1 PC.
    dropdown->ClearOptions();
    std::vector<std::string> names;
    for (const auto& entry : EnumEntries(PostEffectType{})) names.emplace_back(entry.name);
    dropdown->AddOptions(names);
    dropdown->onValueChanged.AddListener(this, &PostProcessingChanger::OnSelected);
    dropdown->SetValue(static_cast<int>(settings->PostEffectType()));
}

void PostProcessingChanger::OnStart() {
    // Writes back the value it has just read: the choice stays the same, but the settings raise
    // their event, so subscribers receive the starting choice.
    if (settings) settings->SetPostEffect(settings->PostEffectType());
}

void PostProcessingChanger::OnSelected(int index) {
    if (settings) settings->SetPostEffect(static_cast<PostEffectType>(index));
}

} // namespace rk
