#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

/// What one HTTP request ended with.
struct HttpResponse {
    int status = 0; ///< HTTP status of a complete answer; 0 when no complete answer came
    std::string body; ///< the answer's body; "" when no complete answer came
    std::string error; ///< why no complete answer came (the transfer library's own words, or the
        ///< size cap); "" when one did
    int errorKind = 0; ///< the transfer library's number for that reason (one per kind of
        ///< failure: refused, timed out, name not found...); 0 when an answer came
};

/// One named text field of a multipart form.
struct HttpFormField {
    std::string name;
    std::string value;
};

/// HTTP(S) requests that run while the frame loop goes on. The transfers themselves (name
/// resolution, connecting, the TLS handshake and its certificate checks, reading the answer) run
/// on a network thread of the client's own, started with the client; each frame's Pump()
/// only takes the answers that arrived and calls their callbacks, on the calling thread, so a
/// frame never waits on the network or pays for its cryptography. Certificates are verified;
/// redirects are not followed; only http and https URLs are accepted. Not thread-safe: use it
/// from one thread.
class HttpClient {
public:
    /// Called once per request, from Pump(), when it has ended one way or another.
    using Callback = std::function<void(const HttpResponse&)>;

    /// Default connect timeout, total timeout and answer size cap of new requests.
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{5000};
    static constexpr std::chrono::milliseconds kDefaultTotalTimeout{15000};
    static constexpr std::size_t kDefaultMaxResponseBytes = 1024 * 1024;

    HttpClient();
    /// Abandons the transfers still running; their callbacks are not called.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Timeouts of requests made from now on: to get connected, and for the whole request.
    void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    /// Certificate authorities trusted by requests made from now on, as a PEM file, in place
    /// of the system's ("" = the system's). For a service with a certificate of its own. The
    /// file is read by the first request that connects and kept for a day.
    void SetCaFile(std::string path) { caFile_ = std::move(path); }
    /// Largest answer body accepted for requests made from now on; a larger one fails the request.
    void SetMaxResponseBytes(std::size_t bytes);

    /// Starts a GET of `url`; `callback` follows from a later Pump().
    void Get(const std::string& url, Callback callback);
    /// Starts a POST of `fields` as multipart/form-data to `url`; `callback` follows from a later Pump().
    void PostMultipart(const std::string& url, const std::vector<HttpFormField>& fields, Callback callback);

    /// Calls back the requests that ended since the last call, without blocking: an answer the
    /// network thread is handing over at that moment waits for the next call. Costs nothing
    /// when no request is running. Callbacks may start new requests; they must not destroy
    /// this client.
    void Pump();
    /// Number of requests started and not yet called back.
    std::size_t ActiveCount() const { return transfers_.size(); }
    /// Sleeps until some request has ended (its callback is due from Pump()) or `limit` passes;
    /// returns at once when no request is running. For tools and tests that wait on requests,
    /// never for the frame loop.
    void WaitForActivity(std::chrono::milliseconds limit);

    /// `text` percent-encoded for use as one value of a URL query.
    static std::string Escape(std::string_view text);

private:
    struct Transfer;
    struct Ended;
    class Network;
    void Launch(std::unique_ptr<Transfer> transfer, const std::string& url);

    std::unique_ptr<Network> network_; ///< the network thread and what it shares with this one
    std::chrono::milliseconds connectTimeout_ = kDefaultConnectTimeout;
    std::chrono::milliseconds totalTimeout_ = kDefaultTotalTimeout;
    std::size_t maxResponseBytes_ = kDefaultMaxResponseBytes;
    std::string caFile_;
    std::vector<std::unique_ptr<Transfer>> transfers_; ///< started and not yet called back
    std::vector<Transfer*> unstarted_; ///< made, and not yet handed to the network thread
    std::vector<Ended> arrived_; ///< Pump()'s hand-over buffer, kept to reuse its storage
};

} // namespace rk
