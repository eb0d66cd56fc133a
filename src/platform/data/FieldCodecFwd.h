#pragma once

// What a module needs to declare the reader of its own kind of field (in its *Codecs.h
// header) without the JSON library.

#include <nlohmann/json_fwd.hpp>

namespace rk {

/// The JSON value type of content files.
using Json = nlohmann::ordered_json;

class ReadContext;

/// Reads one authored value of type V (platform/data/FieldCodecs.h holds the shared ones).
/// Specialise it for a new kind of field next to the readers of its module (for instance
/// platform/physics/PhysicsCodecs.h), not in the type's own header:
///     template <> struct FieldCodec<LayerMask> { static void Read(const Json&, LayerMask&, ReadContext&); };
template <class V, class Enable = void>
struct FieldCodec;

} // namespace rk
