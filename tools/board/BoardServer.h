#pragma once

#include "board/RateLimiter.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace rk {

class BoardStore;

/// Limits of one running service. Every one is a command-line flag of rollkey-board.
struct BoardServerOptions {
    std::size_t maxBodyBytes = 16 * 1024; ///< a larger request body is refused with 413
    int threads = 0; ///< event-loop threads; 0 = the cores, 2 to 16
    std::size_t connectionMemoryBytes = 32 * 1024; ///< per connection: request line and headers
        ///< must fit (431 above), the rest buffers I/O
    int maxHeaders = 64; ///< more request headers are refused with 431
    int idleTimeoutSeconds = 15; ///< a connection silent this long is closed
    int requestTimeoutSeconds = 30; ///< a body still arriving after this is cut off
    int maxConnections = 10000; ///< open connections in all; more are refused
    int maxConnectionsPerAddress = 64; ///< open connections from one address (0 = any)
    RateLimit authorizePerAddress{60, 20}; ///< /authorize per client address (429 above)
    RateLimit uploadsPerAddress{600, 120}; ///< uploads per client address (429 above)
    RateLimit uploadsPerPlayer{60, 15}; ///< uploads per player identifier (429 above)
    /// When set, requests from this address (a TLS proxy in front) are limited by the client
    /// address the proxy names last in X-Forwarded-For rather than by the proxy's own.
    std::string trustedProxy;
};

/// The leaderboard service over HTTP, plain (put it behind a TLS proxy when it faces the
/// internet), on an event loop that no client can hold: a few threads each wait on thousands of
/// connections, so silent, slow or idle clients cost a little memory each and no one's turn.
/// Endpoints:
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
/// - `GET /` and `GET /board/{publicKey}?page=N`: the public web pages (BoardPage).
///
/// Field rules (see BoardFields): publicKey 64 lowercase hex; userGuid issued by /authorize
/// (other shapes 400, unknown ones 403); username 1-64 bytes of UTF-8 without control or format
/// characters, not only spaces; score a decimal 32-bit integer; extra up to 256 bytes of such
/// text; booleans True/False (or true/false); skip, take, timePeriod non-negative decimal
/// integers. A bad request gets a 4xx and a plain-text body naming the field and what it must
/// be; a client over a rate limit gets 429 with Retry-After.
class BoardServer {
public:
    /// Serves `store`, which must outlive the server.
    explicit BoardServer(BoardStore& store, BoardServerOptions options = {});
    /// Stops serving (as Stop) before going away.
    ~BoardServer();
    BoardServer(const BoardServer&) = delete;
    BoardServer& operator=(const BoardServer&) = delete;

    /// Binds the listening socket; port 0 picks a free port (read it with Port()). False, with
    /// `error` naming the address, when it cannot be bound. Connections made from now on wait
    /// in the socket's queue until Serve() starts.
    bool Bind(const std::string& host, int port, std::string& error);
    /// The bound port (0 before a successful Bind).
    int Port() const { return port_; }
    /// Serves requests on the bound socket until Stop() is called. Returns at once when unbound
    /// or when the event loop cannot start (the reason on stderr).
    void Serve();
    /// Serve() on a thread of its own, so the caller goes on (tests, benchmarks).
    void ServeInBackground();
    /// Ends Serve() (from any thread, also before it got going) and joins the background thread.
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    int socket_ = -1;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopRequested_ = false;
    std::thread thread_;
};

} // namespace rk
