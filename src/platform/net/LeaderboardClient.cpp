/*
 * Talks to an online score service through HttpClient without blocking the frame. Start() settles
 * the player identifier; fetches and uploads pass through Submit(), which sends at once when the
 * identifier is known and queues otherwise. An identifier that arrives releases the queue through
 * FlushQueue(), while a failed attempt arms a countdown that Pump() runs down. Answers come back
 * in lambdas run by HttpClient::Pump(), so both Pump() calls are needed for progress. userGuid_ is
 * the shared switch: empty means queue, filled means send, and a 403 answer can empty it again.
 */
#include "platform/net/LeaderboardClient.h"

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PrefsStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace rk {

namespace {

// Counted in raw bytes before escaping, so the logged text can be up to four times as long: one
// control byte becomes four characters.
constexpr std::size_t kLoggedBodyBytes = 500;

/// An identifier is sent in URLs and forms: accept only plain token characters.
bool IsUsableUserGuid(std::string_view text) {
    // Empty text must be refused: userGuid_ being empty means "not known yet", so accepting it as
    // an answer would leave the client without an identifier and with no retry armed.
    if (text.empty() || text.size() > 128) return false;
    for (char c : text) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

// The result is a view into the caller's characters, not a copy, so it is good only as long as
// they live.
std::string_view TrimWhitespace(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Describe(const HttpResponse& response) {
    if (response.status == 0) return LeaderboardClient::EscapeForLog(response.error);
    std::string text = "status " + std::to_string(response.status) + ": ";
    // A 1200-byte body is logged as its first 500 bytes followed by "... (700 more bytes)". The
    // cut may split a UTF-8 character; EscapeForLog() then writes the leftover bytes as escapes.
    if (response.body.size() <= kLoggedBodyBytes) return text + LeaderboardClient::EscapeForLog(response.body);
    return text + LeaderboardClient::EscapeForLog(std::string_view(response.body).substr(0, kLoggedBodyBytes)) + "... (" +
        std::to_string(response.body.size() - kLoggedBodyBytes) + " more bytes)";
}

/// Length of the UTF-8 sequence at the start of `text` that is printable (no C1 control), or 0.
std::size_t PrintableUtf8(std::string_view text) {
    // Reads without a bounds check, so `text` must not be empty and the length check below has to
    // come before the continuation bytes are read.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned code = 0;
    // Leads 0xc0 and 0xc1 could only begin overlong forms of ASCII, and leads above 0xf4 only
    // codes past 0x10ffff, so neither is accepted. Example: c3 a9 keeps 3 from the lead, then (3
    // << 6) | 0x29 gives 0xe9, which is above the minimum 0x80, and the length is 2.
    if (lead >= 0xc2 && lead <= 0xdf) length = 2, code = lead & 0x1f, minimum = 0x80;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3, code = lead & 0x0f, minimum = 0x800;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4, code = lead & 0x07, minimum = 0x10000;
    else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    const bool c1 = code >= 0x80 && code <= 0x9f;
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    const bool separator = code == 0x2028 || code == 0x2029;
    // The minimum catches overlong forms the lead byte alone does not: e0 80 80 decodes to 0,
    // below 0x800. U+2028 and U+2029 are refused because they are line and paragraph separators,
    // which a viewer may show as a line break.
    if (code < minimum || code > 0x10ffff || c1 || surrogate || separator) return 0;
    return length;
}

bool IsLoopbackHttp(std::string_view base) {
    for (std::string_view host : {"http://127.", "http://localhost", "http://[::1]"}) {
        if (base.substr(0, host.size()) == host) return true;
    }
    return false;
}

/// An integer JSON value that fits an int, if `value` is one.
bool ReadInt(const nlohmann::json& value, int& out) {
    // Unsigned has to be tested first, because is_number_integer() is true for unsigned values too
    // and a huge one would wrap to a negative int64. On failure `out` keeps its value: 3000000000
    // exceeds INT_MAX and is refused, and so is 12.0, which is a floating-point number.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

void ReadOptionalText(const nlohmann::json& entry, const char* key, std::string& out) {
    auto it = entry.find(key);
    if (it != entry.end() && it->is_string()) out = it->get<std::string>();
}

} // namespace

std::string LeaderboardClient::EscapeForLog(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // When no valid sequence starts here, only this one byte is consumed and escaped
            // below, and the next byte is judged afresh. So c2 9b, a C1 control, comes out as
            // "\xc2\x9b".
            if (const std::size_t n = PrintableUtf8(text.substr(i))) {
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
        }
        ++i;
        // Doubling the backslash keeps the output unambiguous: a real newline becomes "\n", while
        // a backslash followed by an n becomes "\\n".
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

LeaderboardClient::LeaderboardClient(HttpClient& http, std::string baseAddress, PrefsStore* prefs)
    : http_(http), base_(std::move(baseAddress)), prefs_(prefs) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
    if (base_.rfind("http://", 0) == 0 && !IsLoopbackHttp(base_)) {
        Log::Warning("leaderboard: " + base_ + " is not an https address; the player identifier will travel unencrypted");
    }
}

LeaderboardClient::~LeaderboardClient() = default;

void LeaderboardClient::Start() {
    if (started_) return;
    started_ = true;
    if (prefs_ && prefs_->HasKey(kUserGuidKey)) {
        const std::string stored = prefs_->GetString(kUserGuidKey);
        // A stored identifier passes the same test as a received one; an unusable one is ignored
        // and a new one is requested.
        if (IsUsableUserGuid(stored)) {
            userGuid_ = stored;
            FlushQueue();
            return;
        }
    }
    RequestUserGuid();
}

void LeaderboardClient::Pump(double realDeltaSeconds) {
    // Negative means that no attempt is due. RequestUserGuid() puts the value back to -1, so one
    // expired countdown makes one attempt.
    if (retryIn_ < 0) return;
    retryIn_ -= realDeltaSeconds;
    if (retryIn_ <= 0) RequestUserGuid();
}

void LeaderboardClient::RequestUserGuid() {
    if (asking_) return;
    asking_ = true;
    retryIn_ = -1.0;
    // The lambda may run after this client is gone, since HttpClient outlives it. The weak pointer
    // expires together with alive_, and it must be tested before anything is reached through
    // `this`.
    std::weak_ptr<int> alive = alive_;
    http_.Get(base_ + "/authorize", [this, alive](const HttpResponse& response) {
        if (alive.expired()) return;
        OnUserGuidAnswer(response);
    });
}

void LeaderboardClient::OnUserGuidAnswer(const HttpResponse& response) {
    asking_ = false;
    const std::string_view guid = TrimWhitespace(response.body);
    if (response.status != 200 || !IsUsableUserGuid(guid)) {
        // One line per kind of failure: a service that stays down says so once, not every attempt.
        const std::string kind = response.status == 200 ? std::string("not an identifier")
            : response.status != 0                      ? "status " + std::to_string(response.status)
                                                        : "transfer " + std::to_string(response.errorKind);
        // Only a change of kind is logged: "status 503" repeated gives one line, and a following
        // "status 500" gives another. Success clears the memory, so a later outage is reported
        // again.
        if (kind != failureLogged_) {
            failureLogged_ = kind;
            const std::string why = response.status == 200 ? "the answer is not an identifier" : Describe(response);
            Log::Warning("leaderboard: getting a player identifier failed: " + why +
                         "; trying again from time to time (every 5 s at first, up to every minute)");
        }
        // The current wait is used before it is doubled, which gives waits of 5, 10, 20, 40, 60
        // and then 60 seconds until a success resets them.
        retryIn_ = backOff_;
        backOff_ = std::min(backOff_ * 2, kMaxRetrySeconds);
        return;
    }
    // Must be set before FlushQueue(), because Send() reads userGuid_ for each request it builds.
    userGuid_ = std::string(guid);
    if (prefs_) prefs_->SetString(kUserGuidKey, userGuid_);
    failureLogged_.clear();
    backOff_ = kRetrySeconds;
    Log::Info("leaderboard: player identifier received");
    FlushQueue();
}

void LeaderboardClient::FetchEntries(std::string_view publicKey, EntriesCallback callback) {
    if (publicKey.empty()) {
        Log::Error("leaderboard: fetch refused: the public key is empty");
        return;
    }
    Request request;
    request.publicKey = std::string(publicKey);
    request.entriesCallback = std::move(callback);
    Submit(std::move(request));
}

void LeaderboardClient::UploadEntry(std::string_view publicKey, std::string_view username, int score, UploadCallback callback) {
    if (publicKey.empty() || username.empty()) {
        Log::Error(std::string("leaderboard: upload refused: the ") + (publicKey.empty() ? "public key" : "user name") + " is empty");
        return;
    }
    Request request;
    request.upload = true;
    request.publicKey = std::string(publicKey);
    request.username = std::string(username);
    request.score = score;
    request.uploadCallback = std::move(callback);
    Submit(std::move(request));
}

void LeaderboardClient::Submit(Request request) {
    if (!userGuid_.empty()) {
        Send(std::move(request));
        return;
    }
    queue_.push_back(std::move(request));
    if (queue_.size() <= kMaxQueued) return;
    // The oldest request is off the queue before its callback runs, so a callback that submits
    // again finds the queue within its limit.
    Request oldest = std::move(queue_.front());
    queue_.pop_front();
    Log::Warning(std::string("leaderboard: too many requests waiting for a player identifier; giving up the oldest ") +
                 (oldest.upload ? "upload" : "fetch"));
    if (oldest.upload && oldest.uploadCallback) oldest.uploadCallback(false);
}

void LeaderboardClient::FlushQueue() {
    std::deque<Request> waiting;
    // Swapping leaves queue_ empty before the first request goes out, so the loop never walks a
    // container that other methods push to.
    waiting.swap(queue_);
    for (Request& request : waiting) Send(std::move(request));
}

void LeaderboardClient::Send(Request request) {
    // Remembered so that a late 403 can be told apart: it may concern an identifier that has been
    // replaced since.
    request.sentWith = userGuid_;
    std::weak_ptr<int> alive = alive_;
    if (request.upload) {
        const std::vector<HttpFormField> fields = {{"publicKey", request.publicKey},
                                                   {"username", request.username},
                                                   {"score", std::to_string(request.score)},
                                                   {"extra", " "},
                                                   {"userGuid", userGuid_}};
        // The fields are copied out beforehand because the lambda's capture moves `request` away.
        // The fetch below builds its URL first for the same reason.
        http_.PostMultipart(base_ + "/entry/upload", fields,
                            [this, alive, request = std::move(request)](const HttpResponse& response) mutable {
                                if (alive.expired()) return;
                                OnUploadAnswer(std::move(request), response);
                            });
        return;
    }
    const std::string url = base_ + "/get?publicKey=" + HttpClient::Escape(request.publicKey) +
        "&userGuid=" + HttpClient::Escape(userGuid_) + "&isInAscendingOrder=False" + "&skip=0&take=0&username=&timePeriod=0";
    http_.Get(url, [this, alive, request = std::move(request)](const HttpResponse& response) mutable {
        if (alive.expired()) return;
        OnFetchAnswer(std::move(request), response);
    });
}

// Returns true when it has taken over the request, which is then moved from, so the caller must
// stop there. A second 403 for the same request returns false and is handled as an ordinary
// failure, which prevents an endless loop.
bool LeaderboardClient::HandleUnknownUser(Request& request, const HttpResponse& response) {
    if (response.status != 403 || request.resent) return false;
    // Several requests may be refused for one identifier. Only the first clears it and asks for a
    // new one; the others no longer match userGuid_ and are just submitted again, to be queued or
    // sent with the new identifier.
    if (request.sentWith == userGuid_) {
        Log::Warning("leaderboard: the service does not know this player's identifier (" + Describe(response) + "); asking for a new one");
        userGuid_.clear();
        if (prefs_) prefs_->SetString(kUserGuidKey, "");
        RequestUserGuid();
    }
    request.resent = true;
    Submit(std::move(request));
    return true;
}

void LeaderboardClient::OnFetchAnswer(Request request, const HttpResponse& response) {
    if (response.status != 200) {
        if (HandleUnknownUser(request, response)) return;
        Log::Warning("leaderboard: fetching entries failed: " + Describe(response));
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is tested next,
    // instead of throwing through HttpClient::Pump().
    const nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
    if (answer.is_discarded()) {
        Log::Warning("leaderboard: fetching entries failed: the answer is not JSON");
        return;
    }
    if (!answer.is_array()) {
        Log::Warning("leaderboard: fetching entries failed: the answer is not a list of entries");
        return;
    }
    std::vector<LeaderboardEntry> entries;
    entries.reserve(answer.size());
    for (std::size_t i = 0; i < answer.size(); ++i) {
        const nlohmann::json& item = answer[i];
        LeaderboardEntry& entry = entries.emplace_back();
        // The contains() tests must come first, since operator[] on a const JSON object requires
        // the key to exist. One entry without a usable name or score drops the whole list, so the
        // callback never sees a partial board.
        const bool named = item.is_object() && item.contains("Username") && item["Username"].is_string();
        if (!named || !item.contains("Score") || !ReadInt(item["Score"], entry.score)) {
            Log::Warning("leaderboard: fetching entries failed: entry " + std::to_string(i) +
                         " of the answer has no text \"Username\" and integer \"Score\"");
            return;
        }
        entry.username = item["Username"].get<std::string>();
        ReadOptionalText(item, "Date", entry.date);
        ReadOptionalText(item, "Extra", entry.extra);
        ReadOptionalText(item, "UserGuid", entry.userGuid);
        // The result is ignored on purpose: a rank that is no int leaves entry.rank at 0, as if it
        // were absent.
        if (item.contains("Rank")) ReadInt(item["Rank"], entry.rank);
    }
    if (request.entriesCallback) request.entriesCallback(entries);
}

void LeaderboardClient::OnUploadAnswer(Request request, const HttpResponse& response) {
    if (response.status != 200) {
        if (HandleUnknownUser(request, response)) return;
        Log::Warning("leaderboard: uploading an entry failed: " + Describe(response));
    }
    // Reached on success and on final failure, but not when the request was taken over for
    // resending, so the callback runs once, for the last answer.
    if (request.uploadCallback) request.uploadCallback(response.status == 200);
}

} // namespace rk
