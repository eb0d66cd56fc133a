/*
 * Copies materials and reads references to them from JSON. Copying carries over the look and the
 * name but leaves the Object base out, which is what keeps identities apart; MakeInstance builds
 * on that copy. The codec turns a "material:Name" string into a reference to the library's shared
 * material, which is loaded if need be.
 */
#include "platform/render/Material.h"

#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderCodecs.h"

namespace rk {

Material::Material(std::string name, MaterialLook look) : MaterialLook(std::move(look)), name_(std::move(name)) {}

// The base is built afresh with Object() rather than from `other`, so the copy does not take over
// the original's identity.
Material::Material(const Material& other) : Object(), MaterialLook(other), name_(other.name_) {}

Material& Material::operator=(const Material& other) {
    MaterialLook::operator=(other);
    name_ = other.name_;
    return *this;
}

// The suffix is added to whatever the name is, so an instance of an instance carries it twice.
std::unique_ptr<Material> Material::MakeInstance() const {
    auto copy = std::make_unique<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    return copy;
}

void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color)
        .Field("emission", &Material::emission)
        .Field("metallic", &Material::metallic)
        .Field("roughness", &Material::roughness)
        .Field("texture", &Material::texture)
        .Field("tiling", &Material::tiling)
        .Field("worldMapping", &Material::worldMapping)
        .Field("shader", &Material::shader);
}

void FieldCodec<Ref<Material>, void>::Read(const Json& v, Ref<Material>& out, ReadContext& c) {
    if (v.is_null()) {
        out.Reset();
        return;
    }
    constexpr std::string_view kPrefix = "material:";
    if (!v.is_string() || !v.get_ref<const std::string&>().starts_with(kPrefix))
        c.Fail("a material reference such as \"material:Name\"", v);
    // Relies on Fail not returning, as get_ref needs a string. "material:Brick" leaves "Brick".
    const std::string_view name = std::string_view(v.get_ref<const std::string&>()).substr(kPrefix.size());
    try {
        out = Ref<Material>(&c.Library().Shared<MaterialLibrary>().Get(name));
    } catch (const MissingContentError& e) {
        c.FailWith(e.what());
    }
}

} // namespace rk
