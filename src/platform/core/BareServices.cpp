/*
 * Ends the program when a scene asks for a service that only an engine has. The accessors return
 * references and so cannot answer with null.
 */
#include "platform/core/BareServices.h"

#include <cstdio>
#include <cstdlib>

namespace rk {

namespace {
// Being noreturn lets the accessors below end without a return statement.
[[noreturn]] void Missing(const char* service) {
    std::fprintf(stderr, "rollkey: a scene without an engine was asked for its %s; build the scene through an Engine\n", service);
    std::abort();
}
} // namespace

Input& BareServices::GetInput() { Missing("input"); }
PrefsStore& BareServices::Prefs() { Missing("preference store"); }
TweenManager& BareServices::Tweens() { Missing("tweens"); }
SceneLoader& BareServices::Scenes() { Missing("scene list"); }
ContentLibrary& BareServices::Content() { Missing("content"); }
Mixer& BareServices::GetMixer() { Missing("mixer"); }
GraphicsSettings& BareServices::Graphics() { Missing("graphics settings"); }

} // namespace rk
