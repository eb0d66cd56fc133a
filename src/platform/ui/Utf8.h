#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rk::ui {

/// Decodes the code point that starts at byte `pos` of `text` and moves `pos` past it.
/// Malformed bytes decode as U+FFFD one byte at a time, so decoding always advances.
char32_t NextCodePoint(std::string_view text, size_t& pos);
/// Number of code points in `text`.
size_t CodePointCount(std::string_view text);
/// Byte offset of code point `index` (the text's size for an index at or past the end).
size_t ByteOffsetOf(std::string_view text, size_t codePointIndex);
/// Appends the UTF-8 form of `cp` to `out`.
void AppendUtf8(std::string& out, char32_t cp);

} // namespace rk::ui
