#pragma once

// Readers of the input module's kinds of field, for the files that describe a type with one.

#include "platform/data/FieldCodecFwd.h"
#include "platform/input/KeyCode.h"

namespace rk {

/// Reads a key by its name in content files, refusing an unknown name with a short hint
/// rather than the whole list of names. (KeyCode offers no EnumEntries, so no file can read
/// it by the generic enumeration reader instead.)
template <>
struct FieldCodec<KeyCode, void> {
    static void Read(const nlohmann::ordered_json& value, KeyCode& out, ReadContext& context);
};

} // namespace rk
