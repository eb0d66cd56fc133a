/*
 * Drives a list of fading widgets as one by handing each the same target alpha. The list is the
 * authored one or is gathered once at start, so widgets activated or added later do not join it.
 */
#include "settings_ui/UIArrayAlphaController.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescription.h"

namespace rk {

namespace {
void CollectActive(const SceneObject& object, std::vector<Ref<UIColorController>>& out) {
    // Returning here skips the object's whole subtree, even children whose own flag is on.
    if (!object.ActiveInHierarchy()) return;
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* c = dynamic_cast<UIColorController*>(&object.ComponentAt(i))) out.emplace_back(c);
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectActive(object.Child(i), out);
}
} // namespace

void UIArrayAlphaController::Describe(TypeBuilder<UIArrayAlphaController>& t) {
    t.Field("uiColorControllers", &UIArrayAlphaController::uiColorControllers)
        .Field("alphaStart", &UIArrayAlphaController::alphaStart)
        .Field("getInChildrens", &UIArrayAlphaController::getInChildrens)
        .Method("SetArrayAlpha", &UIArrayAlphaController::SetArrayAlpha);
}

void UIArrayAlphaController::SetArrayAlpha(float alpha) {
    for (const Ref<UIColorController>& member : uiColorControllers)
        if (member) member->SetColorAlpha(alpha);
}

void UIArrayAlphaController::OnStart() {
    if (getInChildrens) {
        // Cleared first, so a widget that is both authored and found by the walk is not listed
        // twice.
        uiColorControllers.clear();
        CollectActive(Owner(), uiColorControllers);
    }
    SetArrayAlpha(alphaStart);
}

} // namespace rk
