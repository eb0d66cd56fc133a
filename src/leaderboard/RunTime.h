#pragma once

#include <cmath>
#include <string>

namespace rk {

/// How the leaderboard turns run times into numbers and texts: truncation towards zero,
/// "minutes:seconds" with neither number padded for the board's table, and a clock
/// ("1:05.32") for the run time on the HUD.
class RunTime {
public:
    RunTime() = delete;

    /// `value` truncated towards zero, held within ±INT_MAX (a NaN gives 0), so that the result
    /// can always be negated.
    static int Truncate(float value);
    /// Writes "<minutes>:<seconds>" into `out`, reusing its storage.
    static void WriteMinutesSeconds(long long minutes, long long seconds, std::string& out);
    /// "<minutes>:<seconds>" of a whole number of seconds, each part truncated towards zero.
    static std::string FromWholeSeconds(long long totalSeconds);
    /// Writes "<minutes>:<ss>.<cc>" of a whole number of hundredths into `out` (6543 gives
    /// "1:05.43"), reusing its storage; a negative count reads as 0.
    static void WriteClock(long long hundredths, std::string& out);
};

} // namespace rk
