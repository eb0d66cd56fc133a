#include "board/BoardServer.h"

#include "board/BoardFields.h"
#include "board/BoardStore.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>

namespace rk {

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";

/// A request that breaks a rule: the status to answer and the message naming the field.
struct Refusal {
    int status;
    std::string message;
};

std::string FormatDate(std::int64_t dateMs) {
    const std::time_t seconds = static_cast<std::time_t>(dateMs / 1000 - (dateMs % 1000 < 0 ? 1 : 0));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::optional<Refusal> CheckPublicKey(const std::string& value) {
    if (BoardFields::IsPublicKey(value)) return std::nullopt;
    return Refusal{400, "publicKey: expected 64 lowercase hexadecimal characters"};
}

std::optional<Refusal> CheckUserGuidShape(const std::string& value) {
    if (BoardFields::IsUserGuidShape(value)) return std::nullopt;
    return Refusal{400, "userGuid: expected an identifier issued by /authorize (32 lowercase hexadecimal characters)"};
}

Refusal UnknownUserGuid() { return Refusal{403, "userGuid: not issued by this service; ask /authorize for one"}; }

std::optional<Refusal> CheckUsername(const std::string& value) {
    if (value.empty() || value.size() > BoardFields::kMaxUsernameBytes || !BoardFields::IsCleanText(value)) {
        return Refusal{400, "username: expected 1 to " + std::to_string(BoardFields::kMaxUsernameBytes) +
                                " bytes of UTF-8 text without control characters"};
    }
    return std::nullopt;
}

void Answer(httplib::Response& res, const Refusal& refusal) {
    res.status = refusal.status;
    res.set_content(refusal.message, kTextType);
}

/// Reads an optional non-negative count parameter; absent gives 0.
std::optional<Refusal> ReadCount(const httplib::Request& req, const char* name, std::int32_t& out) {
    out = 0;
    if (!req.has_param(name)) return std::nullopt;
    auto value = BoardFields::ParseCount(req.get_param_value(name));
    if (!value) return Refusal{400, std::string(name) + ": expected a non-negative decimal integer"};
    out = *value;
    return std::nullopt;
}

} // namespace

/// The HTTP server with its listening socket in reach: the library listens with a backlog of 5,
/// so a burst of clients connecting at once would see dropped connections and one-second
/// retries. Linux lets a second listen() on the socket widen the backlog.
class ListeningServer : public httplib::Server {
public:
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

struct BoardServer::Impl {
    Impl(BoardStore& s, BoardServerOptions o) : store(s), options(o) {}

    void Routes();
    void Authorize(httplib::Response& res);
    void Get(const httplib::Request& req, httplib::Response& res);
    void Upload(const httplib::Request& req, httplib::Response& res);

    BoardStore& store;
    BoardServerOptions options;
    ListeningServer http;
};

void BoardServer::Impl::Routes() {
    http.set_payload_max_length(options.maxBodyBytes);
    http.set_tcp_nodelay(true);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    // A kept-alive connection holds a worker thread while it idles, so a few idle clients would
    // make everyone else wait. Players send a request every few minutes at most: one request
    // per connection costs them nothing and keeps every worker free for the next request.
    http.set_keep_alive_max_count(1);
    if (options.threads > 0) {
        const auto threads = static_cast<std::size_t>(options.threads);
        http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    }
    // Every handler below turns a storage failure into a 500 itself; this catches the rest.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr failure) {
        std::string what = "unknown failure";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "rollkey-board: %s\n", what.c_str());
        res.status = 500;
        res.set_content("internal error: " + what, kTextType);
    });
    const std::size_t maxBody = options.maxBodyBytes;
    http.set_error_handler([maxBody](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 404) {
            res.set_content("no such endpoint: " + req.method + " " + req.path +
                                " (the service offers GET /authorize, GET /get and POST /entry/upload)",
                            kTextType);
        } else if (res.status == 413) {
            res.set_content("request body larger than " + std::to_string(maxBody) + " bytes", kTextType);
        } else if (res.status == 414) {
            res.set_content("request line too long", kTextType);
        } else {
            res.set_content("bad request", kTextType);
        }
    });
    http.Get("/authorize", [this](const httplib::Request&, httplib::Response& res) { Authorize(res); });
    http.Get("/get", [this](const httplib::Request& req, httplib::Response& res) { Get(req, res); });
    http.Post("/entry/upload", [this](const httplib::Request& req, httplib::Response& res) { Upload(req, res); });
}

void BoardServer::Impl::Authorize(httplib::Response& res) {
    res.set_content(store.IssueUserGuid(), kTextType);
}

void BoardServer::Impl::Get(const httplib::Request& req, httplib::Response& res) {
    BoardQuery query;
    query.publicKey = req.get_param_value("publicKey");
    const std::string userGuid = req.get_param_value("userGuid");
    if (auto refusal = CheckPublicKey(query.publicKey)) return Answer(res, *refusal);
    if (auto refusal = CheckUserGuidShape(userGuid)) return Answer(res, *refusal);
    if (req.has_param("isInAscendingOrder")) {
        auto ascending = BoardFields::ParseBool(req.get_param_value("isInAscendingOrder"));
        if (!ascending) return Answer(res, Refusal{400, "isInAscendingOrder: expected True or False"});
        query.ascending = *ascending;
    }
    if (auto refusal = ReadCount(req, "skip", query.skip)) return Answer(res, *refusal);
    if (auto refusal = ReadCount(req, "take", query.take)) return Answer(res, *refusal);
    if (auto refusal = ReadCount(req, "timePeriod", query.periodHours)) return Answer(res, *refusal);
    query.username = req.get_param_value("username");
    if (!query.username.empty()) {
        if (auto refusal = CheckUsername(query.username)) return Answer(res, *refusal);
    }
    if (!store.IsKnownUserGuid(userGuid)) return Answer(res, UnknownUserGuid());

    nlohmann::json entries = nlohmann::json::array();
    for (const BoardEntry& e : store.Query(query)) {
        entries.push_back({{"Username", e.username},
                           {"Score", e.score},
                           {"Date", FormatDate(e.dateMs)},
                           {"Extra", e.extra},
                           {"UserGuid", e.userGuid == userGuid ? e.userGuid : std::string()},
                           {"Rank", e.rank}});
    }
    res.set_content(entries.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void BoardServer::Impl::Upload(const httplib::Request& req, httplib::Response& res) {
    if (!req.is_multipart_form_data()) {
        return Answer(res, Refusal{400, "expected a multipart/form-data body with the fields publicKey, username, "
                                        "score, extra and userGuid"});
    }
    auto field = [&req](const char* name) -> std::optional<std::string> {
        if (!req.has_file(name)) return std::nullopt;
        return req.get_file_value(name).content;
    };
    const char* required[] = {"publicKey", "username", "score", "userGuid"};
    for (const char* name : required) {
        if (!req.has_file(name)) return Answer(res, Refusal{400, std::string(name) + ": missing"});
    }
    const std::string publicKey = *field("publicKey");
    const std::string username = *field("username");
    const std::string scoreText = *field("score");
    const std::string extra = field("extra").value_or("");
    const std::string userGuid = *field("userGuid");

    if (auto refusal = CheckPublicKey(publicKey)) return Answer(res, *refusal);
    if (auto refusal = CheckUsername(username)) return Answer(res, *refusal);
    const auto score = BoardFields::ParseScore(scoreText);
    if (!score) return Answer(res, Refusal{400, "score: expected a decimal 32-bit integer"});
    if (extra.size() > BoardFields::kMaxExtraBytes || !BoardFields::IsCleanText(extra)) {
        return Answer(res, Refusal{400, "extra: expected at most " + std::to_string(BoardFields::kMaxExtraBytes) +
                                            " bytes of UTF-8 text without control characters"});
    }
    if (auto refusal = CheckUserGuidShape(userGuid)) return Answer(res, *refusal);

    switch (store.Upload(publicKey, userGuid, username, *score, extra)) {
    case UploadOutcome::Stored:
        res.set_content("stored", kTextType);
        return;
    case UploadOutcome::KeptBetter:
        res.set_content("kept: this player's entry on the board already has a better score", kTextType);
        return;
    case UploadOutcome::UnknownUser:
        return Answer(res, UnknownUserGuid());
    }
}

BoardServer::BoardServer(BoardStore& store, BoardServerOptions options)
    : impl_(std::make_unique<Impl>(store, options)) {
    impl_->Routes();
}

BoardServer::~BoardServer() { Stop(); }

bool BoardServer::Bind(const std::string& host, int port, std::string& error) {
    if (port < 0 || port > 65535) {
        error = "port " + std::to_string(port) + " is not between 0 and 65535";
        return false;
    }
    if (port == 0) {
        const int bound = impl_->http.bind_to_any_port(host);
        if (bound > 0) port_ = bound;
    } else if (impl_->http.bind_to_port(host, port)) {
        port_ = port;
    }
    if (port_ == 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + " (address in use or not available)";
        return false;
    }
    impl_->http.WidenBacklog();
    return true;
}

void BoardServer::Serve() {
    serving_ = true;
    if (!stopRequested_ && port_ != 0) impl_->http.listen_after_bind();
    serving_ = false;
}

void BoardServer::ServeInBackground() {
    serving_ = true;  // counts as serving from now, so a Stop() right away waits for the thread
    thread_ = std::thread([this] { Serve(); });
}

void BoardServer::Stop() {
    stopRequested_ = true;
    while (serving_ && !impl_->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl_->http.stop();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

} // namespace rk
