/*
 * Sends each log line to all living captures and then, unless echo is off, to stderr with a prefix
 * for its level. Captures add themselves to a shared list when constructed and leave it when
 * destroyed.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace rk {

namespace {
bool gEcho = true;
// A function-local static is built on first use, so a capture created during static initialisation
// finds the list ready.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
} // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(line)});
    if (!gEcho) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // The explicit length is needed because a string_view may lack a terminating zero.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

void Log::SetEchoToStderr(bool echo) { gEcho = echo; }

LogCapture::LogCapture() { Captures().push_back(this); }

LogCapture::~LogCapture() {
    auto& all = Captures();
    // Removal by pointer lets captures end in any order.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool LogCapture::Has(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

} // namespace rk
