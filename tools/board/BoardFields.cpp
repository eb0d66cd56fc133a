#include "board/BoardFields.h"

#include <charconv>

namespace rk {

namespace {

bool IsLowerHex(std::string_view text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

/// Decodes well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) and
/// hands each code point to `accept`; false when the text is malformed or `accept` refuses one.
template <typename Accept>
bool ForEachCodePoint(std::string_view text, Accept accept) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        std::uint32_t code = lead;
        if (lead >= 0x80) {
            if (lead >= 0xC2 && lead <= 0xDF) {
                length = 2;
                code = lead & 0x1F;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                length = 3;
                code = lead & 0x0F;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                length = 4;
                code = lead & 0x07;
            } else {
                return false;
            }
            if (i + length > text.size()) return false;
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) return false;
                code = (code << 6) | (next & 0x3F);
            }
            const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
            const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
            if (overlong || surrogate || code > 0x10FFFF) return false;
        }
        if (!accept(code)) return false;
        i += length;
    }
    return true;
}

/// C0 and C1 control characters: a table cannot show them.
bool IsControl(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

/// Format characters (Unicode category Cf) and the line and paragraph separators: they are
/// invisible themselves and change how the text beside them is shown (a right-to-left override
/// makes "evil" read "live"; a zero-width space makes two names that look the same differ).
bool IsFormat(std::uint32_t code) {
    struct Range {
        std::uint32_t first;
        std::uint32_t last;
    };
    static constexpr Range kRanges[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
        {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
        {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    };
    for (const Range& r : kRanges) {
        if (code >= r.first && code <= r.last) return true;
    }
    return false;
}

/// Spaces of every width and the fillers that show as nothing: a name of only these is blank.
bool IsBlank(std::uint32_t code) {
    return code == 0x20 || code == 0xA0 || code == 0x115F || code == 0x1160 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) ||
        code == 0x202F || code == 0x205F || code == 0x2800 || code == 0x3000 || code == 0x3164 || code == 0xFFA0;
}

} // namespace

bool BoardFields::IsPublicKey(std::string_view text) { return IsLowerHex(text, kPublicKeyLength); }

bool BoardFields::IsUserGuidShape(std::string_view text) { return IsLowerHex(text, kUserGuidLength); }

bool BoardFields::IsCleanText(std::string_view text) {
    return ForEachCodePoint(text, [](std::uint32_t code) { return !IsControl(code) && !IsFormat(code); });
}

bool BoardFields::IsShownName(std::string_view text) {
    bool visible = false;
    const bool clean = ForEachCodePoint(text, [&visible](std::uint32_t code) {
        if (IsControl(code) || IsFormat(code)) return false;
        if (!IsBlank(code)) visible = true;
        return true;
    });
    return clean && visible;
}

std::optional<std::int32_t> BoardFields::ParseScore(std::string_view text) { return ParseDecimal(text); }

std::optional<std::int32_t> BoardFields::ParseCount(std::string_view text) {
    if (!text.empty() && text[0] == '-') return std::nullopt;
    return ParseDecimal(text);
}

std::optional<bool> BoardFields::ParseBool(std::string_view text) {
    if (text == "True" || text == "true") return true;
    if (text == "False" || text == "false") return false;
    return std::nullopt;
}

} // namespace rk
