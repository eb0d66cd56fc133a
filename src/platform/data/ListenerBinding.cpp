/*
 * Checks the shape of an authored listener and finds the type and method it names, for the event
 * reader in the header. The keys are checked while the list is read; both lookups run in the
 * deferred step, after the target reference is resolved.
 */
#include "platform/data/ListenerBinding.h"

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace rk::detail {

void CheckListenerKeys(const Json& listener, ReadContext& c) {
    constexpr const char* kShape = "a listener such as {\"target\": \"/Object:Type\", \"call\": \"Method\"}";
    // The order matters: indexing a const Json by a missing key is undefined, so contains must
    // come before each is_string test.
    if (!listener.is_object() || !listener.contains("target") || !listener.contains("call") || !listener["target"].is_string() ||
        !listener["call"].is_string())
        c.Fail(kShape, listener);
    for (const auto& [key, value] : listener.items())
        if (key != "target" && key != "call" && key != "arg")
            c.FailWith("unknown key \"" + key + "\" in a listener (use target, call and arg)");
}

const TypeInfo& TypeOfTarget(ReadContext& c, SceneObject& object, Component* component) {
    if (!component) return c.Types().ObjectType();
    const TypeInfo* type = c.Types().Find(component->Type().type);
    // FailWith must not return, since the null `type` would be dereferenced next.
    if (!type) c.FailWith("the class of the listener's target on " + object.Path() + " is not registered");
    return *type;
}

const MethodInfo& FindBindableMethod(ReadContext& c, const TypeInfo& type, const std::string& call) {
    if (const MethodInfo* m = type.FindMethod(call)) return *m;
    std::string known;
    for (const auto& m : type.methods) known += (known.empty() ? "" : ", ") + m.name;
    c.FailWith("unknown method \"" + call + "\" of " + type.name +
               (known.empty() ? " (it has no bindable methods)" : " (bindable: " + known + ")"));
}

} // namespace rk::detail
