/*
 * Runs the leaderboard of a loaded level against real HTTP servers on this machine and checks what
 * the table, the player's own score line and the log show. Tests of normal play use the actual
 * service over a temporary database; tests of bad answers use a server with canned routes.
 * Requests finish while frames run, so a test steps the scene until a text, a log line or an
 * active flag shows that the answer is in, and only then checks the rest. The view also fetches by
 * itself on its first frame, and most tests wait for that fetch first so that its result is not
 * taken for a later one.
 */
#include "leaderboard/LeaderboardScene.h"

#include "platform/core/Log.h"
#include "platform/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rk::test {
namespace {

/// Rank r (1-based) of the seeded boards holds −r × 1111 hundredths, shown as these times.
const std::vector<std::string> kSeededTimes = {"0:11", "0:22", "0:33", "0:44", "0:55", "1:6",
                                               "1:17", "1:28", "1:39", "1:51", "2:2",  "2:13"};
// Scores are negated times, so the shortest run has the greatest score. Rank 6 gives -6666, which
// is 66.66 s and is shown as "1:6": the fraction is dropped and the seconds are not padded.
int SeededScore(int rank) { return -rank * 1111; }

bool Same(Rgba a, Rgba b) { return a == b; }

/// Waits for the fill of the board view's first frame, then asks for the board again for
/// `currentPlayer` and waits for that fill.
void Refill(LeaderboardScene& s, const std::string& currentPlayer) {
    // The board needs at least one entry, or the first row never fills and the wait fails. A
    // failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(s.StepUntil([&] { return !s.Name(0).text.empty(); }));
    // Emptying the row makes the second wait meaningful; with the old text still there it would
    // end at once.
    s.Name(0).text.clear();
    s.Board().GetLeaderbord(currentPlayer);
    ASSERT_TRUE(s.StepUntil([&] { return !s.Name(0).text.empty(); }));
}

TEST(OnlineBoard, TheIdentifierIsAskedForAgainWhileTheServiceIsDownAndTheBoardFillsOnceItIsUp) {
    LiveBoard board;
    board.Start();
    // The entry goes into the store, which outlives the server, so it is still there after the
    // restart.
    board.Add("Ann", SeededScore(1));
    board.Stop();
    LogCapture log;
    LeaderboardScene s({.service = board.BaseAddress()});

    ASSERT_TRUE(s.StepUntil([&] { return log.Contains("getting a player identifier failed"); }));
    // At 0.02 s a frame this is 2 s of play, on top of the frames the wait above has run.
    s.Test().Step(100);
    EXPECT_FALSE(s.Client()->HasUserGuid());
    EXPECT_EQ(s.Name(0).text, "");
    EXPECT_GT(s.GetTimer().seconds, 2.0f); // play goes on meanwhile

    // The scene was given its address when it was built, so the service has to come back on the
    // same port.
    board.Start(board.Port());
    ASSERT_TRUE(s.StepUntil([&] { return !s.Name(0).text.empty(); })); // the next attempt, within 5 s
    EXPECT_TRUE(s.Client()->HasUserGuid());
    EXPECT_FALSE(s.Test().GetEngine().Prefs().GetString(LeaderboardClient::kUserGuidKey).empty());
    EXPECT_EQ(s.Name(0).text, "1. Ann");
    EXPECT_EQ(s.Time(0).text, "0:11");
}

TEST(OnlineBoard, ACompletedRunIsUploadedAndComesBackAtItsRank) {
    LiveBoard board;
    board.Start();
    for (auto [name, score] : {std::pair{"P1", -5000}, {"P2", -7000}, {"P3", -9000}, {"P4", -12000}}) board.Add(name, score);
    LogCapture log;
    LeaderboardScene s({.service = board.BaseAddress(), .storedName = "Ann"});
    // With the first fetch already shown, a row reading "3. Ann" can only come from the
    // submission.
    ASSERT_TRUE(s.StepUntil([&] { return s.Name(0).text == "1. P1"; })); // the view's own first fetch

    // 83.456 s becomes 8345 hundredths, which ranks third, between P2's 7000 and P3's 9000.
    s.GetTimer().seconds = 83.456f;
    s.Score().SubmitScore(); // reaches the board through the authored binding
    ASSERT_TRUE(s.StepUntil([&] { return s.Name(2).text == "3. Ann"; }));

    EXPECT_TRUE(log.Has("NameAnn : 8345"));
    const std::vector<BoardEntry> stored = board.Store().Query({.publicKey = kBoardKey});
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[2].username, "Ann");
    // The log carries the positive time, the store its negative, in line with the seeded entries.
    EXPECT_EQ(stored[2].score, -8345);

    const std::vector<std::string> names = {"1. P1", "2. P2", "3. Ann", "4. P3", "5. P4", "", "", "", "", ""};
    const std::vector<std::string> times = {"0:50", "1:10", "1:23", "1:30", "2:0", "", "", "", "", ""};
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(s.Name(row).text, names[row]);
        EXPECT_EQ(s.Time(row).text, times[row]);
        if (row < 5) {
            EXPECT_TRUE(Same(s.Name(row).color, row == 2 ? kPlayerColour : kOtherColour));
        }
    }
    EXPECT_TRUE(s.YourScore().ActiveSelf());
    EXPECT_EQ(s.YourScoreText().text, "3st   1:23");
}

TEST(OnlineBoard, TheTableShowsTheBestEntriesAndMarksThePlayersRows) {
    // One board and what its table must show. Rows count from 0 and ranks from 1, so playerRows
    // {1, 4} means ranks 2 and 5.
    struct Case {
        const char* name;
        int rows;
        std::vector<std::string> entrants; ///< rank 1 first
        std::string currentPlayer;
        std::set<int> playerRows; ///< rows in the player's colour
        bool yourScoreShownBefore;
        bool yourScoreShown;
        std::string yourScoreText;
    };
    // The player's line changes only if a shown row carries exactly the player's name. P11 is on
    // rank 11, past the ten rows, so the line keeps its text and stays hidden; an empty name
    // matches nobody and leaves a visible line visible. With two matches the later one is shown,
    // hence rank 5 for Ann.
    const Case cases[] = {
        {"three entries, ten rows", 10, {"P1", "P2", "P3"}, "P2", {1}, false, true, "2st   0:22"},
        {"twelve entries, ten rows",
         10,
         {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10", "P11", "P12"},
         "P11",
         {},
         false,
         false,
         "kept"},
        {"the player on ranks 2 and 5", 10, {"Q1", "Ann", "Q3", "Q4", "Ann", "Q6"}, "Ann", {1, 4}, false, true, "5st   0:55"},
        {"an empty player name", 4, {"Q1", "Ann", "Q3"}, "", {}, true, true, "kept"},
        {"names are compared exactly", 4, {"ann", "Ann "}, "Ann", {}, false, false, "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveBoard board;
        board.Start();
        // Add issues a new user identifier for each entry, so two entrants named Ann stay two
        // separate entries.
        for (size_t i = 0; i < c.entrants.size(); ++i) board.Add(c.entrants[i], SeededScore(static_cast<int>(i) + 1));
        LeaderboardScene s({.rows = c.rows, .service = board.BaseAddress()});
        ASSERT_TRUE(s.StepUntil([&] { return !s.Name(0).text.empty(); }));
        const Rgba untouched{0.3f, 0.3f, 0.3f, 1};
        // This colour is neither of the two the scene authors, so a row the refill coloured can be
        // told from one it left alone.
        for (int row = 0; row < c.rows; ++row) s.Name(row).color = untouched;
        s.YourScore().SetActive(c.yourScoreShownBefore);
        s.YourScoreText().text = "kept";

        Refill(s, c.currentPlayer);

        // Two entrants on four rows fill 2 rows; twelve entrants on ten rows fill 10. Rows past
        // that have empty texts and keep their colour.
        const int filled = std::min(c.rows, static_cast<int>(c.entrants.size()));
        for (int row = 0; row < c.rows; ++row) {
            SCOPED_TRACE(row);
            if (row < filled) {
                EXPECT_EQ(s.Name(row).text, std::to_string(row + 1) + ". " + c.entrants[row]);
                EXPECT_EQ(s.Time(row).text, kSeededTimes[row]);
                EXPECT_TRUE(Same(s.Name(row).color, c.playerRows.count(row) ? kPlayerColour : kOtherColour));
            } else {
                EXPECT_EQ(s.Name(row).text, "");
                EXPECT_EQ(s.Time(row).text, "");
                EXPECT_TRUE(Same(s.Name(row).color, untouched));
            }
        }
        EXPECT_EQ(s.YourScore().ActiveSelf(), c.yourScoreShown);
        EXPECT_EQ(s.YourScoreText().text, c.yourScoreText);
    }
}

TEST(OnlineBoard, UnderTheColourSafePaletteThePlayersRowsAreMarkedBeyondTheirColour) {
    LiveBoard board;
    board.Start();
    for (int i = 0; i < 3; ++i) board.Add(i == 1 ? "Ann" : "Q" + std::to_string(i + 1), SeededScore(i + 1));
    LeaderboardScene s({.rows = 4, .service = board.BaseAddress()});
    // Set before the first frame runs, so the palette is in force for both fills.
    s.Test().GetEngine().Prefs().SetInt(SaveKeys::kColourSafePalette, 1);
    Refill(s, "Ann");
    EXPECT_EQ(s.Name(0).text, "1. Q1");
    EXPECT_EQ(s.Name(1).text, "> 2. Ann <");
    EXPECT_TRUE(Same(s.Name(1).color, kPlayerColour));
}

/// Answers the service never gives: each case sets the routes of a stand-in server (which
/// hands out an identifier) or none at all (nobody listening), and what the client logs.
TEST(OnlineBoard, AFailedFetchLeavesTheTableAsItWasAndPlayGoesOn) {
    struct Case {
        const char* name;
        std::function<void(TestHttpServer&)> routes; ///< nullptr: the service is down
        std::function<void(HttpClient&)> limits;
        std::string logged;
    };
    // Builds a function that installs one fixed answer for the entries request. Status and body
    // are captured by value because the route runs long after this call has returned.
    const auto answer = [](int status, std::string body) {
        return [status, body](TestHttpServer& server) {
            server.server.Get("/get", [status, body](const httplib::Request&, httplib::Response& res) {
                res.status = status;
                res.set_content(body, "application/json");
            });
        };
    };
    // Fifty well-formed entries make 1791 bytes, so it is the 512-byte cap, not the content, that
    // makes this answer fail.
    std::string big = "[";
    for (int i = 0; i < 50; ++i) big += std::string(i ? "," : "") + R"({"Username": "P)" + std::to_string(i) + R"(", "Score": -1000})";
    big += "]";
    const Case cases[] = {
        {"the service is down", nullptr, nullptr, "getting a player identifier failed"},
        {"a 500", answer(500, "database on fire"), nullptr, "fetching entries failed: status 500: database on fire"},
        {"not JSON", answer(200, "<html>maintenance</html>"), nullptr, "fetching entries failed: the answer is not JSON"},
        {"not a list", answer(200, R"({"entries": []})"), nullptr, "fetching entries failed: the answer is not a list of entries"},
        {"an entry without a score", answer(200, R"([{"Username": "Ann"}])"), nullptr,
         "entry 0 of the answer has no text \"Username\" and integer \"Score\""},
        {"larger than the cap", answer(200, big), [](HttpClient& http) { http.SetMaxResponseBytes(512); }, "fetching entries failed"},
        {"never answers",
         [](TestHttpServer& server) {
             // The body would be a valid empty list, but the handler holds it back while the
             // client's short timeouts run out.
             server.server.Get("/get", [&server](const httplib::Request&, httplib::Response& res) {
                 server.HoldUntilReleased();
                 res.set_content("[]", "application/json");
             });
         },
         [](HttpClient& http) { http.SetTimeouts(std::chrono::milliseconds(1000), std::chrono::milliseconds(300)); },
         "fetching entries failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        // The identifier request succeeds, so that in the cases with routes the failure falls on
        // fetching the entries.
        server.server.Get("/authorize", [](const httplib::Request&, httplib::Response& res) { res.set_content("0123abcd", "text/plain"); });
        if (c.routes) c.routes(server);
        server.Start();
        // Starting and then stopping the server yields an address with nobody listening on it.
        if (!c.routes) server.Stop();
        LogCapture log;
        LeaderboardScene s({.service = server.BaseAddress(), .storedName = "Ann"});
        if (c.limits) c.limits(s.Net()->Http());
        s.MarkRows();
        s.YourScore().SetActive(true);
        s.YourScoreText().text = "kept";

        ASSERT_TRUE(s.StepUntil([&] { return log.Contains(c.logged); }));
        // The view's own request has failed by now. This one names a player who matches the stored
        // name, and the marks must survive it as well.
        s.Board().GetLeaderbord("Ann");
        const float before = s.GetTimer().seconds;
        s.Test().Step(20);

        EXPECT_TRUE(s.RowsMarked());
        EXPECT_TRUE(s.YourScore().ActiveSelf());
        EXPECT_EQ(s.YourScoreText().text, "kept");
        EXPECT_GT(s.GetTimer().seconds, before);
    }
}

TEST(OnlineBoard, AFailedUploadStillRefreshesTheTable) {
    TestHttpServer server;
    server.server.Get("/authorize", [](const httplib::Request&, httplib::Response& res) { res.set_content("0123abcd", "text/plain"); });
    server.server.Post("/entry/upload", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("down for maintenance", "text/plain");
    });
    server.server.Get("/get", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"([{"Username": "Bob", "Score": -4000}, {"Username": "Ann", "Score": -8345}])", "application/json");
    });
    server.Start();
    LogCapture log;
    LeaderboardScene s({.service = server.BaseAddress(), .storedName = "Ann"});
    ASSERT_TRUE(s.StepUntil([&] { return s.Name(1).text == "2. Ann"; }));
    EXPECT_TRUE(Same(s.Name(1).color, kOtherColour)); // the view's own fetch names no player

    s.GetTimer().seconds = 83.456f;
    s.Score().SubmitScore();
    // The server sends the same list before and after the upload, so the names cannot reveal a
    // refresh. The player's line can: it is inactive until a fetch that names Ann finds her.
    ASSERT_TRUE(s.StepUntil([&] { return s.YourScore().ActiveSelf(); }));
    EXPECT_TRUE(log.Contains("uploading an entry failed: status 500: down for maintenance"));
    EXPECT_TRUE(Same(s.Name(1).color, kPlayerColour));
    EXPECT_EQ(s.YourScoreText().text, "2st   1:23");
}

} // namespace
} // namespace rk::test
