#pragma once

#include <string>

namespace rk {

/// One row of an online board as the service sent it, in board order (best first).
struct LeaderboardEntry {
    std::string username; ///< the player's name, exactly as uploaded
    int score = 0; ///< the uploaded score; higher ranks first on the game's boards
    std::string date; ///< when the score was set, as the service wrote it ("" when absent)
    std::string extra; ///< free text uploaded with the score ("" when absent)
    std::string userGuid; ///< the owner's identifier when the service reveals it, else ""
    int rank = 0; ///< 1-based place the service gave (0 when absent)
};

} // namespace rk
