/*
 * Serves the leaderboard over HTTP with libmicrohttpd, from opening the listening socket to
 * answering with text, JSON or HTML. The library calls OnRequest several times for one request;
 * Handle keeps a RequestState between those calls and OnCompleted frees it. Requests other than
 * uploads are routed on the first call, while an upload's body is collected piece by piece through
 * OnField and judged by Upload once it has ended. The daemon's threads share one Impl with its
 * store, options and rate limiters. Bind has to succeed before Serve, which blocks until Stop is
 * called.
 */
#include "board/BoardServer.h"

#include "board/BoardFields.h"
#include "board/BoardPage.h"
#include "board/BoardStore.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <map>
#include <optional>

namespace rk {

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kHtmlType = "text/html; charset=utf-8";
constexpr const char* kJsonType = "application/json";
/// How much of a too-large body is read and dropped, so the client can read its 413, before
/// the connection is cut.
constexpr std::size_t kDrainBytes = 1024 * 1024;

/// What the service answers to one request.
struct Answer {
    // Answers are built by position (status, body, type, retry seconds), so the order of these
    // fields matters.
    int status = 200;
    std::string body;
    // Points to one of the constants above; Send compares this pointer to recognise a page.
    const char* type = kTextType;
    int retryAfterSeconds = 0; ///< sent as Retry-After when not 0
    bool close = false; ///< end the connection after it (the rest of the request is unread)
};

// Refusals are plain text, so a message may repeat what the client sent, as Route does with the
// path, without it being read as markup.
Answer Refuse(int status, std::string message) { return Answer{status, std::move(message), kTextType, 0}; }

// Wall-clock time for the rate limiters. The age of a request is measured on the steady clock
// instead, which clock adjustments do not move.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Rounds down to the whole second before 1970 too: -1 ms gives 1969-12-31T23:59:59Z. gmtime_r
// writes to a local buffer, since the daemon's threads may format dates at the same time.
std::string FormatDate(std::int64_t dateMs) {
    const std::time_t seconds = static_cast<std::time_t>(dateMs / 1000 - (dateMs % 1000 < 0 ? 1 : 0));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Like the other checks that return an optional Answer, gives nothing when the value is fine and a
// ready refusal otherwise, so a caller can write `if (auto refusal = ...) return *refusal`.
std::optional<Answer> CheckPublicKey(const std::string& value) {
    if (BoardFields::IsPublicKey(value)) return std::nullopt;
    return Refuse(400, "publicKey: expected 64 lowercase hexadecimal characters");
}

std::optional<Answer> CheckUserGuidShape(const std::string& value) {
    if (BoardFields::IsUserGuidShape(value)) return std::nullopt;
    return Refuse(400, "userGuid: expected an identifier issued by /authorize (32 lowercase hexadecimal characters)");
}

// A well-formed identifier that the store does not know gets 403; one of the wrong shape has
// already been refused with 400.
Answer UnknownUserGuid() { return Refuse(403, "userGuid: not issued by this service; ask /authorize for one"); }

// The limit counts bytes, not characters: 21 three-byte characters (63 bytes) fit in 64, 22 (66
// bytes) do not. The same rule covers names being stored and names used as a filter.
std::optional<Answer> CheckUsername(const std::string& value) {
    if (value.empty() || value.size() > BoardFields::kMaxUsernameBytes || !BoardFields::IsShownName(value)) {
        return Refuse(400,
                      "username: expected 1 to " + std::to_string(BoardFields::kMaxUsernameBytes) +
                          " bytes of UTF-8 text without control or format characters (such as direction "
                          "overrides or zero-width characters), and not only spaces");
    }
    return std::nullopt;
}

// `what` completes the sentence "too many ...". The wait is given both in the text and, through
// Send, as the Retry-After header.
Answer TooMany(const RateLimiter& limit, const std::string& what) {
    Answer a = Refuse(429, "too many " + what + "; try again in " + std::to_string(limit.RetryAfterSeconds()) + " s");
    a.retryAfterSeconds = limit.RetryAfterSeconds();
    return a;
}

/// A query parameter as it arrived (decoded, NUL bytes kept); "" for a name without a value.
std::optional<std::string> Param(MHD_Connection* c, const char* name) {
    const char* value = nullptr;
    std::size_t length = 0;
    // The variant with a length is needed to keep NUL bytes: read as a C string, a value would end
    // at the first one and the checks would pass judgement on only part of it.
    if (MHD_lookup_connection_value_n(c, MHD_GET_ARGUMENT_KIND, name, std::strlen(name), &value, &length) != MHD_YES) {
        return std::nullopt;
    }
    return value ? std::string(value, length) : std::string();
}

/// Reads an optional non-negative count parameter; absent gives 0.
std::optional<Answer> ReadCount(MHD_Connection* c, const char* name, std::int32_t& out) {
    out = 0;
    auto text = Param(c, name);
    if (!text) return std::nullopt;
    // A parameter that is present but empty is refused, because ParseCount gives nothing for empty
    // text; only leaving it out means 0.
    auto value = BoardFields::ParseCount(*text);
    if (!value) return Refuse(400, std::string(name) + ": expected a non-negative decimal integer");
    out = *value;
    return std::nullopt;
}

/// The address a client is limited by: IPv4 as it is, IPv6 by its /64 (one subscriber's
/// network, which hands its devices any number of addresses).
std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address && address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
        return text;
    }
    if (address && address->sa_family == AF_INET6) {
        in6_addr a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        // An IPv6 socket can report an IPv4 client as a mapped address, with the IPv4 part in the
        // last four bytes. Without this case the zeroing below would wipe that part, and all such
        // clients would share a single limit.
        if (IN6_IS_ADDR_V4MAPPED(&a)) {
            inet_ntop(AF_INET, &a.s6_addr[12], text, sizeof text);
            return text;
        }
        // Clears the lower 64 bits, so addresses that differ only there give the same text and
        // count against one limit.
        std::fill(a.s6_addr + 8, a.s6_addr + 16, 0);
        inet_ntop(AF_INET6, &a, text, sizeof text);
        return std::string(text) + "/64";
    }
    // Clients without a usable IP address all share this one key.
    return "unknown";
}

/// What one request carries between the calls the HTTP library makes while its body arrives.
struct RequestState {
    std::string client; ///< the address rate limits count against
    // Set once the headers of an upload have been accepted; while it is false, Handle drops body
    // bytes unread.
    bool upload = false;
    bool answered = false; ///< a refusal went out before the body had all arrived
    // Set when the form parser fails; the parser is not fed again and the refusal waits for the
    // end of the body.
    bool malformed = false;
    // Bytes that really arrived, which also covers bodies sent without a Content-Length.
    std::size_t bodyBytes = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    // Owned by this state and created only for uploads. It holds a pointer back to this object for
    // OnField, so the two must live equally long.
    MHD_PostProcessor* post = nullptr;
    std::map<std::string, std::string> fields; ///< the first value of each form field
    bool skippingPart = false; ///< a repeated field: its later values are ignored

    ~RequestState() {
        if (post) MHD_destroy_post_processor(post);
    }
};

} // namespace

// What the library's callbacks work on. The static functions are the C entry points: OnRequest
// gets the Impl as `cls`, whereas OnField gets the RequestState of its request.
struct BoardServer::Impl {
    Impl(BoardStore& s, BoardServerOptions o)
        : store(s),
          options(std::move(o)),
          authorizeLimit(options.authorizePerAddress),
          uploadLimit(options.uploadsPerAddress),
          playerLimit(options.uploadsPerPlayer) {}

    static MHD_Result OnRequest(void* cls, MHD_Connection* c, const char* url, const char* method, const char* version, const char* data,
                                std::size_t* size, void** state);
    static void OnCompleted(void* cls, MHD_Connection* c, void** state, MHD_RequestTerminationCode code);
    static MHD_Result OnField(void* cls, MHD_ValueKind kind, const char* key, const char* filename, const char* contentType,
                              const char* encoding, const char* data, std::uint64_t off, std::size_t size);

    MHD_Result Handle(MHD_Connection* c, const std::string& url, const std::string& method, const char* data, std::size_t* size,
                      void** state);
    MHD_Result Send(MHD_Connection* c, const Answer& answer);
    std::string ClientOf(MHD_Connection* c);
    Answer Route(MHD_Connection* c, const std::string& url, const std::string& method, RequestState& s);
    Answer Authorize(RequestState& s);
    Answer Get(MHD_Connection* c);
    Answer Upload(RequestState& s);
    Answer Index(MHD_Connection* c);
    Answer Board(MHD_Connection* c, const std::string& publicKey);
    // Asks for the connection to be closed because the rest of the body may still be on its way
    // and would otherwise stand where the next request should begin.
    Answer TooLarge() const {
        Answer a = Refuse(413, "request body larger than " + std::to_string(options.maxBodyBytes) + " bytes");
        a.close = true;
        return a;
    }

    // Held by reference, so the store must outlive the server.
    BoardStore& store;
    // Must stay declared before the limiters: members are initialised in declaration order, and
    // the limiters are built from these options.
    BoardServerOptions options;
    // This limit and uploadLimit count by client address; playerLimit counts by user identifier.
    RateLimiter authorizeLimit;
    RateLimiter uploadLimit;
    RateLimiter playerLimit;
    // Set only while Serve is running the event loop, null otherwise.
    MHD_Daemon* daemon = nullptr;
};

MHD_Result BoardServer::Impl::OnRequest(void* cls, MHD_Connection* c, const char* url, const char* method, const char*, const char* data,
                                        std::size_t* size, void** state) {
    auto* self = static_cast<Impl*>(cls);
    // An exception must not unwind into the C library that made this call, so those derived from
    // std::exception end here.
    try {
        return self->Handle(c, url ? url : "", method ? method : "", data, size, state);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rollkey-board: %s\n", e.what());
        if (size) *size = 0;
        auto* s = static_cast<RequestState*>(*state);
        if (s && s->answered) return MHD_NO;
        if (s) s->answered = true;
        return self->Send(c, Refuse(500, std::string("internal error: ") + e.what()));
    }
}

// Called by the library when a request is over, however it ended. This is where the state
// allocated in Handle is deleted; if the request ended before Handle ran, the pointer is null and
// the delete does nothing.
void BoardServer::Impl::OnCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
    delete static_cast<RequestState*>(*state);
    *state = nullptr;
}

// Receives a form value in one or more pieces, `off` being the piece's position within the value.
// Parts without a name are ignored.
MHD_Result BoardServer::Impl::OnField(void* cls, MHD_ValueKind, const char* key, const char*, const char*, const char*, const char* data,
                                      std::uint64_t off, std::size_t size) {
    auto* s = static_cast<RequestState*>(cls);
    if (!key) return MHD_YES;
    if (off == 0) {
        // Offset 0 starts a new value. The entry is made even when the piece is empty, so an empty
        // field counts as present in Upload. With score sent as 5 and then as 9, the second
        // insertion fails, its pieces are skipped and 5 stays.
        auto [it, added] = s->fields.try_emplace(key);
        s->skippingPart = !added;
    }
    // Memory stays bounded because Handle checks the running body size before it passes a piece to
    // the parser.
    if (!s->skippingPart && size > 0) s->fields[key].append(data, size);
    return MHD_YES;
}

MHD_Result BoardServer::Impl::Send(MHD_Connection* c, const Answer& answer) {
    // The body is copied because the library sends it after this function has returned, when the
    // caller's Answer may be gone.
    MHD_Response* response =
        MHD_create_response_from_buffer(answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, "Content-Type", answer.type);
    // Keeps browsers from guessing a type other than the declared one, such as HTML for a text
    // refusal that repeats the requested path.
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    // This compares pointers, not characters: a page gets the policy only if its Answer uses
    // kHtmlType itself rather than another literal with the same text.
    if (answer.type == kHtmlType) {
        // The pages need no script, so a browser is told to run none even if escaping failed.
        MHD_add_response_header(response, "Content-Security-Policy",
                                "default-src 'none'; style-src 'unsafe-inline'; form-action 'none'; frame-ancestors 'none'");
    }
    if (answer.close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    if (answer.retryAfterSeconds > 0) {
        MHD_add_response_header(response, "Retry-After", std::to_string(answer.retryAfterSeconds).c_str());
    }
    const MHD_Result queued = MHD_queue_response(c, static_cast<unsigned>(answer.status), response);
    // Drops only this function's reference; a queued response keeps its own until it has been
    // sent.
    MHD_destroy_response(response);
    return queued;
}

// Finds the address that limits count against. The forwarded header is consulted only if the
// direct peer is the configured proxy, since other clients could write anything into it.
std::string BoardServer::Impl::ClientOf(MHD_Connection* c) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    std::string peer = AddressText(info ? info->client_addr : nullptr);
    // `peer` has the form AddressText produces, so an IPv6 proxy matches only when the option is
    // written as its network with "/64".
    if (options.trustedProxy.empty() || peer != options.trustedProxy) return peer;
    // The proxy appends the address it saw last; entries before it are the client's own say.
    const char* forwarded = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "X-Forwarded-For");
    if (!forwarded) return peer;
    std::string list = forwarded;
    const std::size_t comma = list.rfind(',');
    std::string last = comma == std::string::npos ? list : list.substr(comma + 1);
    // The list "x, y" gives " y" and then "y". If only spaces follow the last comma, both erases
    // leave an empty string and the peer's own address is used.
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    return last.empty() ? peer : last;
}

// Runs as a small state machine: the first call sees the headers, calls with a non-zero `*size`
// bring pieces of the body, and a later call with size 0 marks its end. Returning MHD_YES
// continues the request and MHD_NO cuts the connection.
MHD_Result BoardServer::Impl::Handle(MHD_Connection* c, const std::string& url, const std::string& method, const char* data,
                                     std::size_t* size, void** state) {
    if (*state == nullptr) {
        auto* s = new RequestState;
        *state = s;
        s->client = ClientOf(c);
        // With no callback given, the library only returns the number of headers.
        if (MHD_get_connection_values(c, MHD_HEADER_KIND, nullptr, nullptr) > options.maxHeaders) {
            s->answered = true;
            Answer a = Refuse(431, "request headers: more than " + std::to_string(options.maxHeaders));
            a.close = true;
            return Send(c, a);
        }
        if (method == "POST" && url == "/entry/upload") {
            // Checked before the body is read, so an address over its limit costs no parsing.
            // Uploads refused further down have already passed through this limiter.
            if (!uploadLimit.Allow(s->client, NowMs())) {
                s->answered = true;
                return Send(c, TooMany(uploadLimit, "uploads from this address"));
            }
            const char* type = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE);
            const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            // Spares reading a body that announces itself as too large. A number too big to
            // represent becomes the largest value and is refused as well. Without the header, the
            // size is checked as pieces arrive.
            if (length && std::strtoull(length, nullptr, 10) > options.maxBodyBytes) {
                s->answered = true;
                return Send(c, TooLarge());
            }
            // Compares only the 19 characters of the type, without regard to case, because a
            // boundary parameter follows it.
            if (type && strncasecmp(type, "multipart/form-data", 19) == 0) {
                s->post = MHD_create_post_processor(c, 4096, &OnField, s);
            }
            // Also reached when the type is right but the parser could not be created, for example
            // because the boundary is missing.
            if (!s->post) {
                s->answered = true;
                return Send(c,
                            Refuse(400,
                                   "expected a multipart/form-data body with the fields publicKey, username, "
                                   "score, extra and userGuid"));
            }
            s->upload = true;
            // Accepting without queuing a response tells the library to go on and deliver the
            // body.
            return MHD_YES;
        }
        s->answered = true;
        return Send(c, Route(c, url, method, *s));
    }
    auto* s = static_cast<RequestState*>(*state);
    if (*size > 0) {
        // Kept before `*size` is zeroed. Zero reports the whole piece as consumed; otherwise the
        // library would offer the remaining bytes again.
        const std::size_t arrived = *size;
        *size = 0;
        if (!s->upload) return MHD_YES;
        // Runs only when a piece arrives, so it catches slow senders; a connection that falls
        // silent is ended by the daemon's idle timeout.
        if (std::chrono::steady_clock::now() - s->start > std::chrono::seconds(options.requestTimeoutSeconds)) {
            return MHD_NO; // a body trickling in for this long holds memory for nothing
        }
        s->bodyBytes += arrived;
        if (s->bodyBytes > options.maxBodyBytes) {
            // A body without a length (chunked) is found too large only now: refuse it at once,
            // and drop what still comes for a while so the client reads the refusal.
            if (!s->answered && Send(c, TooLarge()) == MHD_YES) s->answered = true;
            // With a limit of 16384 bytes, for instance, pieces are dropped until the total passes
            // 16384 + 1048576 = 1064960, and then the connection is cut.
            return s->bodyBytes > options.maxBodyBytes + kDrainBytes ? MHD_NO : MHD_YES;
        }
        if (!s->malformed && MHD_post_process(s->post, data, arrived) != MHD_YES) s->malformed = true;
        return MHD_YES;
    }
    // An upload refused while its body was arriving needs nothing more at the end.
    if (s->answered) return MHD_YES;
    s->answered = true;
    // Sends the refusal if it could not be queued while the body was arriving. It comes before the
    // malformed check, so a body with both problems is reported as too large.
    if (s->bodyBytes > options.maxBodyBytes) return Send(c, TooLarge());
    if (s->malformed) return Send(c, Refuse(400, "body: not a well-formed multipart/form-data body"));
    return Send(c, Upload(*s));
}

// Chooses the handler by exact path, or by prefix for a board's page. Uploads do not come here,
// because Handle keeps them until their body is complete. Other methods and paths get a 404 that
// lists what exists.
Answer BoardServer::Impl::Route(MHD_Connection* c, const std::string& url, const std::string& method, RequestState& s) {
    // HEAD takes the same route as GET; the library leaves the body out when it sends the reply.
    if (method == "GET" || method == "HEAD") {
        if (url == "/authorize") return Authorize(s);
        if (url == "/get") return Get(c);
        if (url == "/") return Index(c);
        // rfind starting at position 0 can match only at the beginning, which makes it a prefix
        // test. The 7 skips "/board/", and Board checks what is left.
        if (url.rfind("/board/", 0) == 0) return Board(c, url.substr(7));
    }
    return Refuse(404,
                  "no such endpoint: " + method + " " + url +
                      " (the service offers GET /authorize, GET /get, POST /entry/upload and the pages GET / "
                      "and GET /board/{publicKey})");
}

// Each successful call issues a new identifier from the store, so the limit by address is checked
// first.
Answer BoardServer::Impl::Authorize(RequestState& s) {
    if (!authorizeLimit.Allow(s.client, NowMs())) return TooMany(authorizeLimit, "identifiers asked from this address");
    return Answer{200, store.IssueUserGuid(), kTextType, 0};
}

// Checks the parameters before asking the store anything, and reports the first one that fails.
// The user identifier is looked up only after its shape and the other parameters have passed.
Answer BoardServer::Impl::Get(MHD_Connection* c) {
    BoardQuery query;
    query.publicKey = Param(c, "publicKey").value_or("");
    const std::string userGuid = Param(c, "userGuid").value_or("");
    if (auto refusal = CheckPublicKey(query.publicKey)) return *refusal;
    if (auto refusal = CheckUserGuidShape(userGuid)) return *refusal;
    if (auto order = Param(c, "isInAscendingOrder")) {
        auto ascending = BoardFields::ParseBool(*order);
        if (!ascending) return Refuse(400, "isInAscendingOrder: expected True or False");
        query.ascending = *ascending;
    }
    if (auto refusal = ReadCount(c, "skip", query.skip)) return *refusal;
    if (auto refusal = ReadCount(c, "take", query.take)) return *refusal;
    if (auto refusal = ReadCount(c, "timePeriod", query.periodHours)) return *refusal;
    query.username = Param(c, "username").value_or("");
    // An empty name skips the check, which would refuse it, and goes to the store as an empty
    // string just like an absent one.
    if (!query.username.empty()) {
        if (auto refusal = CheckUsername(query.username)) return *refusal;
    }
    if (!store.IsKnownUserGuid(userGuid)) return UnknownUserGuid();
    query.viewer = userGuid;

    // Made an array explicitly so that a query without results gives `[]`; a default JSON value
    // would give `null`.
    nlohmann::json entries = nlohmann::json::array();
    for (const BoardEntry& e : store.Query(query)) {
        // Only the caller's own rows show an identifier. It is all that Upload asks for to tell
        // who a run belongs to, so other players' are returned as empty text.
        entries.push_back({{"Username", e.username},
                           {"Score", e.score},
                           {"Date", FormatDate(e.dateMs)},
                           {"Extra", e.extra},
                           {"UserGuid", e.userGuid == userGuid ? e.userGuid : std::string()},
                           {"Rank", e.rank}});
    }
    // Written on one line. Text that is not valid UTF-8 has its bad bytes replaced, where the
    // default handler would throw and lose the whole reply.
    return Answer{200, entries.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJsonType, 0};
}

Answer BoardServer::Impl::Upload(RequestState& s) {
    // `extra` is not in this list because it is optional.
    for (const char* name : {"publicKey", "username", "score", "userGuid"}) {
        if (!s.fields.count(name)) return Refuse(400, std::string(name) + ": missing");
    }
    const std::string& publicKey = s.fields["publicKey"];
    const std::string& username = s.fields["username"];
    // Adds an empty string when the field was not sent. Inserting into a std::map leaves
    // references to other elements valid, so those taken above still hold.
    const std::string& extra = s.fields["extra"];
    const std::string& userGuid = s.fields["userGuid"];
    if (auto refusal = CheckPublicKey(publicKey)) return *refusal;
    if (auto refusal = CheckUsername(username)) return *refusal;
    const auto score = BoardFields::ParseScore(s.fields["score"]);
    if (!score) return Refuse(400, "score: expected a decimal 32-bit integer");
    if (extra.size() > BoardFields::kMaxExtraBytes || !BoardFields::IsCleanText(extra)) {
        return Refuse(400,
                      "extra: expected at most " + std::to_string(BoardFields::kMaxExtraBytes) +
                          " bytes of UTF-8 text without control or format characters");
    }
    if (auto refusal = CheckUserGuidShape(userGuid)) return *refusal;
    // Comes after all the field checks, so an upload with a mistake in it never reaches the
    // player's limiter, and its keys always have the shape of an identifier.
    if (!playerLimit.Allow(userGuid, NowMs())) return TooMany(playerLimit, "uploads by this player");

    switch (store.Upload(publicKey, userGuid, username, *score, extra)) {
    case UploadOutcome::Stored:
        return Answer{200, "stored", kTextType, 0};
    // An upload that does not beat the stored score is still answered with 200, and only the text
    // tells the two results apart.
    case UploadOutcome::KeptBetter:
        return Answer{200, "kept: this player's entry on the board already has a better score", kTextType, 0};
    case UploadOutcome::UnknownUser:
        break;
    }
    return UnknownUserGuid();
}

Answer BoardServer::Impl::Index(MHD_Connection* c) {
    const std::string after = Param(c, "after").value_or("");
    if (!after.empty() && !BoardFields::IsPublicKey(after)) {
        return Refuse(400, "after: expected the 64-character public key of a board");
    }
    // Asks for one board more than a page shows, to learn whether another page follows. With 51
    // keys returned, the last is dropped and the 50th becomes `nextAfter`, so the next page begins
    // with the 51st; with exactly 50 there is no link.
    std::vector<std::string> keys = store.Boards(after, BoardPage::kBoardsPerPage + 1);
    std::string nextAfter;
    if (keys.size() > static_cast<std::size_t>(BoardPage::kBoardsPerPage)) {
        keys.resize(BoardPage::kBoardsPerPage);
        nextAfter = keys.back();
    }
    std::vector<BoardSummary> boards;
    // Runs one query per board for its best entry, at most 50 for a page. A board with no entries
    // is left out.
    for (const std::string& key : keys) {
        BoardQuery top;
        top.publicKey = key;
        top.take = 1;
        auto best = store.Query(top);
        if (!best.empty()) boards.push_back({key, best.front()});
    }
    return Answer{200, BoardPage::RenderIndex(boards, nextAfter), kHtmlType, 0};
}

Answer BoardServer::Impl::Board(MHD_Connection* c, const std::string& publicKey) {
    // The key is part of the path here, so a wrong one is a page that does not exist (404) rather
    // than a bad parameter (400).
    if (!BoardFields::IsPublicKey(publicKey)) {
        return Refuse(404, "no such board: a board's address is /board/ and its 64 lowercase hexadecimal characters");
    }
    std::int32_t page = 1;
    if (auto text = Param(c, "page")) {
        auto value = BoardFields::ParseCount(*text);
        // The upper bound also keeps the skip below small: (100000 - 1) * 50 = 4999950, well
        // within 32 bits.
        if (!value || *value < 1 || *value > 100000) return Refuse(400, "page: expected a whole number from 1 to 100000");
        page = *value;
    }
    BoardQuery query;
    query.publicKey = publicKey;
    // Page 3 skips 100 entries and asks for 51: the 50 to show and one that only tells whether
    // page 4 exists.
    query.skip = (page - 1) * BoardPage::kEntriesPerPage;
    query.take = BoardPage::kEntriesPerPage + 1;
    std::vector<BoardEntry> entries = store.Query(query);
    const bool hasNext = entries.size() > static_cast<std::size_t>(BoardPage::kEntriesPerPage);
    if (hasNext) entries.resize(BoardPage::kEntriesPerPage);
    return Answer{200, BoardPage::RenderBoard(publicKey, entries, page, hasNext), kHtmlType, 0};
}

BoardServer::BoardServer(BoardStore& store, BoardServerOptions options) : impl_(std::make_unique<Impl>(store, std::move(options))) {}

// Stops first, so that a thread started by ServeInBackground has ended before the members it uses
// are destroyed. The socket is closed here only if the event loop never took it over.
BoardServer::~BoardServer() {
    Stop();
    if (socket_ >= 0) close(socket_);
}

bool BoardServer::Bind(const std::string& host, int port, std::string& error) {
    // Port 0 is allowed and lets the system choose a free one, which is read back at the end.
    if (port < 0 || port > 65535) {
        error = "port " + std::to_string(port) + " is not between 0 and 65535";
        return false;
    }
    addrinfo hints{}; // ai_family 0: IPv4 or IPv6, whichever the host names
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0) {
        // A host name can stand for several addresses; they are tried in order until one can be
        // bound and listened on.
        for (addrinfo* a = found; a && socket_ < 0; a = a->ai_next) {
            const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0) continue;
            const int on = 1;
            // Lets a restarted server bind the port again while old connections on it are still in
            // their closing wait.
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0) {
                socket_ = fd;
            } else {
                close(fd);
            }
        }
        freeaddrinfo(found);
    }
    if (socket_ < 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + " (address in use or not available)";
        return false;
    }
    // Asks the socket for its real port, since after binding to port 0 only the system knows it.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return true;
}

void BoardServer::Serve() {
    {
        std::lock_guard lock(mutex_);
        // If Stop came first, its notification is already past and there is nothing to start.
        // Without a bound socket there is nothing to serve either.
        if (stopRequested_ || socket_ < 0) return;
    }
    const BoardServerOptions& o = impl_->options;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &length);
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL;
    // The library has to be told the family of the socket it is handed.
    if (bound.ss_family == AF_INET6) flags |= MHD_USE_IPv6;
    const unsigned cores = std::thread::hardware_concurrency();
    // A configured count is used as it is. Otherwise the number of cores is held between 2 and 16:
    // 4 cores give 4 threads, 32 give 16, and an unknown count, reported as 0, gives 2.
    const unsigned threads = o.threads > 0 ? static_cast<unsigned>(o.threads) : std::clamp(cores, 2u, 16u);
    // These options are C variadic arguments, read back with the type each option expects, hence
    // the casts. A negative limit per address becomes 0, which means no limit. The port argument
    // is 0 because the socket is already bound.
    impl_->daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Impl::OnRequest, impl_.get(), MHD_OPTION_LISTEN_SOCKET, socket_, MHD_OPTION_THREAD_POOL_SIZE, threads,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, o.connectionMemoryBytes, MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(o.maxConnections),
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(std::max(0, o.maxConnectionsPerAddress)), MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(o.idleTimeoutSeconds), MHD_OPTION_NOTIFY_COMPLETED, &Impl::OnCompleted, impl_.get(),
        MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_END);
    // On failure `socket_` is unchanged, so the destructor still closes it.
    if (!impl_->daemon) {
        std::fprintf(stderr,
                     "rollkey-board: cannot start the HTTP event loop (connection limit above the open-file "
                     "limit?)\n");
        return;
    }
    socket_ = -1; // the event loop owns the socket now and closes it when it stops
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping and after each wake-up, so a Stop that came while
    // the daemon was starting is not missed and a spurious wake-up does not end the service.
    stopped_.wait(lock, [this] { return stopRequested_; });
    // Returns once the library's threads have finished, so no callback uses the Impl after this.
    MHD_stop_daemon(impl_->daemon);
    impl_->daemon = nullptr;
}

// The socket has been listening since Bind, so clients that connect before the thread is running
// wait in its queue. A failure to start shows only on stderr.
void BoardServer::ServeInBackground() {
    thread_ = std::thread([this] { Serve(); });
}

// May be called repeatedly and before Serve. The flag is not cleared here, so a later Serve
// returns at once.
void BoardServer::Stop() {
    {
        // The flag changes under the mutex so that the change cannot fall between Serve testing it
        // and going to sleep, where the notification would be lost.
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    stopped_.notify_all();
    // A thread cannot join itself, so a call made from the serving thread only sets the flag.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

} // namespace rk
