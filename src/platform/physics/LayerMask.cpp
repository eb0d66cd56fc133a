/*
 * Reads a JSON array of layer names into a mask by joining one bit per name; an empty array gives
 * an empty mask.
 */
#include "platform/physics/LayerMask.h"

#include "platform/data/FieldCodecs.h"
#include "platform/physics/PhysicsCodecs.h"

namespace rk {

void FieldCodec<LayerMask>::Read(const Json& value, LayerMask& out, ReadContext& context) {
    if (!value.is_array()) context.Fail("a list of layer names such as [\"Ground\"]", value);
    LayerMask mask;
    for (const Json& name : value) mask = mask | LayerMask::Of(ResolveLayer(context, name));
    out = mask;
}

} // namespace rk
