/*
 * Does the number work behind the leaderboard's times: it narrows a float to an int, and writes
 * minutes and seconds into a stack buffer that is then copied to the caller's string.
 */
#include "leaderboard/RunTime.h"

#include <charconv>
#include <climits>

namespace rk {

int RunTime::Truncate(float value) {
    // A NaN compares false with everything, so it would pass both range checks and reach the cast,
    // which is undefined for it.
    if (std::isnan(value)) return 0;
    // As a float, INT_MAX rounds up to 2147483648, so >= catches every value too large for the
    // cast.
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= -static_cast<float>(INT_MAX)) return -INT_MAX;
    return static_cast<int>(value);
}

void RunTime::WriteMinutesSeconds(long long minutes, long long seconds, std::string& out) {
    char buffer[48];
    // Twenty characters hold any long long: 19 digits and a minus sign.
    char* end = std::to_chars(buffer, buffer + 20, minutes).ptr;
    *end++ = ':';
    end = std::to_chars(end, buffer + sizeof buffer, seconds).ptr;
    out.assign(buffer, end);
}

void RunTime::WriteClock(long long hundredths, std::string& out) {
    if (hundredths < 0) hundredths = 0;
    // For 6543 hundredths: 65 % 60 = 5 seconds, a fraction of 43 and 6543 / 6000 = 1 minute.
    const long long seconds = hundredths / 100 % 60;
    const long long fraction = hundredths % 100;
    char buffer[48];
    char* end = std::to_chars(buffer, buffer + 24, hundredths / 6000).ptr;
    *end++ = ':';
    *end++ = static_cast<char>('0' + seconds / 10);
    *end++ = static_cast<char>('0' + seconds % 10);
    *end++ = '.';
    *end++ = static_cast<char>('0' + fraction / 10);
    *end++ = static_cast<char>('0' + fraction % 10);
    out.assign(buffer, end);
}

std::string RunTime::FromWholeSeconds(long long totalSeconds) {
    std::string text;
    WriteMinutesSeconds(totalSeconds / 60, totalSeconds % 60, text);
    return text;
}

} // namespace rk
