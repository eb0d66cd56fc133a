#pragma once

// Authored listeners of wired events: [ { "target": ref, "call": "Method", "arg": value? } ].
// Part of the shared readers (included by FieldCodecs.h).

#include "platform/core/ObjectRemap.h"
#include "platform/core/WiredEvent.h"
#include "platform/data/ReadContext.h"
#include "platform/data/TypeBuilder.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>

namespace rk {

namespace detail {
/// The names of an event's argument types, for messages ("nothing", "a text", "a text and an integer").
template <class... Args>
std::string PassedNames() {
    if constexpr (sizeof...(Args) == 0) return "nothing";
    else {
        std::string names;
        ((names += (names.empty() ? "" : " and ") + ParameterName<std::remove_cvref_t<Args>>()), ...);
        return names;
    }
}

/// How one authored listener calls its method: `make` gives the handler for a receiver and a
/// boxed fixed argument (`fixed`, null when the listener has none).
template <class... Args>
struct ListenerCall {
    using Handler = typename WiredEvent<Args...>::Handler;
    std::function<Handler(Object& receiver, const std::shared_ptr<void>& fixed)> make;
    std::shared_ptr<void> fixed;
};

/// Whether `method` takes what a listener of an event passing Args... gives it: the event's
/// own arguments, or the fixed "arg" when one is authored. Overloads are chosen by it.
template <class... Args>
bool ListenerFits(const MethodInfo& method, const Json* fixed) {
    if (method.secondParameter) {
        if (fixed) return false;
        if constexpr (sizeof...(Args) == 2) {
            using First = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
            using Second = std::remove_cvref_t<std::tuple_element_t<1, std::tuple<Args...>>>;
            return *method.parameter == std::type_index(typeid(First)) && *method.secondParameter == std::type_index(typeid(Second));
        } else {
            return false;
        }
    }
    if (fixed) return method.parameter && method.readArgument && (!method.argumentFits || method.argumentFits(*fixed));
    if (!method.parameter) return true;
    if constexpr (sizeof...(Args) == 1) {
        using Passed = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
        return *method.parameter == std::type_index(typeid(Passed));
    } else {
        return false;
    }
}

/// The call of an authored listener whose method takes two arguments: the event must pass
/// exactly those two types; a fixed "arg" cannot stand for two values.
template <class... Args>
ListenerCall<Args...> BindTwoArgumentListener(ReadContext& c, const TypeInfo& type, const MethodInfo& method, const Json* fixed,
                                              const std::string& call) {
    using Handler = typename WiredEvent<Args...>::Handler;
    const std::string takes = method.parameterName + " and " + method.secondParameterName;
    if (fixed)
        c.FailWith(type.name + "." + call + " takes " + takes +
                   ", which one fixed \"arg\" cannot give; bind it to an event that passes them");
    if constexpr (sizeof...(Args) == 2) {
        using First = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
        using Second = std::remove_cvref_t<std::tuple_element_t<1, std::tuple<Args...>>>;
        if (*method.parameter == std::type_index(typeid(First)) && *method.secondParameter == std::type_index(typeid(Second))) {
            auto invoke = method.callTwo;
            return {[invoke](Object& target, const std::shared_ptr<void>&) {
                        return Handler([invoke, &target](Args... args) {
                            auto passed = std::forward_as_tuple(args...);
                            const First* first = &std::get<0>(passed);
                            const Second* second = &std::get<1>(passed);
                            invoke(target, first, second);
                        });
                    },
                    nullptr};
        }
    }
    c.FailWith(type.name + "." + call + " takes " + takes + ", but the event passes " + PassedNames<Args...>() + "; bind another method");
}

/// The call of one authored listener, or a refusal saying why `method` cannot be bound.
template <class... Args>
ListenerCall<Args...> BindListener(ReadContext& c, const TypeInfo& type, const MethodInfo& method, const Json* fixed,
                                   const std::string& call) {
    using Handler = typename WiredEvent<Args...>::Handler;
    if (method.secondParameter) return BindTwoArgumentListener<Args...>(c, type, method, fixed, call);
    auto invoke = method.call;
    if (fixed) {
        if (!method.parameter) c.FailWith(type.name + "." + call + " takes no argument, but \"arg\" is given");
        if (!method.readArgument) c.FailWith(type.name + "." + call + " takes " + method.parameterName + ", which cannot be authored");
        return {[invoke](Object& target, const std::shared_ptr<void>& boxed) {
                    return Handler([invoke, boxed, &target](Args...) { invoke(target, boxed.get()); });
                },
                method.readArgument(*fixed, c)};
    }
    if (!method.parameter) {
        return {[invoke](Object& target, const std::shared_ptr<void>&) {
                    return Handler([invoke, &target](Args...) { invoke(target, nullptr); });
                },
                nullptr};
    }
    if constexpr (sizeof...(Args) == 1) {
        using Passed = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
        if (*method.parameter == std::type_index(typeid(Passed))) {
            return {[invoke](Object& target, const std::shared_ptr<void>&) {
                        return Handler([invoke, &target](Args... args) {
                            const Passed* argument = &std::get<0>(std::forward_as_tuple(args...));
                            invoke(target, argument);
                        });
                    },
                    nullptr};
        }
        c.FailWith(type.name + "." + call + " takes " + method.parameterName + ", but the event passes " + ParameterName<Passed>() +
                   "; give a fixed \"arg\" or bind another method");
    } else {
        c.FailWith(type.name + "." + call + " takes " + method.parameterName + ", but the event passes " + PassedNames<Args...>() +
                   "; give a fixed \"arg\"");
    }
}

/// Refuses a listener that is not {"target": text, "call": text, "arg"?: value}.
void CheckListenerKeys(const Json& listener, ReadContext& c);
/// The first method named `call` of `type`, or a refusal listing the bindable ones.
const MethodInfo& FindBindableMethod(ReadContext& c, const TypeInfo& type, const std::string& call);
/// The registered class of a listener's target (the scene object's own when `component` is null).
const TypeInfo& TypeOfTarget(ReadContext& c, SceneObject& object, Component* component);
} // namespace detail

/// Authored listeners: [ { "target": ref, "call": "Method", "arg": value? } ].
template <class... Args>
struct FieldCodec<WiredEvent<Args...>> {
    static void Read(const Json& v, WiredEvent<Args...>& out, ReadContext& c) {
        if (!v.is_array()) c.Fail("a list of listeners such as [{\"target\": \"/Object:Type\", \"call\": \"Method\"}]", v);
        for (const Json& listener : v) {
            detail::CheckListenerKeys(listener, c);
            std::string target = listener["target"].get<std::string>();
            std::string call = listener["call"].get<std::string>();
            std::shared_ptr<Json> fixed = listener.contains("arg") ? std::make_shared<Json>(listener["arg"]) : nullptr;
            c.Defer([&out, target, call, fixed](ReadContext& rc) {
                auto [object, component] = rc.ResolveReference(target);
                const TypeInfo& type = detail::TypeOfTarget(rc, *object, component);
                // Overloads share a name: the first whose parameters fit the event (or the fixed
                // "arg") is bound; when none fits, binding the first one refuses with the reason.
                const MethodInfo* method = &detail::FindBindableMethod(rc, type, call);
                for (const MethodInfo& overload : type.methods)
                    if (overload.name == call && detail::ListenerFits<Args...>(overload, fixed.get())) {
                        method = &overload;
                        break;
                    }
                Object& receiver = component ? static_cast<Object&>(*component) : static_cast<Object&>(*object);
                detail::ListenerCall<Args...> bound = detail::BindListener<Args...>(rc, type, *method, fixed.get(), call);
                auto rebind = [make = bound.make, boxed = bound.fixed, copyArgument = method->copyArgument](Object& to,
                                                                                                            const ObjectRemap& remap) {
                    return make(to, boxed && copyArgument ? copyArgument(boxed.get(), remap) : boxed);
                };
                out.AddAuthored(
                    {receiver.GetAnchor(), target + " " + call, bound.make(receiver, bound.fixed), &receiver, std::move(rebind)});
            });
        }
    }
};

} // namespace rk
