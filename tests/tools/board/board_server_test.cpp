/*
 * Tests the board's HTTP interface and its store: which input is refused, how entries are kept,
 * ordered and ranked, and what survives a restart or parallel uploads. The HTTP tests run once on
 * SQLite and once on PostgreSQL, each with a fresh server. A test gets an identifier from
 * Authorize, sends scores with Upload and reads them back with Board; an identifier that was not
 * issued is refused, so Authorize comes first. The period test builds its own server around a
 * clock it can move, and the store tests at the end open SQLite files directly without HTTP.
 */
#include "tools/board/BoardTestServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace rk {
namespace {

using nlohmann::json;
using Fields = std::map<std::string, std::string>;

const std::string kKey(64, 'a');
// Also 64 lower-case hex digits, so it passes validation, but it names a different board.
const std::string kOtherKey = std::string(63, 'b') + "0";

class BoardServerTest : public ::testing::TestWithParam<test::BoardBackend> {
protected:
    void SetUp() override { StartBoard(); }

    // Kept apart from SetUp so that the restart test can call it again. The client is built after
    // Start because it needs the port of the running server, which is asked for anew each time.
    void StartBoard() {
        board.Start();
        client = std::make_unique<httplib::Client>("127.0.0.1", board.Port());
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
    }

    std::string Authorize() {
        auto res = client->Get("/authorize");
        // EXPECT is used, with an explicit return, because ASSERT macros only work in functions
        // that return void.
        EXPECT_TRUE(res);
        if (!res) return "";
        EXPECT_EQ(res->status, 200);
        return res->body;
    }

    httplib::Result PostForm(const Fields& fields) {
        httplib::MultipartFormDataItems items;
        // The two empty strings are the file name and the content type, which makes each item a
        // plain form field. Fields is a map, so a field can't be sent twice.
        for (const auto& [name, value] : fields) items.push_back({name, value, "", ""});
        return client->Post("/entry/upload", items);
    }

    // Returns the HTTP status, or 0 when no response came, so a lost connection fails any
    // comparison with 200. The status alone does not tell whether the score replaced an older one:
    // a worse score is answered with 200 too.
    int Upload(const std::string& guid, const std::string& name, int score, const std::string& key = kKey) {
        auto res = PostForm({{"publicKey", key}, {"username", name}, {"score", std::to_string(score)}, {"extra", " "}, {"userGuid", guid}});
        return res ? res->status : 0;
    }

    httplib::Result Query(const httplib::Params& params) { return client->Get("/get", params, httplib::Headers()); }

    /// The board as the game asks for it, with `overrides` replacing the game's query values.
    json Board(const std::string& guid, const httplib::Params& overrides = {}, const std::string& key = kKey) {
        httplib::Params params = {{"publicKey", key}, {"userGuid", guid}, {"isInAscendingOrder", "False"}, {"skip", "0"}, {"take", "0"},
                                  {"username", ""},   {"timePeriod", "0"}};
        // httplib::Params is a multimap, so the game's value is erased first; with emplace alone
        // both values would be sent.
        for (const auto& [name, value] : overrides) {
            params.erase(name);
            params.emplace(name, value);
        }
        auto res = Query(params);
        EXPECT_TRUE(res);
        // Without a response the caller gets a null JSON value, whose size is 0, and the test has
        // already been marked as failed.
        if (!res) return json();
        EXPECT_EQ(res->status, 200) << res->body;
        return json::parse(res->body);
    }

    static std::vector<std::string> Names(const json& entries) {
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(e["Username"].get<std::string>());
        return names;
    }

    // Declared before `client`, so the client and its kept-open connection are destroyed before
    // the server.
    test::BoardTestServer board{GetParam()};
    std::unique_ptr<httplib::Client> client;
};

TEST_P(BoardServerTest, AuthorizeHandsOutDistinctRandomIdentifiers) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string guid = Authorize();
        // regex_match has to match the whole body, so a line break or any other extra character
        // after the 32 digits would fail.
        EXPECT_TRUE(std::regex_match(guid, std::regex("[0-9a-f]{32}"))) << guid;
        seen.insert(guid);
    }
    // A set drops duplicates, so a repeated identifier would leave fewer than 20.
    EXPECT_EQ(seen.size(), 20u);
}

// Each case changes or removes one field of a valid upload, so the status can be put down to that
// field alone.
TEST_P(BoardServerTest, UploadFieldsAreValidated) {
    const std::string guid = Authorize();
    const Fields good = {{"publicKey", kKey}, {"username", "Ann"}, {"score", "-8345"}, {"extra", " "}, {"userGuid", guid}};
    struct Case {
        const char* name;
        const char* field;
        std::optional<std::string> value; // nullopt: the field is left out
        int status; // 200, or the refusal's status
    };
    // An identifier of the wrong shape gets 400, while a well-formed one that was never issued
    // gets 403. The score limits are tested on both sides: 2147483647 is stored and 2147483648 is
    // refused. The name with a NUL needs its length of 3 spelled out, as the string would
    // otherwise end after the "a". The three malformed names are a stray byte, a two-byte form of
    // a one-byte character and an encoded surrogate.
    const std::vector<Case> cases = {
        {"key too short", "publicKey", std::string(63, 'a'), 400},
        {"key too long", "publicKey", std::string(65, 'a'), 400},
        {"key upper case", "publicKey", std::string(64, 'A'), 400},
        {"key not hex", "publicKey", std::string(63, 'a') + "g", 400},
        {"key empty", "publicKey", std::string(), 400},
        {"key missing", "publicKey", std::nullopt, 400},
        {"name empty", "username", std::string(), 400},
        {"name of 65 bytes", "username", std::string(65, 'n'), 400},
        {"name of 33 Cyrillic letters", "username",
         [] {
             // This letter takes two bytes in UTF-8, so 33 of them make 66 bytes and exceed the
             // limit of 64, though there are far fewer than 64 letters.
             std::string s;
             for (int i = 0; i < 33; ++i) s += "Ж";
             return s;
         }(),
         400},
        {"name not UTF-8", "username", std::string("ab\xff"), 400},
        {"name overlong UTF-8", "username", std::string("\xc0\xaf"), 400},
        {"name with a surrogate", "username", std::string("\xed\xa0\x80"), 400},
        {"name with a newline", "username", std::string("a\nb"), 400},
        {"name with a NUL", "username", std::string("a\0b", 3), 400},
        {"name missing", "username", std::nullopt, 400},
        {"score with letters", "score", std::string("12a"), 400},
        {"score with exponent", "score", std::string("1e3"), 400},
        {"score with fraction", "score", std::string("1.5"), 400},
        {"score empty", "score", std::string(), 400},
        {"score with plus", "score", std::string("+5"), 400},
        {"score with space", "score", std::string(" 5"), 400},
        {"score in hex", "score", std::string("0x10"), 400},
        {"score above 32 bits", "score", std::string("2147483648"), 400},
        {"score below 32 bits", "score", std::string("-2147483649"), 400},
        {"score missing", "score", std::nullopt, 400},
        {"extra of 257 bytes", "extra", std::string(257, 'x'), 400},
        {"extra with a control character", "extra", std::string("\x01"), 400},
        {"guid empty", "userGuid", std::string(), 400},
        {"guid of another shape", "userGuid", std::string("not-an-identifier"), 400},
        {"guid never issued", "userGuid", std::string(32, 'f'), 403},
        {"guid missing", "userGuid", std::nullopt, 400},
        {"largest score", "score", std::string("2147483647"), 200},
        {"smallest score", "score", std::string("-2147483648"), 200},
        {"name of 64 bytes", "username", std::string(64, 'n'), 200},
        {"name of 32 Cyrillic letters", "username",
         [] {
             // 32 letters of two bytes are exactly 64 bytes, the longest name accepted.
             std::string s;
             for (int i = 0; i < 32; ++i) s += "Ж";
             return s;
         }(),
         200},
        {"extra of 256 bytes", "extra", std::string(256, 'x'), 200},
        {"extra missing", "extra", std::nullopt, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields = good;
        if (c.value) fields[c.field] = *c.value;
        else fields.erase(c.field);
        auto res = PostForm(fields);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << res->body;
        if (c.status != 200) {
            // rfind with position 0 matches only at the start, so the message must begin with the
            // field's name and a colon, as in "score:".
            EXPECT_EQ(res->body.rfind(std::string(c.field) + ":", 0), 0u) << res->body;
            // Only the start is compared, which leaves room for a charset after the type.
            EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/plain", 0), 0u);
        }
    }
    // The accepted cases all use the same identifier, so they share one entry. A second entry
    // would mean that a refused upload had been stored.
    EXPECT_EQ(board.Store().EntryCount(kKey), 1);
}

TEST_P(BoardServerTest, QueryParametersAreValidated) {
    const std::string guid = Authorize();
    ASSERT_EQ(Upload(guid, "Ann", 5), 200);
    struct Case {
        const char* name;
        const char* param;
        std::string value;
        int status;
    };
    // The accepted spellings of the order include "true" and "False", so case does not matter
    // there, while "yes" and an empty value are refused. Unlike in an upload, an empty username is
    // valid here and means no filter.
    const std::vector<Case> cases = {
        {"key not hex", "publicKey", std::string(64, 'z'), 400},
        {"key empty", "publicKey", "", 400},
        {"guid of another shape", "userGuid", "abc", 400},
        {"guid never issued", "userGuid", std::string(32, '0'), 403},
        {"order not a boolean", "isInAscendingOrder", "yes", 400},
        {"order empty", "isInAscendingOrder", "", 400},
        {"skip negative", "skip", "-1", 400},
        {"skip not a number", "skip", "two", 400},
        {"take a fraction", "take", "1.5", 400},
        {"take above 32 bits", "take", "4294967296", 400},
        {"period negative", "timePeriod", "-24", 400},
        {"name of 65 bytes", "username", std::string(65, 'n'), 400},
        {"name not UTF-8", "username", "\xfe", 400},
        {"order in lower case", "isInAscendingOrder", "true", 200},
        {"order False", "isInAscendingOrder", "False", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Params params = {{"publicKey", kKey}, {"userGuid", guid}, {"isInAscendingOrder", "False"}, {"skip", "0"}, {"take", "0"},
                                  {"username", ""},    {"timePeriod", "0"}};
        // Removes the valid value first, since the multimap would otherwise send the parameter
        // twice.
        params.erase(c.param);
        params.emplace(c.param, c.value);
        auto res = Query(params);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << res->body;
        if (c.status != 200) {
            EXPECT_EQ(res->body.rfind(std::string(c.param) + ":", 0), 0u) << res->body;
        }
    }
}

TEST_P(BoardServerTest, MalformedRequestsAreRefusedWithAMessage) {
    const std::string guid = Authorize();
    struct Case {
        const char* name;
        // The cases differ in method, path and encoding, so each brings its own function to send
        // the request. The functions capture the test's locals by reference and must run before it
        // returns.
        std::function<httplib::Result()> send;
        int status;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {"body over 16 KiB",
         [&] {
             // The extra field alone holds 17 * 1024 = 17408 bytes, more than the 16384 allowed
             // for a whole body. The answer is therefore 413 for the size, and not the 400 that an
             // extra field of more than 256 bytes gets in a small body.
             return PostForm(
                 {{"publicKey", kKey}, {"username", "A"}, {"score", "1"}, {"userGuid", guid}, {"extra", std::string(17 * 1024, 'x')}});
         },
         413, "larger than 16384 bytes"},
        {"form not multipart",
         [&] {
             // The fields are valid, so the encoding is the only reason for the refusal.
             return client->Post("/entry/upload", "publicKey=" + kKey + "&username=A&score=1&userGuid=" + guid,
                                 "application/x-www-form-urlencoded");
         },
         400, "multipart/form-data"},
        {"unknown endpoint", [&] { return client->Get("/entries"); }, 404, "no such endpoint: GET /entries"},
        {"upload by GET", [&] { return client->Get("/entry/upload"); }, 404, "no such endpoint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = c.send();
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        EXPECT_NE(res->body.find(c.fragment), std::string::npos) << res->body;
    }
    // None of the refused requests may leave an entry behind.
    EXPECT_EQ(board.Store().EntryCount(kKey), 0);
}

// Quotes, SQL, markup, escapes, emoji and outer spaces must pass unchanged through the form, the
// database and the JSON, and also through the query string when used as a filter.
TEST_P(BoardServerTest, NamesComeBackByteForByte) {
    const std::vector<std::string> names = {"O'Brien \"the Ball\"", "Robert'); DROP TABLE entries;--",
                                            "Игрок номер один",     "🎱 ball",
                                            "back\\slash",          "%20+&=?#",
                                            "<b>bold</b>",          "  spaced  "};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Every name gets a new identifier, since a player has only one entry per board. The
        // scores fall from -100 to -107, so the board lists the names in upload order.
        ASSERT_EQ(Upload(Authorize(), names[i], -100 - static_cast<int>(i)), 200) << names[i];
    }
    const std::string reader = Authorize();
    EXPECT_EQ(Names(Board(reader)), names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const json only = Board(reader, {{"username", names[i]}});
        ASSERT_EQ(only.size(), 1u);
        EXPECT_EQ(only[0]["Username"], names[i]);
        // The filtered answer holds one entry but keeps its place on the whole board: the name at
        // index 2 has rank 3.
        EXPECT_EQ(only[0]["Rank"], static_cast<int>(i) + 1);
    }
}

TEST_P(BoardServerTest, EntriesCarryTheDocumentedFields) {
    const std::string mine = Authorize();
    const std::string theirs = Authorize();
    ASSERT_EQ(Upload(mine, "Me", -200), 200);
    ASSERT_EQ(Upload(theirs, "Them", -100), 200);
    const json entries = Board(mine);
    ASSERT_EQ(entries.size(), 2u);
    for (const json& e : entries) {
        // The six are Username, Score, Date, Extra, Rank and UserGuid. The exact count makes the
        // test fail if a field is added to the answer.
        EXPECT_EQ(e.size(), 6u) << e.dump();
        EXPECT_TRUE(e["Username"].is_string());
        EXPECT_TRUE(e["Score"].is_number_integer());
        EXPECT_TRUE(std::regex_match(e["Date"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
        // Upload sends a single space as the extra field, which must not be trimmed.
        EXPECT_EQ(e["Extra"], " ");
        EXPECT_TRUE(e["Rank"].is_number_integer());
    }
    // -100 is higher than -200, so the other player comes first although they uploaded later.
    EXPECT_EQ(entries[0]["Username"], "Them");
    EXPECT_EQ(entries[0]["UserGuid"], "") << "another player's identifier must not be handed out";
    EXPECT_EQ(entries[1]["Username"], "Me");
    EXPECT_EQ(entries[1]["UserGuid"], mine);
}

TEST_P(BoardServerTest, OneEntryPerPlayerReplacedOnlyByABetterScore) {
    const std::string guid = Authorize();
    struct Step {
        const char* name;
        std::string username;
        int score;
        std::string keptName;
        int keptScore;
    };
    // The steps build on each other and must stay in this order. An equal score doesn't replace
    // the entry, so the new name "Annie" appears only with the better score of -300.
    const std::vector<Step> steps = {
        {"first upload", "Ann", -500, "Ann", -500},
        {"worse score", "Ann", -900, "Ann", -500},
        {"equal score under a new name", "Annie", -500, "Ann", -500},
        {"better score under a new name", "Annie", -300, "Annie", -300},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // A score that isn't kept is still answered with 200, so the board has to be read to see
        // what happened.
        ASSERT_EQ(Upload(guid, s.username, s.score), 200);
        const json entries = Board(guid);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]["Username"], s.keptName);
        EXPECT_EQ(entries[0]["Score"], s.keptScore);
    }
    // -900 lost to -500 on the first board but is the first score on this one, so it is kept.
    ASSERT_EQ(Upload(guid, "Ann", -900, kOtherKey), 200);
    EXPECT_EQ(Board(guid, {}, kOtherKey)[0]["Score"], -900) << "each board keeps its own entry";
    EXPECT_EQ(Board(guid)[0]["Score"], -300);
}

TEST_P(BoardServerTest, OrderRankSkipAndTake) {
    // Uploaded out of order, so the sorting has to come from the server. C and C2 tie at -300, and
    // C is sent first.
    const std::vector<std::pair<std::string, int>> uploads = {{"E", -500}, {"A", -100}, {"C", -300},
                                                              {"B", -200}, {"D", -400}, {"C2", -300}};
    std::string reader;
    for (const auto& [name, score] : uploads) {
        // Each entry needs its own player. The last identifier is kept for the queries, as any
        // issued one may read the board.
        reader = Authorize();
        ASSERT_EQ(Upload(reader, name, score), 200);
    }
    struct Case {
        const char* name;
        httplib::Params query;
        std::vector<std::string> names;
        int firstRank;
    };
    // C stays ahead of C2 in both orders, so the ascending list isn't simply the other one
    // reversed. A take of 0, the default in Board, sets no limit. The first rank follows the skip:
    // skipping 1 starts at rank 2. D keeps rank 5 when filtered, behind A, B, C and C2. Where no
    // names are expected, the first rank of 0 is not compared.
    const std::vector<Case> cases = {
        {"highest first, ties by who got there first", {}, {"A", "B", "C", "C2", "D", "E"}, 1},
        {"lowest first", {{"isInAscendingOrder", "True"}}, {"E", "D", "C", "C2", "B", "A"}, 1},
        {"skip and take", {{"skip", "1"}, {"take", "2"}}, {"B", "C"}, 2},
        {"take more than there are", {{"take", "50"}}, {"A", "B", "C", "C2", "D", "E"}, 1},
        {"skip past the end", {{"skip", "6"}}, {}, 0},
        {"one player's entries keep their board rank", {{"username", "D"}}, {"D"}, 5},
        {"unknown name", {{"username", "Z"}}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json entries = Board(reader, c.query);
        EXPECT_EQ(Names(entries), c.names);
        // Ranks rise by one even across a tie, so C has rank 3 and C2 rank 4.
        for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]["Rank"], c.firstRank + static_cast<int>(i));
    }
    EXPECT_EQ(Board(reader, {}, kOtherKey).size(), 0u) << "another board is empty";
}

// A fixture of its own, because BoardServerTest builds its server without a clock that the test
// can move.
class BoardServerPeriodTest : public ::testing::TestWithParam<test::BoardBackend> {};

TEST_P(BoardServerPeriodTest, TimePeriodCountsHoursBack) {
    // The time is in milliseconds, so the first step below, 3 * 3600 * 1000, is three hours. The
    // test shares the value with the server and changes it while the server runs.
    auto clock = std::make_shared<std::atomic<std::int64_t>>(1'700'000'000'000);
    test::BoardTestServer board(clock, GetParam());
    board.Start();
    httplib::Client client("127.0.0.1", board.Port());
    client.set_tcp_nodelay(true);
    auto authorize = [&] { return client.Get("/authorize")->body; };
    auto upload = [&](const std::string& guid, const std::string& name, int score) {
        httplib::MultipartFormDataItems items = {
            {"publicKey", kKey, "", ""}, {"username", name, "", ""}, {"score", std::to_string(score), "", ""}, {"userGuid", guid, "", ""}};
        return client.Post("/entry/upload", items)->status;
    };
    const std::string old = authorize();
    const std::string recent = authorize();
    ASSERT_EQ(upload(old, "Old", -100), 200);
    *clock += 3 * 3600 * 1000;
    ASSERT_EQ(upload(recent, "Recent", -200), 200);
    *clock += 60 * 1000;
    struct Case {
        const char* period;
        std::vector<std::string> names;
    };
    // The queries are made 3 h 1 min after Old was uploaded and 1 min after Recent. Two hours back
    // therefore reach only Recent, four hours reach both, and 0 sets no limit.
    for (const Case& c : {Case{"0", {"Old", "Recent"}}, Case{"2", {"Recent"}}, Case{"4", {"Old", "Recent"}}}) {
        SCOPED_TRACE(c.period);
        const httplib::Params query = {{"publicKey", kKey}, {"userGuid", recent}, {"timePeriod", c.period}};
        auto res = client.Get("/get", query, httplib::Headers());
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
        const json entries = json::parse(res->body);
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(e["Username"]);
        EXPECT_EQ(names, c.names);
        // Ranks are counted within the period: with "2" Recent is first, although it is second on
        // the whole board.
        EXPECT_EQ(entries[0]["Rank"], 1);
    }
}

TEST_P(BoardServerTest, DataSurvivesARestart) {
    const std::string guid = Authorize();
    ASSERT_EQ(Upload(guid, "Игрок", -8345), 200);
    // The client keeps its connection open, so it is dropped before the server stops; StartBoard
    // makes a new one.
    client.reset();
    board.Stop();
    StartBoard();
    const json entries = Board(guid);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["Username"], "Игрок");
    EXPECT_EQ(entries[0]["Score"], -8345);
    // -7000 beats the stored -8345, so this also shows that the old entry is found and replaced
    // after the restart.
    EXPECT_EQ(Upload(guid, "Игрок", -7000), 200) << "the identifier is still known";
    EXPECT_EQ(Board(guid)[0]["Score"], -7000);
}

TEST_P(BoardServerTest, ConcurrentUploadsAllLand) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 25;
    std::vector<std::thread> threads;
    std::atomic<int> stored{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread has its own client and connection, so the uploads can overlap in the
            // server.
            httplib::Client own("127.0.0.1", board.Port());
            own.set_tcp_nodelay(true);
            own.set_keep_alive(true);
            for (int i = 0; i < kPerThread; ++i) {
                auto guid = own.Get("/authorize");
                if (!guid) continue;
                // Gives every upload a different score from 0 to 199: thread 3 at its fifth upload
                // sends 3 * 25 + 4 = 79. Without ties the final order is fully determined.
                const int score = t * kPerThread + i;
                httplib::MultipartFormDataItems items = {{"publicKey", kKey, "", ""},
                                                         {"username", "p" + std::to_string(score), "", ""},
                                                         {"score", std::to_string(score), "", ""},
                                                         {"userGuid", guid->body, "", ""}};
                auto res = own.Post("/entry/upload", items);
                // Failures are only left uncounted here; the comparison with 200 after the join
                // reports them.
                if (res && res->status == 200) ++stored;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(stored.load(), kThreads * kPerThread);
    const json entries = Board(Authorize());
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kThreads * kPerThread));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The highest score comes first, so index 0 holds 199 and index 199 holds 0. A lost or
        // doubled entry would shift the values after it.
        EXPECT_EQ(entries[i]["Score"], kThreads * kPerThread - 1 - static_cast<int>(i));
        EXPECT_EQ(entries[i]["Rank"], static_cast<int>(i) + 1);
    }
}

// Runs every test of the fixture once per backend, with BackendName supplying the suffix of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Backends, BoardServerTest, ::testing::Values(test::BoardBackend::Sqlite, test::BoardBackend::Postgres),
                         test::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, BoardServerPeriodTest, ::testing::Values(test::BoardBackend::Sqlite, test::BoardBackend::Postgres),
                         test::BackendName);

TEST(BoardStoreTest, AFileThatIsNotABoardIsRefusedByName) {
    test::TempDir dir;
    const std::string path = (dir.Path() / "garbage.sqlite").string();
    {
        // The file is closed before the store opens it, so that the buffered bytes are on disk by
        // then.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        const std::string junk(4096, 'j');
        std::fwrite(junk.data(), 1, junk.size(), f);
        std::fclose(f);
    }
    std::string error;
    EXPECT_FALSE(BoardStore::Open(path, error));
    // The message has to name the file as well as the reason, so that a wrong path can be
    // recognised from it.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("not a database"), std::string::npos) << error;
}

TEST(BoardStoreTest, AnswersAreCappedInLength) {
    test::TempDir dir;
    std::string error;
    auto store = BoardStore::Open((dir.Path() / "b.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    // Five entries more than one answer may hold, each from a new player since a player has one
    // entry per board. Calling the store directly avoids two HTTP requests for each of them.
    for (int i = 0; i < BoardStore::kMaxEntriesPerAnswer + 5; ++i) {
        ASSERT_EQ(store->Upload(kKey, store->IssueUserGuid(), "p", i, ""), UploadOutcome::Stored);
    }
    BoardQuery all;
    all.publicKey = kKey;
    // Only the key is set, so it is the cap that ends the answer here.
    EXPECT_EQ(store->Query(all).size(), static_cast<std::size_t>(BoardStore::kMaxEntriesPerAnswer));
    // Skipping a full answer reaches the remaining five. The last rank is the cap plus 5, which
    // shows that ranks count from the top of the board and not from the start of the answer.
    all.skip = BoardStore::kMaxEntriesPerAnswer;
    const auto rest = store->Query(all);
    ASSERT_EQ(rest.size(), 5u);
    EXPECT_EQ(rest.back().rank, BoardStore::kMaxEntriesPerAnswer + 5);
}

} // namespace
} // namespace rk
