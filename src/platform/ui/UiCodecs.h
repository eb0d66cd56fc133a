#pragma once

// Readers of the interface module's kinds of field, for the files that describe a type with one.

#include "platform/data/FieldCodecFwd.h"

namespace rk {

namespace ui {
class Sprite;
} // namespace ui

/// Sprite fields are authored as "sprite:Name" (see Sprite::Named); null for none.
template <>
struct FieldCodec<const ui::Sprite*, void> {
    /// Reads "sprite:Name" or null; refuses names of no sprite.
    static void Read(const Json& v, const ui::Sprite*& out, ReadContext& c);
};

} // namespace rk
