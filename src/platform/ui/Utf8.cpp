/*
 * Converts between UTF-8 bytes and code points. CodePointCount and ByteOffsetOf both walk from the
 * start with NextCodePoint, so they agree on what counts as one code point, malformed bytes
 * included, and their cost grows with the distance walked. AppendUtf8 goes the other way.
 */
#include "platform/ui/Utf8.h"

namespace rk::ui {

// The caller must keep pos below text.size(), because the lead byte is read before any length
// check.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // The last continuation byte sits at pos + extra, so a cut sequence stops here: a lone C3 has
    // size 1 and extra 1, and gives U+FFFD.
    if (pos + extra >= text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + i);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3
        // 41 gives U+FFFD, then "A".
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

size_t CodePointCount(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) NextCodePoint(text, pos);
    return n;
}

size_t ByteOffsetOf(std::string_view text, size_t codePointIndex) {
    size_t pos = 0;
    for (size_t i = 0; i < codePointIndex && pos < text.size(); ++i) NextCodePoint(text, pos);
    return pos;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace rk::ui
