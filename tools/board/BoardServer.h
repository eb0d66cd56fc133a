#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace rk {

class BoardStore;

/// Limits of one running service.
struct BoardServerOptions {
    std::size_t maxBodyBytes = 16 * 1024;  ///< a larger request body is refused with 413
    int threads = 0;                       ///< worker threads; 0 = the HTTP library's default
};

/// The leaderboard service over HTTP, plain (put it behind a TLS proxy when it faces the
/// internet). Endpoints:
///
/// - `GET /authorize` → 200, body: a new player identifier (32 lowercase hex characters).
/// - `GET /get?publicKey&userGuid&isInAscendingOrder&skip&take&username&timePeriod` → 200,
///   body: a JSON array of entries, best first, each
///   `{"Username": text, "Score": integer, "Date": "YYYY-MM-DDTHH:MM:SSZ" (UTC), "Extra": text,
///   "UserGuid": text, "Rank": integer}`. `isInAscendingOrder` "False" (default) ranks the
///   highest score first, "True" the lowest; skip (default 0) passes over entries after the name
///   filter; take 0 (default) means up to 1000 entries, the most one answer holds; a non-empty
///   username keeps only that name's entries (with their rank on the whole board); timePeriod 0
///   (default) is all time, N keeps entries set in the last N hours and ranks among them.
///   "UserGuid" is the requester's own identifier on the requester's entries and "" on everyone
///   else's: identifiers are what uploads are authorised by, so they are never handed to others.
/// - `POST /entry/upload`, multipart form fields publicKey, username, score, extra (optional),
///   userGuid → 200, body "stored" or "kept: ..." when the player's entry on that board already
///   has a better score. One entry per (board, player); only a strictly higher score replaces it.
///
/// Field rules (see BoardFields): publicKey 64 lowercase hex; userGuid issued by /authorize
/// (other shapes 400, unknown ones 403); username 1-64 bytes of UTF-8 without control
/// characters; score a decimal 32-bit integer; extra up to 256 such bytes; booleans True/False
/// (or true/false); skip, take, timePeriod non-negative decimal integers. A bad request gets a
/// 4xx and a plain-text body naming the field and what it must be.
class BoardServer {
public:
    /// Serves `store`, which must outlive the server.
    explicit BoardServer(BoardStore& store, BoardServerOptions options = {});
    /// Stops serving (as Stop) before going away.
    ~BoardServer();
    BoardServer(const BoardServer&) = delete;
    BoardServer& operator=(const BoardServer&) = delete;

    /// Binds the listening socket; port 0 picks a free port (read it with Port()). False, with
    /// `error` naming the address, when it cannot be bound.
    bool Bind(const std::string& host, int port, std::string& error);
    /// The bound port (0 before a successful Bind).
    int Port() const { return port_; }
    /// Serves requests on the bound socket until Stop() is called. Returns at once when unbound.
    void Serve();
    /// Serve() on a thread of its own, so the caller goes on (tests, benchmarks).
    void ServeInBackground();
    /// Ends Serve() (from any thread, also before it got going) and joins the background thread.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> serving_{false};
    std::thread thread_;
};

} // namespace rk
