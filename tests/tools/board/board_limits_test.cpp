/*
 * Checks which names, request rates, request sizes and connections the board service refuses, and
 * what it answers when it does. Each test starts a server of its own with the limits it needs and
 * runs a table of cases or steps against it. Well-formed requests mostly go through an HTTP
 * client, while malformed ones, and those that need a certain source address, are sent as raw
 * bytes. The rate and connection tests depend on the order of their requests, since each one uses
 * up part of a limit that later ones meet.
 */
#include "tools/board/BoardProcess.h"
#include "tools/board/BoardTestServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace rk {
namespace {

const std::string kKey(64, 'a');

httplib::MultipartFormDataItems UploadForm(const std::string& guid, const std::string& name, int score) {
    return {{"publicKey", kKey, "", ""},
            {"username", name, "", ""},
            {"score", std::to_string(score), "", ""},
            {"extra", " ", "", ""},
            {"userGuid", guid, "", ""}};
}

TEST(BoardNamesTest, NamesThatChangeHowTextIsShownAreRefused) {
    test::BoardTestServer board;
    board.Start();
    httplib::Client client("127.0.0.1", board.Port());
    const std::string guid = client.Get("/authorize")->body;
    struct Case {
        const char* name;
        std::string username;
        int status;
    };
    // The refused names hold invisible or direction-changing characters, or nothing visible at
    // all. The accepted ones show that right-to-left scripts, combining marks, emoji and outer
    // spaces are allowed.
    const std::vector<Case> cases = {
        {"right-to-left override", "abc\u202Egnp.exe", 400},
        {"left-to-right embedding", "\u202Aabc", 400},
        {"pop directional formatting", "abc\u202C", 400},
        {"first strong isolate", "\u2068abc\u2069", 400},
        {"right-to-left mark", "abc\u200F", 400},
        {"arabic letter mark", "abc\u061C", 400},
        {"zero-width space", "Ann\u200B", 400},
        {"zero-width joiner", "A\u200Dnn", 400},
        {"word joiner", "An\u2060n", 400},
        {"byte-order mark", "\uFEFFAnn", 400},
        {"soft hyphen", "An\u00ADn", 400},
        {"line separator", "Ann\u2028", 400},
        {"tag character", "Ann\U000E0041", 400},
        {"only a space", " ", 400},
        {"only spaces", "     ", 400},
        {"only no-break and ideographic spaces", "\u00A0\u3000\u2003", 400},
        {"only a Hangul filler", "\u3164", 400},
        {"spaces around a name", "  Ann  ", 200},
        {"Hebrew letters", "\u05E9\u05DC\u05D5\u05DD", 200},
        {"Arabic letters", "\u0645\u0631\u062D\u0628\u0627", 200},
        {"an accent as a combining mark", "Jose\u0301", 200},
        {"an emoji", "\U0001F3B1 ball", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto upload = client.Post("/entry/upload", UploadForm(guid, c.username, -100));
        ASSERT_TRUE(upload);
        EXPECT_EQ(upload->status, c.status) << upload->body;
        // The same name is then used as a fetch filter, which must follow the same rule as an
        // upload.
        const httplib::Params query = {{"publicKey", kKey}, {"userGuid", guid}, {"username", c.username}};
        auto fetch = client.Get("/get", query, httplib::Headers());
        ASSERT_TRUE(fetch);
        EXPECT_EQ(fetch->status, c.status) << fetch->body;
        if (c.status != 200) {
            // Calling rfind with position 0 tests for a prefix, so the message has to begin with
            // the field's name.
            EXPECT_EQ(upload->body.rfind("username:", 0), 0u) << upload->body;
            EXPECT_NE(upload->body.find("not only spaces"), std::string::npos) << upload->body;
        }
    }
}

TEST(BoardLimitsTest, RateLimitsAnswer429WithRetryAfter) {
    BoardServerOptions options = test::ProtocolTestOptions();
    // The second number is the burst and the first the refill per minute. With {6, 3} three
    // requests pass at once, the fourth is refused, and the next is due in 60 / 6 = 10 seconds,
    // the Retry-After expected below.
    options.authorizePerAddress = {6, 3};
    options.uploadsPerPlayer = {6, 2};
    options.uploadsPerAddress = {6, 5};
    test::BoardTestServer board;
    board.Start(0, options);
    httplib::Client client("127.0.0.1", board.Port());
    std::vector<int> authorize;
    std::vector<std::string> guids;
    for (int i = 0; i < 4; ++i) {
        auto res = client.Get("/authorize");
        ASSERT_TRUE(res);
        authorize.push_back(res->status);
        // The three successful answers supply the guids that the steps below pick by player index.
        if (res->status == 200) guids.push_back(res->body);
        if (res->status == 429) {
            EXPECT_EQ(res->get_header_value("Retry-After"), "10");
            EXPECT_NE(res->body.find("too many identifiers asked from this address"), std::string::npos) << res->body;
        }
    }
    EXPECT_EQ(authorize, (std::vector<int>{200, 200, 200, 429}));

    struct Step {
        const char* name;
        int player;
        int status;
        const char* fragment;
    };
    // The third upload is refused for its player but still counts against the address. The first
    // five steps thus use up the address's burst of five, and the sixth is refused although that
    // player has sent just one upload before.
    const std::vector<Step> steps = {
        {"first upload", 0, 200, "stored"},
        {"second upload, within the player's burst", 0, 200, "kept"},
        {"third upload by the same player", 0, 429, "too many uploads by this player"},
        {"another player has a limit of their own", 1, 200, "stored"},
        {"a third player", 2, 200, "stored"},
        {"the address's sixth upload", 2, 429, "too many uploads from this address"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Name and score stay the same throughout, so a player's second upload brings no better
        // score and is answered "kept".
        auto res = client.Post("/entry/upload", UploadForm(guids[static_cast<std::size_t>(s.player)], "P", -100));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, s.status) << res->body;
        EXPECT_NE(res->body.find(s.fragment), std::string::npos) << res->body;
    }
    EXPECT_EQ(test::StatusOf(test::RawExchange(board.Port(), "GET /authorize HTTP/1.1\r\nHost: b\r\n\r\n", false, "127.0.0.9")), 200)
        << "another address has its own limits";
}

TEST(BoardLimitsTest, OversizedMalformedAndHalfClosedRequestsGetAnAnswer) {
    test::BoardTestServer board;
    board.Start();
    const std::string get = "GET /authorize HTTP/1.1\r\nHost: b\r\n";
    std::string manyHeaders = get;
    // With the Host line this makes 71 headers, over the limit of 64.
    for (int i = 0; i < 70; ++i) manyHeaders += "X-H" + std::to_string(i) + ": v\r\n";
    const std::string chunk(8192, 'x');
    std::string chunked = "POST /entry/upload HTTP/1.1\r\nHost: b\r\nTransfer-Encoding: chunked\r\n"
                          "Content-Type: multipart/form-data; boundary=rk-boundary\r\n\r\n";
    // Each chunk is hexadecimal 2000, or 8,192 bytes. Two reach exactly 16,384 and the third goes
    // over, and as no length is declared, the service has to count while it reads.
    for (int i = 0; i < 3; ++i) chunked += "2000\r\n" + chunk + "\r\n";
    chunked += "0\r\n\r\n";
    struct Case {
        const char* name;
        std::string request;
        bool halfClose;
        int status;
        const char* fragment;
    };
    // The declared-length case sends headers and no body, so the refusal must rest on
    // Content-Length alone. An empty fragment is found in any string, which leaves only the status
    // to check in those cases.
    const std::vector<Case> cases = {
        {"70 headers", manyHeaders + "\r\n", false, 431, "request headers: more than 64"},
        {"a 40 KiB header", get + "X-Big: " + std::string(40 * 1024, 'b') + "\r\n\r\n", false, 431, ""},
        {"a declared body over 16 KiB",
         "POST /entry/upload HTTP/1.1\r\nHost: b\r\nContent-Length: 20000\r\n"
         "Content-Type: multipart/form-data; boundary=rk-boundary\r\n\r\n",
         false, 413, "larger than 16384 bytes"},
        {"a chunked body over 16 KiB", chunked, false, 413, "larger than 16384 bytes"},
        {"a request half-closed after sending", get + "\r\n", true, 200, ""},
        {"a request line without a version", "GET /authorize\r\n\r\n", true, 400, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answer = test::RawExchange(board.Port(), c.request, c.halfClose);
        EXPECT_EQ(test::StatusOf(answer), c.status) << answer.substr(0, 300);
        EXPECT_NE(answer.find(c.fragment), std::string::npos) << answer.substr(0, 300);
    }
}

TEST(BoardLimitsTest, ConnectionsPerAddressAndIdleTimeoutAreBounded) {
    BoardServerOptions options = test::ProtocolTestOptions();
    options.maxConnectionsPerAddress = 4;
    options.idleTimeoutSeconds = 1;
    test::BoardTestServer board;
    board.Start(0, options);
    std::vector<int> held;
    // These four connections send nothing, so they fill the address's slots and later run into the
    // idle timeout.
    for (int i = 0; i < 4; ++i) held.push_back(test::ConnectFrom("127.0.0.7", board.Port()));
    // The event loop's threads take connections from the queue in no set order, so on a busy
    // machine a fifth may overtake one of the four and be served; once the four are all taken,
    // the fifth from the same address is accepted by the kernel and closed by the service.
    std::string refused = "not tried";
    for (int attempt = 0; attempt < 50 && !refused.empty(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        refused = test::RawExchange(board.Port(), "GET /authorize HTTP/1.1\r\nHost: b\r\n\r\n", false, "127.0.0.7");
    }
    EXPECT_EQ(refused, "");
    EXPECT_EQ(test::StatusOf(test::RawExchange(board.Port(), "GET /authorize HTTP/1.1\r\nHost: b\r\n\r\n")), 200)
        << "another address is served meanwhile";
    // Silent connections are closed after the idle timeout, freeing the address's slots.
    const auto begin = std::chrono::steady_clock::now();
    for (int fd : held) {
        // An empty read shows that the service closed the silent connection without sending an
        // error first.
        EXPECT_EQ(test::ReadAll(fd, 8000), "");
        close(fd);
    }
    // The four idle periods run side by side, so the waits do not add up to four full timeouts.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(6));
    // The service counts a closed connection off its address as its event loop gets to it.
    int status = 0;
    // The first attempt is made at once and up to 39 more follow 50 ms apart, which gives the
    // service about two seconds to free a slot.
    for (int attempt = 0; attempt < 40 && status != 200; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        status = test::StatusOf(test::RawExchange(board.Port(), "GET /authorize HTTP/1.1\r\nHost: b\r\n\r\n", false, "127.0.0.7"));
    }
    EXPECT_EQ(status, 200);
}

} // namespace
} // namespace rk
