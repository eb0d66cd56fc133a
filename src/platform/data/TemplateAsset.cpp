/*
 * Reads a template document once into a prototype tree and copies that tree on each Build. The
 * constructor resolves the references and lists the component classes in tree order. Build then
 * works in two passes: CopyObject makes the objects and components and records old and new in the
 * remap, and CopyFields fills them using that remap.
 */
#include "platform/data/TemplateAsset.h"

#include "platform/core/ObjectRemap.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodecs.h"

#include <cassert>

namespace rk {

namespace {
// Lists an object's own components before its children's. CopyObject must walk in the same order,
// because it finds each class by position.
void ListComponentTypes(const SceneObject& object, const TypeRegistry& types, std::vector<const TypeInfo*>& out) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const TypeInfo* type = types.Find(object.ComponentAt(i).Type().type);
        assert(type && type->makeComponent && "a template's components are made from registered classes");
        out.push_back(type);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) ListComponentTypes(object.Child(i), types, out);
}
} // namespace

TemplateAsset::TemplateAsset(ContentLibrary& library, std::string name, const std::string& file, const Json& document)
    : name_(std::move(name)) {
    ReadContext context(library, file);
    prototype_ = ReadObject(document, context, "", true);
    // No scene exists here, so a "/" path finds nothing and is refused; "./" paths start from the
    // prototype's root.
    context.RunDeferred([](std::string_view) { return nullptr; });
    ListComponentTypes(*prototype_, library.Types(), componentTypes_);
}

TemplateAsset::~TemplateAsset() = default;

std::unique_ptr<SceneObject> TemplateAsset::CopyObject(const SceneObject& from, ObjectRemap& remap,
                                                       std::vector<std::pair<Component*, const Component*>>& made) const {
    auto to = std::make_unique<SceneObject>(from.Name());
    to->SetTag(from.Tag());
    to->SetLayer(from.Layer());
    to->SetLocalPosition(from.LocalPosition());
    to->SetLocalRotation(from.LocalRotation());
    to->SetLocalScale(from.LocalScale());
    to->SetActiveSelfUnattached(from.ActiveSelf());
    remap.Add(from, *to);
    for (size_t i = 0; i < from.ComponentCount(); ++i) {
        const Component& original = from.ComponentAt(i);
        // `made` grows by one per component across the whole recursion, so its size is the index
        // of the current component's class.
        std::unique_ptr<Component> copy = componentTypes_[made.size()]->makeComponent();
        copy->SetEnabled(original.Enabled());
        remap.Add(original, *copy);
        // The raw pointer stays valid after the move below, which hands over ownership without
        // moving the component.
        made.emplace_back(copy.get(), &original);
        to->AddComponent(std::move(copy), original.Type());
    }
    for (size_t i = 0; i < from.ChildCount(); ++i) to->AdoptChild(CopyObject(from.Child(i), remap, made));
    return to;
}

std::unique_ptr<SceneObject> TemplateAsset::Build() const {
    // Objects and components first, fields after: a field may refer to any object of the copy.
    ObjectRemap remap;
    std::vector<std::pair<Component*, const Component*>> made;
    made.reserve(componentTypes_.size());
    std::unique_ptr<SceneObject> root = CopyObject(*prototype_, remap, made);
    // `made` and `componentTypes_` line up index by index, and the remap is now complete, so a
    // field may refer to an object copied later than its owner.
    for (size_t i = 0; i < made.size(); ++i) componentTypes_[i]->CopyFields(made[i].first, made[i].second, remap);
    return root;
}

} // namespace rk
