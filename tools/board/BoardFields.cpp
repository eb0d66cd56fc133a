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

} // namespace

bool BoardFields::IsPublicKey(std::string_view text) { return IsLowerHex(text, kPublicKeyLength); }

bool BoardFields::IsUserGuidShape(std::string_view text) { return IsLowerHex(text, kUserGuidLength); }

bool BoardFields::IsCleanText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (lead < 0x20 || lead == 0x7F) return false;
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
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
        // C1 control characters (U+0080-U+009F) are as invisible as the C0 ones.
        if (code >= 0x80 && code <= 0x9F) return false;
        i += length;
    }
    return true;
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
