#pragma once

#include "platform/net/LeaderboardEntry.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

class HttpClient;
class PrefsStore;
struct HttpResponse;

/// The game's side of the online leaderboard service: gets this player's identifier once and
/// keeps it in the preference store, then fetches a board's entries and uploads scores, sending
/// the identifier with every request.
///
/// Requests made before the identifier is known wait in a queue (at most kMaxQueued; past that
/// the oldest is given up, an upload reporting false at once) and go out, in order, as soon as
/// it arrives. While getting it fails, it is asked for again after kRetrySeconds of real time,
/// the wait doubling with each failure up to kMaxRetrySeconds; a failure is logged once per kind
/// (the same refusal again and again makes one line), and text from the service is logged with
/// its control bytes escaped.
/// When the service answers 403 (it does not know the identifier, e.g. its data was reset) the
/// client forgets the identifier, gets a new one and sends that request once more.
/// Callbacks run inside HttpClient::Pump(), never inside the call that made their request.
/// Failures are logged (status and body, or the transfer error); the identifier is never logged.
class LeaderboardClient {
public:
    /// Preference key under which the player identifier is kept.
    static constexpr std::string_view kUserGuidKey = "rollkey.leaderboard.userGuid";
    /// Real seconds before the first new attempt to get an identifier after a failure.
    static constexpr double kRetrySeconds = 5.0;
    /// Longest wait between two attempts, however many failed.
    static constexpr double kMaxRetrySeconds = 60.0;
    /// Most requests kept waiting for the identifier.
    static constexpr std::size_t kMaxQueued = 64;

    /// Receives a board's entries, best first. Not called when the fetch fails.
    using EntriesCallback = std::function<void(const std::vector<LeaderboardEntry>&)>;
    /// Receives true exactly when the service answered the upload with status 200.
    using UploadCallback = std::function<void(bool)>;

    /// Talks to the service at `baseAddress` (e.g. "https://board.example.org" or
    /// "http://127.0.0.1:8080"; a trailing '/' is ignored) through `http`, which must outlive
    /// the client and be pumped every frame. `prefs` keeps the identifier between runs; with
    /// nullptr it lives for this run only.
    LeaderboardClient(HttpClient& http, std::string baseAddress, PrefsStore* prefs);
    /// Drops queued requests without calling them back; answers still in flight are ignored.
    ~LeaderboardClient();
    LeaderboardClient(const LeaderboardClient&) = delete;
    LeaderboardClient& operator=(const LeaderboardClient&) = delete;

    /// Takes the stored identifier, or asks the service for one when none is stored. Call once
    /// at program start; later calls do nothing.
    void Start();
    /// Counts down to the next identifier attempt while one is due; call every frame with the
    /// real (wall clock) time since the last call, never game time.
    void Pump(double realDeltaSeconds);

    /// True once the identifier is known (stored, or received from the service).
    bool HasUserGuid() const { return !userGuid_.empty(); }
    /// Requests waiting for the identifier.
    std::size_t QueuedCount() const { return queue_.size(); }
    /// `text` with every control byte, backslash and byte that is not UTF-8 written as an
    /// escape ("\n", "\x1b"...), so text from the network cannot forge or garble log lines.
    static std::string EscapeForLog(std::string_view text);

    /// Asks for every entry of the board `publicKey`, highest score first. An empty key is
    /// refused with a logged error, and then nothing is called back.
    void FetchEntries(std::string_view publicKey, EntriesCallback callback);
    /// Uploads `score` under `username` to the board `publicKey`. An empty key or name is refused
    /// with a logged error: no request is made and nothing is called back.
    void UploadEntry(std::string_view publicKey, std::string_view username, int score, UploadCallback callback);

private:
    struct Request {
        bool upload = false;
        std::string publicKey;
        std::string username;
        int score = 0;
        EntriesCallback entriesCallback;
        UploadCallback uploadCallback;
        bool resent = false; ///< already sent again after a 403
        std::string sentWith; ///< the identifier it went out with
    };

    void RequestUserGuid();
    void OnUserGuidAnswer(const HttpResponse& response);
    void Submit(Request request);
    void Send(Request request);
    void OnFetchAnswer(Request request, const HttpResponse& response);
    void OnUploadAnswer(Request request, const HttpResponse& response);
    bool HandleUnknownUser(Request& request, const HttpResponse& response);
    void FlushQueue();

    HttpClient& http_;
    std::string base_;
    PrefsStore* prefs_;
    std::string userGuid_;
    bool started_ = false;
    bool asking_ = false; ///< an identifier request is in flight
    double retryIn_ = -1.0; ///< seconds to the next identifier attempt; < 0 when none is due
    double backOff_ = kRetrySeconds; ///< wait after the next failure
    std::string failureLogged_; ///< kind of the identifier failure last logged
    std::deque<Request> queue_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace rk
