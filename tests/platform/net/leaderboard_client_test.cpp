/*
 * Exercises LeaderboardClient over real loopback HTTP against a test board, a scripted server or a
 * port where nothing listens yet. Time and answers advance only when a test pumps: the client's
 * Pump moves its retry clock, while the PumpUntil helpers drive HttpClient until a condition holds
 * or no work is left. A client must have a player identifier before its requests go out, so most
 * tests call Start and wait for HasUserGuid first; the others put one in the prefs or check what
 * happens without it. Captured log lines are compared as closely as results, because a failed
 * fetch shows itself only there.
 */
#include "platform/core/Log.h"
#include "platform/net/LeaderboardClient.h"
#include "platform/net/NetTestSupport.h"
#include "platform/prefs/PrefsStore.h"
#include "tools/board/BoardTestServer.h"

#include <atomic>
#include <optional>
#include <vector>

namespace rk {
namespace {

// Any non-empty key serves here; an empty one is refused before a request is made.
const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Keeps the order of the entries, so one comparison checks ranking as well as membership.
std::vector<std::string> Names(const std::vector<LeaderboardEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.username);
    return names;
}

/// Runs one fetch to its end: the entries, or nothing when no callback came.
std::optional<std::vector<LeaderboardEntry>> Fetch(HttpClient& http, LeaderboardClient& client) {
    std::optional<std::vector<LeaderboardEntry>> got;
    client.FetchEntries(kKey, [&](const std::vector<LeaderboardEntry>& e) { got = e; });
    // A failed fetch makes no callback, so waiting for `got` alone would not end. No active and no
    // queued request means that nothing can still arrive. It also means that the callback, which
    // writes into this local, is finished with it before the return.
    test::PumpUntil(http, [&] { return got.has_value() || (http.ActiveCount() == 0 && client.QueuedCount() == 0); });
    return got;
}

/// Runs one upload to its end: what its callback said, or nothing when no callback came.
std::optional<bool> Upload(HttpClient& http, LeaderboardClient& client, const std::string& name, int score) {
    std::optional<bool> got;
    client.UploadEntry(kKey, name, score, [&](bool ok) { got = ok; });
    // Unlike a fetch, a failed upload does call back, with false. An empty result therefore means
    // something else: the callback never ran.
    test::PumpUntil(http, [&] { return got.has_value() || (http.ActiveCount() == 0 && client.QueuedCount() == 0); });
    return got;
}

TEST(LeaderboardClientTest, IdentifierIsRetriedEveryFiveSecondsUntilTheServiceIsUp) {
    LogCapture log;
    // Nothing listens on this port yet, so the first attempts fail; the board is started on the
    // same port later, under the address the client already has.
    const int port = test::UnusedLoopbackPort();
    test::BoardTestServer board;
    auto prefs = PrefsStore::InMemory();
    HttpClient http;
    LeaderboardClient client(http, "http://127.0.0.1:" + std::to_string(port), prefs.get());
    client.Start();
    test::PumpUntilIdle(http);
    EXPECT_FALSE(client.HasUserGuid());
    EXPECT_TRUE(log.Contains("leaderboard: getting a player identifier failed:")) << "the failure is logged";

    // The waits grow (5 s, 10 s, 20 s...) and the same failure is not logged again.
    for (double wait : {5.0, 10.0, 20.0}) {
        SCOPED_TRACE(wait);
        // The retry clock moves only by what Pump is given. For the first wait, 4.9 s must start
        // nothing, and 0.2 s more, 5.1 s in all, must start exactly one request.
        client.Pump(wait - 0.1);
        EXPECT_EQ(http.ActiveCount(), 0u) << "no new attempt before the wait has passed";
        // The service comes up before the third retry: a request connects as soon as it starts.
        if (wait == 20.0) board.Start(port);
        client.Pump(0.2);
        EXPECT_EQ(http.ActiveCount(), 1u);
        // The first two retries are run to their failure so that the next wait begins. The third
        // is left in flight and completes in the PumpUntil below.
        if (wait < 20.0) test::PumpUntilIdle(http);
    }
    int failureLines = 0;
    // The comparison adds 1 for a matching line and 0 otherwise. Three attempts have failed by
    // now, the one from Start and two retries, yet one line is expected.
    for (const auto& line : log.Lines()) failureLines += line.text.find("getting a player identifier failed") != std::string::npos;
    EXPECT_EQ(failureLines, 1);
    test::PumpUntil(http, [&] { return client.HasUserGuid(); });

    const std::string stored = prefs->GetString(LeaderboardClient::kUserGuidKey);
    EXPECT_TRUE(board.Store().IsKnownUserGuid(stored)) << stored;
    EXPECT_FALSE(log.Contains(stored)) << "the identifier is never logged";

    // A later run takes the stored identifier without asking the service again.
    LeaderboardClient nextRun(http, "http://127.0.0.1:" + std::to_string(port), prefs.get());
    // Both clients share the same prefs, so the identifier saved by the first is there for this
    // Start, and HasUserGuid holds without any pumping.
    nextRun.Start();
    EXPECT_TRUE(nextRun.HasUserGuid());
    EXPECT_EQ(http.ActiveCount(), 0u);
}

TEST(LeaderboardClientTest, TextFromTheServiceIsLoggedEscaped) {
    struct Case {
        const char* name;
        std::string text;
        // Written with one more level of C++ escaping than the log shows: "\\n" here is the two
        // characters backslash and n.
        std::string logged;
    };
    // Readable UTF-8 passes unchanged, while control characters and broken sequences become
    // visible escapes, byte by byte. The backslash is doubled so that the text a\n, typed as three
    // characters, logs as a\\n and cannot be mistaken for an escaped line break. The 8-bit control
    // sequence is valid UTF-8 and is still escaped. Its literal is split in two because a C++ hex
    // escape would otherwise swallow the digits 31 that follow.
    const Case cases[] = {
        {"plain and UTF-8 text", "Игрок O'Neil", "Игрок O'Neil"},
        {"a fake log line", "oops\nleaderboard: player identifier received", "oops\\nleaderboard: player identifier received"},
        {"terminal escape codes", "\x1b[31mred\x1b[0m\r\t\x7f", "\\x1b[31mred\\x1b[0m\\r\\t\\x7f"},
        {"a backslash", "a\\n", "a\\\\n"},
        {"bytes that are not UTF-8", std::string("\xff\xc3(\xe2\x82", 5), "\\xff\\xc3(\\xe2\\x82"},
        {"an 8-bit control sequence",
         "\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeaderboardClient::EscapeForLog(c.text), c.logged);
    }

    test::TestHttpServer server;
    // Sends the same kind of text through the whole path, as the body of a failed identifier
    // request, to show that the failure message is escaped and not just the helper's result.
    server.server.Get("/authorize", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("\x1b]0;owned\x07\nleaderboard: player identifier received", "text/plain");
    });
    server.Start();
    LogCapture log;
    HttpClient http;
    // Without a prefs store there is no saved identifier to take, so Start has to ask /authorize.
    LeaderboardClient client(http, server.BaseAddress(), nullptr);
    client.Start();
    test::PumpUntilIdle(http);
    EXPECT_TRUE(log.Contains("status 500: \\x1b]0;owned\\x07\\nleaderboard: player identifier received")) << log.Lines().size();
    // The line break matters as much as the escape codes: one raw newline would let the body pass
    // for a log line of its own.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find_first_of("\x1b\x07\n"), std::string::npos) << line.text;
    }
}

TEST(LeaderboardClientTest, AnUploadedScoreIsFetchedAtItsRank) {
    test::BoardTestServer board;
    board.Start();
    // These go straight into the store, each under its own new identifier, so they count as three
    // players. The higher score ranks first, so -5000 leads -9000 and -12000.
    for (auto [name, score] : {std::pair{"Fast", -5000}, std::pair{"Slow", -9000}, std::pair{"Slower", -12000}}) {
        ASSERT_EQ(board.Store().Upload(kKey, board.Store().IssueUserGuid(), name, score, " "), UploadOutcome::Stored);
    }
    auto prefs = PrefsStore::InMemory();
    HttpClient http;
    // The extra slash checks that a base address ending in one still leads to the right paths.
    LeaderboardClient client(http, board.BaseAddress() + "/", prefs.get());
    client.Start();
    test::PumpUntil(http, [&] { return client.HasUserGuid(); });

    // The quotes are special in JSON and the ampersand in URL-encoded text, so the name returns
    // unchanged only if it is encoded correctly both on the way out and on the way back.
    const std::string name = "Игрок \"O'Neil\" & co";
    EXPECT_EQ(Upload(http, client, name, -8345), std::optional<bool>(true));
    const auto entries = Fetch(http, client);
    ASSERT_TRUE(entries);
    EXPECT_EQ(Names(*entries), (std::vector<std::string>{"Fast", name, "Slow", "Slower"}));
    // -8345 lies between -5000 and -9000, which puts the entry at index 1; ranks count from 1, so
    // its rank is 2.
    const LeaderboardEntry& mine = (*entries)[1];
    EXPECT_EQ(mine.score, -8345);
    EXPECT_EQ(mine.rank, 2);
    EXPECT_EQ(mine.extra, " ");
    EXPECT_EQ(mine.userGuid, prefs->GetString(LeaderboardClient::kUserGuidKey));
    // Only the player's own entry carries an identifier; another player's comes back empty.
    EXPECT_EQ((*entries)[0].userGuid, "");

    EXPECT_EQ(Upload(http, client, name, -9999), std::optional<bool>(true)) << "a worse score is accepted, not stored";
    // Had -9999 been stored, the entry would have dropped behind the one with -9000, and index 1
    // would hold that score instead.
    EXPECT_EQ(Fetch(http, client)->at(1).score, -8345);
}

TEST(LeaderboardClientTest, RequestsWaitForTheIdentifier) {
    const int port = test::UnusedLoopbackPort();
    test::BoardTestServer board;
    HttpClient http;
    LeaderboardClient client(http, "http://127.0.0.1:" + std::to_string(port), nullptr);
    client.Start();
    test::PumpUntilIdle(http);

    std::optional<bool> uploaded;
    std::optional<std::vector<LeaderboardEntry>> fetched;
    // The fetch is started from inside the upload's callback, so the client has to accept a new
    // request while it is still reporting the result of another.
    client.UploadEntry(kKey, "Early", -100, [&](bool ok) {
        uploaded = ok;
        client.FetchEntries(kKey, [&](const std::vector<LeaderboardEntry>& e) { fetched = e; });
    });
    // Without an identifier the upload is held back, neither sent nor failed.
    EXPECT_EQ(client.QueuedCount(), 1u);
    EXPECT_EQ(http.ActiveCount(), 0u);

    board.Start(port);
    // Five seconds is the first retry wait, so this call starts the identifier request. The board
    // has to be listening before it, or the attempt would fail and the next wait would be longer.
    client.Pump(5.0);
    test::PumpUntil(http, [&] { return fetched.has_value(); });
    EXPECT_EQ(uploaded, std::optional<bool>(true));
    EXPECT_EQ(Names(*fetched), std::vector<std::string>{"Early"});
    EXPECT_EQ(client.QueuedCount(), 0u);
}

TEST(LeaderboardClientTest, TheWaitingQueueIsBounded) {
    HttpClient http;
    LeaderboardClient client(http, "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()), nullptr);
    client.Start();
    test::PumpUntilIdle(http);
    std::vector<int> reported;
    for (int i = 0; i < static_cast<int>(LeaderboardClient::kMaxQueued); ++i) {
        // Each callback records its own index when its upload is given up and -1 when it succeeds,
        // so `reported` shows which upload ended and how.
        client.UploadEntry(kKey, "Ann", i, [&reported, i](bool ok) { reported.push_back(ok ? -1 : i); });
    }
    // Filling the queue to exactly kMaxQueued drops nothing; the limit itself is still allowed.
    EXPECT_TRUE(reported.empty());
    LogCapture log;
    // One upload too many pushes out index 0. The callback runs inside this call, as nothing is
    // pumped before the check, and the queue length stays at the limit.
    client.UploadEntry(kKey, "Ann", 999, [](bool) {});
    EXPECT_EQ(reported, std::vector<int>{0}) << "the oldest upload is given up and reports false";
    EXPECT_EQ(client.QueuedCount(), LeaderboardClient::kMaxQueued);
    EXPECT_TRUE(log.Contains("giving up the oldest upload"));
}

TEST(LeaderboardClientTest, EmptyKeyOrNameIsRefusedWithoutARequest) {
    test::TestHttpServer server;
    // Atomic because the server's handlers run on its own threads while the test reads the count.
    std::atomic<int> requests{0};
    // Runs before routing, so requests to unknown paths count too; Unhandled lets the server go on
    // to the normal route.
    server.server.set_pre_routing_handler([&](const httplib::Request&, httplib::Response&) {
        ++requests;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.server.Get("/authorize", [](const httplib::Request&, httplib::Response& res) { res.set_content("guid-1", "text/plain"); });
    server.Start();
    HttpClient http;
    LeaderboardClient client(http, server.BaseAddress(), nullptr);
    client.Start();
    // With an identifier in hand a valid request would go out at once, so a refused call cannot be
    // confused with one that is merely queued.
    test::PumpUntil(http, [&] { return client.HasUserGuid(); });
    // The identifier request has been counted already, so later checks compare with this value and
    // not with zero.
    const int afterStart = requests.load();

    struct Case {
        const char* name;
        // The flag comes from the loop, so each case reports whether its callback ran in a
        // variable of its own.
        std::function<void(bool&)> call;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"fetch, empty key", [&](bool& c) { client.FetchEntries("", [&](const auto&) { c = true; }); },
         "leaderboard: fetch refused: the public key is empty"},
        {"upload, empty key", [&](bool& c) { client.UploadEntry("", "Ann", 5, [&](bool) { c = true; }); },
         "leaderboard: upload refused: the public key is empty"},
        {"upload, empty name", [&](bool& c) { client.UploadEntry(kKey, "", 5, [&](bool) { c = true; }); },
         "leaderboard: upload refused: the user name is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        bool called = false;
        c.call(called);
        EXPECT_EQ(http.ActiveCount(), 0u);
        // Gives a wrongly started request the chance to finish and call back before the flag is
        // checked.
        test::PumpUntilIdle(http);
        EXPECT_FALSE(called);
        // Stops the test when the count is wrong, since the next lines index the first entry.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text, c.logged);
    }
    EXPECT_EQ(requests.load(), afterStart);
}

/// A stand-in service whose /get and /entry/upload answer the way `mode` says.
class BadServiceTest : public ::testing::Test {
protected:
    enum class Mode { Good, Status500, Body };

    void SetUp() override {
        server.server.Get("/authorize",
                          [](const httplib::Request&, httplib::Response& res) { res.set_content("stand-in-guid", "text/plain"); });
        auto answer = [this](const httplib::Request&, httplib::Response& res) {
            std::string body;
            {
                // The lock covers only the copy. A silent request blocks further down, and holding
                // the mutex there would make the next Answer() wait for it.
                std::lock_guard lock(mutex);
                body = this->body;
            }
            if (body == "silent") {
                server.HoldUntilReleased();
                return;
            }
            res.status = status;
            res.set_content(body, "application/json");
        };
        server.server.Get("/get", answer);
        server.server.Post("/entry/upload", answer);
        server.Start();
        // Short limits keep the cases where the service stays silent from holding up the tests.
        http.SetTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(300));
        client = std::make_unique<LeaderboardClient>(http, server.BaseAddress(), nullptr);
        client->Start();
        // Tests begin with a client that is ready to send, so what they see comes from /get and
        // /entry/upload alone.
        test::PumpUntil(http, [&] { return client->HasUserGuid(); });
    }

    void Answer(int newStatus, std::string newBody) {
        std::lock_guard lock(mutex);
        status = newStatus;
        body = std::move(newBody);
    }

    test::TestHttpServer server;
    HttpClient http;
    // Declared after `http`, which it uses, so it is destroyed first.
    std::unique_ptr<LeaderboardClient> client;
    std::mutex mutex;
    // Atomic because the handler reads it after releasing the mutex.
    std::atomic<int> status{200};
    std::string body = R"([{"Username":"Ok","Score":-1}])";
};

TEST_F(BadServiceTest, AFailedFetchCallsNothingBackAndIsLogged) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* logged;
    };
    // One bad entry rejects the whole list, and entries are numbered from 0, so a bad second one
    // is reported as entry 1. A score must be an integer that fits 32 bits: 1.5 is not rounded,
    // and 4294967296, which is 2 to the power 32, is not cut down to 0. The oversized body is
    // 1048577 bytes, one more than the limit.
    const std::vector<Case> cases = {
        {"status 500", 500, "database on fire", "leaderboard: fetching entries failed: status 500: database on fire"},
        {"status 404", 404, "no board", "leaderboard: fetching entries failed: status 404: no board"},
        {"not JSON", 200, "<html>hello</html>", "leaderboard: fetching entries failed: the answer is not JSON"},
        {"an object", 200, R"({"entries":[]})", "the answer is not a list of entries"},
        {"no score", 200, R"([{"Username":"a"}])", "entry 0 of the answer has no text \"Username\" and integer \"Score\""},
        {"score as text", 200, R"([{"Username":"a","Score":"12"}])", "entry 0 of the answer"},
        {"fractional score", 200, R"([{"Username":"a","Score":1.5}])", "entry 0 of the answer"},
        {"score past 32 bits", 200, R"([{"Username":"a","Score":4294967296}])", "entry 0 of the answer"},
        {"name not text", 200, R"([{"Username":7,"Score":1}])", "entry 0 of the answer"},
        {"second entry bad", 200, R"([{"Username":"a","Score":1},7])", "entry 1 of the answer"},
        {"answer over 1 MiB", 200, std::string(1024 * 1024 + 1, ' '), "answer larger than 1048576 bytes"},
        {"never answers", 200, "silent", "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(c.status, c.body);
        LogCapture log;
        EXPECT_FALSE(Fetch(http, *client));
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "nothing logged" : log.Lines().back().text);

        // The same client gets a good answer after each failure, which shows that no failure
        // leaves it stuck.
        Answer(200, R"([{"Username":"Ok","Score":-1,"Rank":1}])");
        const auto after = Fetch(http, *client);
        ASSERT_TRUE(after) << "the client works on after a failure";
        EXPECT_EQ(Names(*after), std::vector<std::string>{"Ok"});
    }
}

TEST_F(BadServiceTest, AFailedUploadReportsFalseAndIsLogged) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* logged;
    };
    // An oversized answer fails the upload even though its status is 200.
    const std::vector<Case> cases = {
        {"status 500", 500, "database on fire", "leaderboard: uploading an entry failed: status 500: database on fire"},
        {"status 400", 400, "score: expected a decimal 32-bit integer", "status 400: score: expected"},
        {"answer over 1 MiB", 200, std::string(2 * 1024 * 1024, 'x'), "answer larger than 1048576 bytes"},
        {"never answers", 200, "silent", "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(c.status, c.body);
        LogCapture log;
        // Compared with an optional holding false, so a callback that never came would not pass
        // for a reported failure.
        EXPECT_EQ(Upload(http, *client, "Ann", -5), std::optional<bool>(false));
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "nothing logged" : log.Lines().back().text);

        // The answer to an upload need not be JSON, unlike the answer to a fetch.
        Answer(200, "stored");
        EXPECT_EQ(Upload(http, *client, "Ann", -5), std::optional<bool>(true)) << "the client works on";
    }
}

TEST(LeaderboardClientTest, AServiceThatIsDownFailsRequestsUntilItIsBack) {
    const int port = test::UnusedLoopbackPort();
    test::TestHttpServer server;
    auto prefs = PrefsStore::InMemory();
    // A saved identifier makes the client ready at once, so its requests are sent and fail instead
    // of waiting in the queue.
    prefs->SetString(LeaderboardClient::kUserGuidKey, "stand-in-guid");
    HttpClient http;
    LeaderboardClient client(http, "http://127.0.0.1:" + std::to_string(port), prefs.get());
    client.Start();
    {
        LogCapture log;
        EXPECT_FALSE(Fetch(http, client));
        EXPECT_EQ(Upload(http, client, "Ann", -5), std::optional<bool>(false));
        EXPECT_TRUE(log.Contains("leaderboard: fetching entries failed: "));
        EXPECT_TRUE(log.Contains("leaderboard: uploading an entry failed: "));
    }
    // Returns the userGuid parameter as the user name, so the fetched entry reveals which
    // identifier the client sent.
    server.server.Get("/get", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(R"([{"Username":")" + req.get_param_value("userGuid") + R"(","Score":3}])", "application/json");
    });
    server.Start(port);
    // No retry wait has to pass: each request tries the service afresh, so the first one after it
    // is back succeeds.
    const auto entries = Fetch(http, client);
    ASSERT_TRUE(entries);
    EXPECT_EQ(Names(*entries), std::vector<std::string>{"stand-in-guid"}) << "the stored identifier is sent";
}

TEST(LeaderboardClientTest, AnIdentifierTheServiceForgotIsReplaced) {
    test::BoardTestServer board;
    board.Start();
    auto prefs = PrefsStore::InMemory();
    // An identifier the board never issued; Start accepts it from the prefs, and only the upload
    // brings out that it is unknown.
    const std::string forgotten(32, 'e');
    prefs->SetString(LeaderboardClient::kUserGuidKey, forgotten);
    HttpClient http;
    LeaderboardClient client(http, board.BaseAddress(), prefs.get());
    client.Start();
    LogCapture log;
    std::optional<bool> uploaded;
    // The callback sees only the final outcome: the refusal leads to a new identifier and the
    // upload is sent again before true is reported.
    client.UploadEntry(kKey, "Ann", -700, [&](bool ok) { uploaded = ok; });
    test::PumpUntil(http, [&] { return uploaded.has_value(); });
    EXPECT_EQ(uploaded, std::optional<bool>(true)) << "the upload went through under a new identifier";
    EXPECT_TRUE(log.Contains("the service does not know this player's identifier"));
    // The replacement is saved over the old value, so a later run starts with an identifier the
    // board knows.
    const std::string replacement = prefs->GetString(LeaderboardClient::kUserGuidKey);
    EXPECT_NE(replacement, forgotten);
    EXPECT_TRUE(board.Store().IsKnownUserGuid(replacement));
    EXPECT_EQ(Names(*Fetch(http, client)), std::vector<std::string>{"Ann"});
}

TEST(LeaderboardClientTest, APlainHttpAddressOffThisMachineIsWarnedAbout) {
    struct Case {
        const char* base;
        bool warned;
    };
    HttpClient http;
    // Plain http is accepted quietly for the loopback address and localhost, where the traffic
    // stays on this machine.
    for (const Case& c : {Case{"http://board.example.org", true}, Case{"https://board.example.org", false},
                          Case{"http://127.0.0.1:8080", false}, Case{"http://localhost:8080/", false}}) {
        SCOPED_TRACE(c.base);
        LogCapture log;
        // The warning comes from the constructor, so the log capture has to exist before it; the
        // client is never started.
        LeaderboardClient client(http, c.base, nullptr);
        EXPECT_EQ(log.Contains("is not an https address; the player identifier will travel unencrypted"), c.warned);
    }
    EXPECT_EQ(http.ActiveCount(), 0u);
}

TEST(LeaderboardClientTest, AnswersForAClientThatIsGoneAreDropped) {
    test::BoardTestServer board;
    board.Start();
    HttpClient http;
    bool called = false;
    {
        LeaderboardClient client(http, board.BaseAddress(), nullptr);
        client.Start();
        // Without the identifier both calls below would only be queued, and no answer could arrive
        // after the client is gone.
        test::PumpUntil(http, [&] { return client.HasUserGuid(); });
        client.FetchEntries(kKey, [&](const auto&) { called = true; });
        client.UploadEntry(kKey, "Ann", 1, [&](bool) { called = true; });
    }
    // The client went out of scope with its requests unfinished, but `http` still completes them.
    // `called` lives outside the block, so a late callback would be seen here.
    test::PumpUntilIdle(http);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace rk
