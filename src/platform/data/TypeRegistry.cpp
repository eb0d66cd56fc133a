/*
 * Looks up described classes, their fields and their methods, and words the messages about numeric
 * bounds. Registration stores pointers to TypeInfo records in two maps, one by content name and
 * one by C++ type, so the records must outlive the registry. The scene object's own record is kept
 * apart from both maps.
 */
#include "platform/data/TypeRegistry.h"

#include "platform/data/FieldCodecs.h"

#include <cstdio>
#include <limits>

namespace rk {

// With duplicate names the first entry wins, so a field taken over by an earlier Base call hides a
// later one of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

namespace {
std::string ShortNumber(double v) {
    char text[32];
    // %g keeps six significant digits: 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
} // namespace

// An infinite limit counts as not set. Min(0).Max(1) gives "from 0 to 1", Above(0) gives "above
// 0".
std::string FieldRange::Bound() const {
    const bool hasLow = low != -std::numeric_limits<double>::infinity();
    const bool hasHigh = high != std::numeric_limits<double>::infinity();
    if (hasLow && hasHigh && !lowExcluded) return "from " + ShortNumber(low) + " to " + ShortNumber(high);
    if (hasLow && hasHigh) return "above " + ShortNumber(low) + " and at most " + ShortNumber(high);
    if (hasLow) return lowExcluded ? "above " + ShortNumber(low) : ShortNumber(low) + " or more";
    if (hasHigh) return "at most " + ShortNumber(high);
    return "any";
}

std::string FieldRange::Expected() const {
    const std::string bound = Bound();
    // Bound never returns an empty text, so bound[0] exists. Min(2) gives "a number of 2 or more",
    // Max(5) "a number at most 5".
    const bool startsWithNumber = bound[0] == '-' || (bound[0] >= '0' && bound[0] <= '9');
    return std::string("a number ") + (startsWithNumber ? "of " : "") + bound;
}

std::string TypeInfo::FieldNames() const {
    std::string names;
    for (const auto& f : fields) names += (names.empty() ? "" : ", ") + f.name;
    return names;
}

namespace {
// Methods of the scene object itself that content may bind to events.
struct ObjectMethods {
    static TypeInfo Make() {
        TypeInfo info;
        info.name = "SceneObject";
        info.kind = TypeInfo::Kind::Object;
        info.type = std::type_index(typeid(SceneObject));
        bool flag = false;
        (void)flag;
        // The argument must point to a bool, the type named here.
        info.methods.push_back({"SetActive", std::type_index(typeid(bool)), "a bool",
                                [](Object& target, const void* argument) {
                                    dynamic_cast<SceneObject&>(target).SetActive(*static_cast<const bool*>(argument));
                                },
                                [](const Json& value, ReadContext& context) -> std::shared_ptr<void> {
                                    auto boxed = std::make_shared<bool>();
                                    FieldCodec<bool>::Read(value, *boxed, context);
                                    return boxed;
                                }});
        return info;
    }
};
} // namespace

TypeRegistry::TypeRegistry() {
    // One record serves all registries and lives until the program ends.
    static const TypeInfo objectType = ObjectMethods::Make();
    objectType_ = &objectType;
}

void TypeRegistry::Add(const TypeInfo* info, std::string contentName) {
    if (!contentName.empty() && contentName != info->name) {
        // The rename goes to a copy, leaving the class's shared record untouched. The unique_ptr
        // keeps the copy's address stable while the vector grows, as the maps point to it.
        renamed_.push_back(std::make_unique<TypeInfo>(*info));
        renamed_.back()->name = std::move(contentName);
        info = renamed_.back().get();
    }
    // Adding a name or type again replaces its earlier entry.
    byName_[info->name] = info;
    byType_[info->type] = info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// Matches the exact type only; a class derived from a registered one is not found through its
// base.
const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : byName_) names.push_back(name);
    return names;
}

} // namespace rk
