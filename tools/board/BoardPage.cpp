/*
 * Builds the service's HTML pages as strings: Head opens a document, RenderIndex or RenderBoard
 * appends the table and navigation links and closes it. Names, keys and titles pass through Escape
 * on their way into the markup, while scores and dates are first turned into text by RunTime and
 * Date. Nothing is kept between calls, so concurrent requests share no state.
 */
#include "board/BoardPage.h"

#include <cstdio>
#include <ctime>

namespace rk {

namespace {

// `white-space:pre` on the name cell keeps runs of spaces, so two names that differ only in their
// spacing also look different in the table.
constexpr const char* kStyle =
    "body{font-family:system-ui,sans-serif;margin:2em auto;max-width:46em;padding:0 1em;color:#1d2330;"
    "background:#f4f6fa}"
    "h1{font-size:1.5em;margin-bottom:.2em}p.key{font-family:monospace;color:#667;word-break:break-all;margin-top:0}"
    "table{border-collapse:collapse;width:100%;background:#fff;box-shadow:0 1px 3px #0002}"
    "th,td{padding:.45em .8em;text-align:left;border-bottom:1px solid #e3e7ef}"
    "th{background:#2b3a55;color:#fff;font-weight:600}"
    "td.rank,td.time{font-variant-numeric:tabular-nums}td.rank{width:3em;text-align:right}"
    "td.name{white-space:pre}td.key{font-family:monospace}"
    "tr:nth-child(even) td{background:#f8f9fc}"
    "nav{margin:1em 0;display:flex;gap:1em}a{color:#2456c8}p.empty{color:#667}";

// Leaves `<body>` open; the caller must append the content and the closing tags. The title is
// escaped here, so callers pass it raw.
std::string Head(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
        BoardPage::Escape(title) + "</title><style>" + kStyle + "</style></head><body>";
}

} // namespace

std::string BoardPage::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            // Bytes of multi-byte UTF-8 characters are all 0x80 or above and cannot match a case,
            // so they pass through whole.
            out += c;
        }
    }
    return out;
}

std::string BoardPage::RunTime(std::int32_t score) {
    if (score > 0) return std::to_string(score);
    // Widened before the sign change, because minus the lowest 32-bit score, 2147483648, does not
    // fit in 32 bits. A score of 0 gives "0:00.00".
    const std::int64_t hundredths = -static_cast<std::int64_t>(score);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
    return text;
}

std::string BoardPage::Date(std::int64_t dateMs) {
    // Division truncates toward zero, so a negative remainder takes one more second off: -1 ms
    // becomes second -1 and shows 1969-12-31, not 1970-01-01.
    const std::time_t seconds = static_cast<std::time_t>(dateMs / 1000 - (dateMs % 1000 < 0 ? 1 : 0));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

std::string BoardPage::RenderIndex(const std::vector<BoardSummary>& boards, const std::string& nextAfter) {
    std::string html = Head("Rollkey leaderboards") + "<h1>Rollkey leaderboards</h1>";
    if (boards.empty()) {
        html += "<p class=\"empty\">No board holds a run yet.</p>";
    } else {
        html += "<table><thead><tr><th>Board</th><th>Best run</th><th>Time</th></tr></thead><tbody>";
        for (const BoardSummary& b : boards) {
            const std::string key = Escape(b.publicKey);
            // The link carries the whole key, while its text is only the first 12 characters.
            html += "<tr><td class=\"key\"><a href=\"/board/" + key + "\">" + key.substr(0, 12) + "…</a></td><td class=\"name\">" +
                Escape(b.best.username) + "</td><td class=\"time\">" + RunTime(b.best.score) + "</td></tr>";
        }
        html += "</tbody></table>";
    }
    // The key goes into the query string without percent-encoding, which hexadecimal characters do
    // not need.
    if (!nextAfter.empty()) html += "<nav><a href=\"/?after=" + Escape(nextAfter) + "\">More boards</a></nav>";
    return html + "</body></html>\n";
}

std::string BoardPage::RenderBoard(const std::string& publicKey, const std::vector<BoardEntry>& entries, int page, bool hasNext) {
    std::string html =
        Head("Rollkey leaderboard " + publicKey.substr(0, 12)) + "<h1>Leaderboard</h1><p class=\"key\">" + Escape(publicKey) + "</p>";
    if (entries.empty()) {
        html += "<p class=\"empty\">No runs on this page.</p>";
    } else {
        html += "<table><thead><tr><th>#</th><th>Name</th><th>Time</th><th>Date</th></tr></thead><tbody>";
        for (const BoardEntry& e : entries) {
            html += "<tr><td class=\"rank\">" + std::to_string(e.rank) + "</td><td class=\"name\">" + Escape(e.username) +
                "</td><td class=\"time\">" + RunTime(e.score) + "</td><td class=\"date\">" + Date(e.dateMs) + "</td></tr>";
        }
        html += "</tbody></table>";
    }
    html += "<nav><a href=\"/\">All boards</a>";
    const std::string base = "/board/" + Escape(publicKey) + "?page=";
    // Page 1 has no better page before it. On page 3 the two links lead to pages 2 and 4, the
    // latter only if the caller found a further entry.
    if (page > 1) html += "<a href=\"" + base + std::to_string(page - 1) + "\">Better runs</a>";
    if (hasNext) html += "<a href=\"" + base + std::to_string(page + 1) + "\">More runs</a>";
    return html + "</nav></body></html>\n";
}

} // namespace rk
