#pragma once

// Forward declarations that let a render header declare the reader of its own field kind
// without pulling in the type registry (nlohmann's full header) everywhere.

#include <nlohmann/json_fwd.hpp>

namespace rk {

using Json = nlohmann::ordered_json;
class ReadContext;
template <class V, class Enable>
struct FieldCodec;

} // namespace rk
