#pragma once

// Readers of the physics module's kinds of field, for the files that describe a type with one.

#include "platform/data/FieldCodecFwd.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsEnums.h"

namespace rk {

/// Reads a list of layer names of the content's layer list; an unknown name is refused with the
/// list of known ones.
template <>
struct FieldCodec<LayerMask> {
    static void Read(const Json& value, LayerMask& out, ReadContext& context);
};

/// Reads a list of freeze names (["FreezePositionY", "FreezeRotation"]); [] is none.
template <>
struct FieldCodec<BodyConstraints> {
    static void Read(const Json& value, BodyConstraints& out, ReadContext& context);
};

} // namespace rk
