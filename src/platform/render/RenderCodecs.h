#pragma once

// Readers of the render module's kinds of field, for the files that describe a type with one.

#include "platform/core/Ref.h"
#include "platform/data/FieldCodecFwd.h"

namespace rk {

class Material;
class Mesh;

/// Material fields are authored as "material:Name" (assets/materials/Name.json); null for none.
template <>
struct FieldCodec<Ref<Material>, void> {
    static void Read(const Json& v, Ref<Material>& out, ReadContext& c);
};

/// Mesh fields are authored as "mesh:Sphere" (a built-in primitive); null for none.
template <>
struct FieldCodec<const Mesh*, void> {
    static void Read(const Json& v, const Mesh*& out, ReadContext& c);
};

} // namespace rk
