#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rk {

/// The rules every field of a board request must meet. Each check reads the raw text exactly as
/// it arrived; nothing is trimmed, so what passes is stored and returned byte for byte.
class BoardFields {
public:
    /// Length of a public key: it names one board and is 64 lowercase hexadecimal characters.
    static constexpr std::size_t kPublicKeyLength = 64;
    /// Length of a player identifier handed out by /authorize (128 random bits in hex).
    static constexpr std::size_t kUserGuidLength = 32;
    /// Longest player name, in bytes of UTF-8.
    static constexpr std::size_t kMaxUsernameBytes = 64;
    /// Longest free "extra" text stored beside a score, in bytes of UTF-8.
    static constexpr std::size_t kMaxExtraBytes = 256;

    /// True for exactly 64 characters of 0-9 and a-f.
    static bool IsPublicKey(std::string_view text);
    /// True for text shaped like an identifier this service issues (32 of 0-9, a-f).
    static bool IsUserGuidShape(std::string_view text);
    /// True for well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF)
    /// holding no control characters (U+0000-U+001F, U+007F-U+009F), which a table cannot show,
    /// and no format characters that change how the text around them is shown: bidirectional
    /// embeddings, overrides and isolates, zero-width spaces and joiners, the byte-order mark,
    /// line and paragraph separators, tag characters and the other invisible format marks.
    static bool IsCleanText(std::string_view text);
    /// True for clean text (IsCleanText) that shows at least one visible character: a name made
    /// only of spaces or invisible fillers reads as a blank row.
    static bool IsShownName(std::string_view text);
    /// The value of a plain decimal 32-bit integer: an optional '-' and digits, nothing else.
    /// Empty text, signs like '+', spaces, exponents and values out of range give nothing.
    static std::optional<std::int32_t> ParseScore(std::string_view text);
    /// The value of a non-negative decimal 32-bit integer (skip, take, timePeriod).
    static std::optional<std::int32_t> ParseCount(std::string_view text);
    /// "True"/"true" or "False"/"false"; anything else gives nothing.
    static std::optional<bool> ParseBool(std::string_view text);
};

} // namespace rk
