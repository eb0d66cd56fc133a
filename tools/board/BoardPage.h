#pragma once

#include "board/BoardStore.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

/// One line of the page that lists the boards: the board and its best entry.
struct BoardSummary {
    std::string publicKey;
    BoardEntry best; ///< the board's first entry, highest score first
};

/// The service's public web pages, rendered on the server as plain HTML with a little CSS and
/// no script: the page a player links to. Every stored text is escaped, so a name such as
/// `<script>` shows as those characters.
class BoardPage {
public:
    /// Entries shown on one page of a board.
    static constexpr int kEntriesPerPage = 50;
    /// Boards shown on one page of the list.
    static constexpr int kBoardsPerPage = 50;

    /// `GET /`: the boards, each linked to its page. `nextAfter` (not empty) is the key after
    /// which the next page of boards starts.
    static std::string RenderIndex(const std::vector<BoardSummary>& boards, const std::string& nextAfter);
    /// `GET /board/{publicKey}`: page `page` (from 1) of a board's runs, best first, with rank,
    /// name, time and date. `hasNext`: a later page exists.
    static std::string RenderBoard(const std::string& publicKey, const std::vector<BoardEntry>& entries, int page, bool hasNext);

    /// `text` with &, <, >, " and ' replaced by their character references.
    static std::string Escape(std::string_view text);
    /// A run time from a score, which the game uploads as minus its hundredths of a second:
    /// "m:ss.cc" (-8345 is "1:23.45"). A positive score is no time and is shown as the number.
    static std::string RunTime(std::int32_t score);
    /// The UTC date of a Unix time in milliseconds, "YYYY-MM-DD".
    static std::string Date(std::int64_t dateMs);
};

} // namespace rk
