/*
 * Covers a group controller that passes one alpha to a list of widget controllers, each of which
 * then fades its own graphic over the following frames. The list is either assigned by hand or
 * collected from the group's hierarchy when it starts. Setting the group therefore changes the
 * members' targets immediately, while their drawn alpha changes only when frames run.
 */
#include "SettingsUiTestKit.h"

#include "platform/ui/Image.h"
#include "settings_ui/UIArrayAlphaController.h"
#include "settings_ui/UIColorController.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

// Builds a widget with the image it fades; the image goes on first because a controller without a
// graphic removes itself. A null parent makes a root object.
UIColorController& Member(SettingsUiScene& s, const char* name, SceneObject* parent, float start) {
    auto& o = s.Create(name, parent);
    o.AddComponent<ui::Image>();
    auto& w = o.AddComponent<UIColorController>();
    w.SetColorAlpha(start);
    return w;
}

TEST(UIArrayAlphaController, SetsEveryMemberClampedAndMembersFadeByThemselves) {
    struct Case {
        const char* name;
        float alpha, stored;
    };
    for (auto c : {Case{"visible", 1, 1}, Case{"above one", 3, 1}, Case{"below zero", -1, 0}, Case{"half", 0.5f, 0.5f}}) {
        SCOPED_TRACE(c.name);
        SettingsUiScene s;
        auto& a = Member(s, "A", nullptr, 0.2f);
        auto& b = Member(s, "B", nullptr, 0.7f);
        auto& group = s.Create("Group").AddComponent<UIArrayAlphaController>();
        group.uiColorControllers = {Ref<UIColorController>(&a), Ref<UIColorController>(&b)};
        // The start value differs from both members' own targets in every case, so matching values
        // show that the group overwrote them.
        group.alphaStart = c.alpha;
        s.t.Step(1); // the start gives alphaStart
        EXPECT_FLOAT_EQ(a.currentColorAlpha, c.stored);
        EXPECT_FLOAT_EQ(b.currentColorAlpha, c.stored);
        group.SetArrayAlpha(0);
        EXPECT_FLOAT_EQ(a.currentColorAlpha, 0);
        // A frame of 0.25 s covers the whole way to the target, so the drawn alpha is exactly 0
        // after one step.
        s.t.Step(1, 0.25f);
        EXPECT_FLOAT_EQ(a.Owner().GetComponent<ui::Image>()->Alpha(), 0);
    }
}

TEST(UIArrayAlphaController, CollectsWidgetsOfItsActiveChildrenOnly) {
    SettingsUiScene s;
    auto& root = s.Create("Group");
    root.AddComponent<ui::Image>();
    auto& own = root.AddComponent<UIColorController>();
    auto& child = Member(s, "Child", &root, 0);
    auto& grandChild = Member(s, "GrandChild", &child.Owner(), 0);
    auto& hidden = Member(s, "Hidden", &root, 0);
    auto& underHidden = Member(s, "UnderHidden", &hidden.Owner(), 0);
    // Switching off the parent also excludes UnderHidden, whose own switch stays on.
    hidden.Owner().SetActive(false);
    auto& outside = Member(s, "Outside", nullptr, 0);
    auto& group = root.AddComponent<UIArrayAlphaController>();
    // The collected widgets replace this hand-assigned entry: the list ends with three members,
    // the group's own widget included, and Outside keeps its 0.
    group.uiColorControllers = {Ref<UIColorController>(&outside)};
    group.getInChildrens = true;
    group.alphaStart = 1;
    s.t.Step(1);
    EXPECT_EQ(group.uiColorControllers.size(), 3u);
    for (UIColorController* w : {&own, &child, &grandChild}) EXPECT_FLOAT_EQ(w->currentColorAlpha, 1);
    for (UIColorController* w : {&hidden, &underHidden, &outside}) EXPECT_FLOAT_EQ(w->currentColorAlpha, 0);
}

TEST(UIArrayAlphaController, MembersDestroyedMeanwhileAreSkipped) {
    SettingsUiScene s;
    auto& a = Member(s, "A", nullptr, 0);
    auto& b = Member(s, "B", nullptr, 0);
    auto& group = s.Create("Group").AddComponent<UIArrayAlphaController>();
    group.uiColorControllers = {Ref<UIColorController>(&a), Ref<UIColorController>(&b)};
    s.t.Step(1);
    Destroy(a.Owner());
    // Lets the destruction take effect, leaving the group with a reference to a widget that is
    // gone.
    s.t.Step(1);
    group.SetArrayAlpha(1);
    // The dead entry stands before B in the list, so reaching B shows that the loop passes over it
    // instead of ending there.
    EXPECT_FLOAT_EQ(b.currentColorAlpha, 1);
}

} // namespace
} // namespace rk::test
