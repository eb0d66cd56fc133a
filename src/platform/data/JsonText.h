#pragma once

#include "platform/data/FieldCodecFwd.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rk {

/// How deep arrays and objects may nest in a content or input file. Far beyond what an author
/// writes (a scene of objects in children ten deep nests about 25), and low enough that every
/// recursive walk of a parsed value (copies, printing, reading) stays well inside the stack.
inline constexpr int kMaxJsonDepth = 128;

/// A JSON text that does not parse: where, and why, in words for an author.
struct JsonTextError {
    int line = 1;
    int column = 1;
    std::string message; ///< "bad JSON: syntax error ...", "a number beyond ...", "nested deeper than ..."
};

/// Parses `text`, refusing (never throwing) every kind of bad text: syntax errors, numbers
/// beyond the range of a double (1e400), nesting deeper than kMaxJsonDepth.
std::optional<JsonTextError> ParseJsonText(std::string_view text, Json& out);

/// `value` as JSON text of at most about `maxBytes` bytes (longer texts end in "..."), for
/// messages: bounded in time and stack for any value, and cut between UTF-8 characters.
std::string ShortJson(const Json& value, size_t maxBytes = 80);

} // namespace rk
