#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

/// The diagnostic log: plain text lines to stderr at information, warning and error level.
/// The game's own diagnostic messages are logged exactly as given, with nothing prepended.
class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    /// Turns the copy to stderr off or on (tests and benchmarks keep it quiet).
    static void SetEchoToStderr(bool echo);
};

/// Collects every line logged while it lives (nested captures each see all lines).
/// Used by tests to assert what was logged.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    /// True when some line equals `text` exactly.
    bool Has(std::string_view text) const;
    /// True when some line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<Line> lines_;
};

} // namespace rk
