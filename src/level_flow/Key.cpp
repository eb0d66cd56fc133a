#include "level_flow/Key.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"

namespace rk {

void Key::Describe(TypeBuilder<Key>& t) { t.Method("OnPlayerEnter", &Key::OnPlayerEnter); }

void Key::OnPlayerEnter() {
    // The object goes at the end of the frame; a second touch before then must not win twice.
    if (reached_) return;
    reached_ = true;
    OnPlayerEntered.Raise();
    Destroy(Owner());
}

} // namespace rk
