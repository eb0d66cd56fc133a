/*
 * Runs a real board node against a PostgreSQL primary and its streaming replica, and checks which
 * of the two servers answers each fetch. The two servers are started once for the suite, while
 * each test gets a new database and its own node process. SetUp waits until the new database is
 * visible on the replica, and only then may a test call StartNode, which sets the port that the
 * HTTP helpers use. The tests act as players through those helpers and look behind the node with
 * direct SQL and with its error log.
 */
#include "tools/board/BoardProcess.h"
#include "tools/board/PostgresTestServer.h"

#include <httplib.h>
#include <libpq-fe.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace rk {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

const std::string kKey(64, 'a');

/// One query's single value on `address` ("" when it fails).
std::string QueryValue(const std::string& address, const std::string& sql) {
    // PQconnectdb hands back a connection object even when connecting failed, so PQfinish has to
    // run on both paths.
    PGconn* c = PQconnectdb(address.c_str());
    std::string value;
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, sql.c_str());
        // The value is copied into the string here because PQgetvalue points into the result,
        // which PQclear frees.
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) value = PQgetvalue(r, 0, 0);
        PQclear(r);
    }
    PQfinish(c);
    return value;
}

/// A node whose reads go to a streaming replica of its primary: both are real PostgreSQL
/// servers, the replica made with pg_basebackup from the primary, shared by the tests here.
class BoardReplicaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        primary = new test::PostgresTestServer();
        replica = new test::PostgresTestServer();
        // The replica is copied from a running primary, so it is started second and only if the
        // first start worked. A start that fails is reported by SetUp through `failure`.
        if (!primary->Start(failure) || !replica->StartReplicaOf(*primary, failure)) return;
    }
    static void TearDownTestSuite() {
        // The replica goes first, as it streams from the primary.
        delete replica;
        delete primary;
    }

    void SetUp() override {
        ASSERT_TRUE(failure.empty()) << failure;
        const std::string address = primary->NewDatabase();
        ASSERT_FALSE(address.empty());
        // The part after the last slash is the database name: an address ending in /t7 gives t7.
        // The same name finds the copy on the replica.
        name = address.substr(address.rfind('/') + 1);
        // The new database reaches the replica once it has replayed its creation.
        const auto until = Clock::now() + std::chrono::seconds(30);
        // Each pass opens a new connection, which fails until the database exists there. The loop
        // also ends on the time limit, so the assertion below asks once more.
        while (QueryValue(replica->Address(name), "SELECT 1") != "1" && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_EQ(QueryValue(replica->Address(name), "SELECT 1"), "1") << "the replica has the new database";
    }

    // Port 0 lets the system choose a free port, which is read back from the node. The replica's
    // address is a parameter so that a test can alter it first.
    void StartNode(const std::string& replicaAddress) {
        node = std::make_unique<test::BoardProcess>(std::vector<std::string>{"--port", "0", "--db", primary->Address(name), "--db-replica",
                                                                             replicaAddress, "--db-connections", "2", "--authorize-rate",
                                                                             "0", "--upload-rate", "0", "--player-upload-rate", "0"});
        port = test::ListeningPort(*node);
        ASSERT_GT(port, 0) << node->Errors();
    }

    std::string Authorize() {
        httplib::Client client("127.0.0.1", port);
        auto res = client.Get("/authorize");
        return res && res->status == 200 ? res->body : std::string();
    }

    bool Upload(const std::string& guid, int score) {
        httplib::Client client("127.0.0.1", port);
        httplib::MultipartFormDataItems form = {
            {"publicKey", kKey, "", ""}, {"username", "p", "", ""}, {"score", std::to_string(score), "", ""}, {"userGuid", guid, "", ""}};
        auto res = client.Post("/entry/upload", form);
        // A 200 with any other body counts as a failed upload.
        return res && res->status == 200 && res->body == "stored";
    }

    /// The best score on the board as a fetch by `guid` answers it (-1: empty board, -2: failed).
    int BestScore(const std::string& guid) {
        httplib::Client client("127.0.0.1", port);
        auto res = client.Get("/get", {{"publicKey", kKey}, {"userGuid", guid}}, httplib::Headers());
        if (!res || res->status != 200) return -2;
        const json board = json::parse(res->body);
        // The scores uploaded in these tests are positive, so -1 and -2 can't be mistaken for one.
        return board.empty() ? -1 : board[0]["Score"].get<int>();
    }

    /// Client connections the node holds on the replica's copy of the test's database.
    int NodeConnectionsOnReplica() {
        // The probe connects to the database "postgres", so it doesn't count itself among the
        // connections to `name`.
        const std::string n =
            QueryValue(replica->Address("postgres"), "SELECT count(*) FROM pg_stat_activity WHERE datname = '" + name + "'");
        return n.empty() ? -1 : std::stoi(n);
    }

    static inline test::PostgresTestServer* primary = nullptr;
    static inline test::PostgresTestServer* replica = nullptr;
    static inline std::string failure;
    std::string name;
    std::unique_ptr<test::BoardProcess> node;
    int port = 0;
};

TEST_F(BoardReplicaTest, AnUploadShowsInOtherPlayersFetchesOnceTheReplicaHasItAndAtOnceInTheUploaders) {
    StartNode(replica->Address(name));
    const std::string uploader = Authorize();
    const std::string reader = Authorize();
    ASSERT_EQ(BestScore(reader), -1) << "a player new a moment ago is known (the primary is asked)";
    EXPECT_GT(NodeConnectionsOnReplica(), 0) << "the read went to the replica";

    // With replay paused the replica lags for as long as the test wants.
    ASSERT_EQ(QueryValue(replica->Address("postgres"), "SELECT pg_wal_replay_pause()::text"), "");
    // The row now exists on the primary alone, so the two fetches below must differ: 4200 for the
    // uploader and -1 for the reader.
    ASSERT_TRUE(Upload(uploader, 4200));
    EXPECT_EQ(BestScore(uploader), 4200) << "the uploader's own fetch right after reads the primary";
    EXPECT_EQ(BestScore(reader), -1) << "another player's fetch reads the lagging replica";

    QueryValue(replica->Address("postgres"), "SELECT pg_wal_replay_resume()::text");
    int seen = -1;
    int polls = 0;
    // Stops at the first fetch that shows 4200. `polls` counts the fetches made, the successful
    // one included.
    for (const auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until && seen != 4200; ++polls) {
        seen = BestScore(reader);
        if (seen != 4200) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(seen, 4200) << "the replica caught up within 10 s";
    std::printf("once replay resumed, the other player's fetch showed the upload after %d poll(s)\n", polls);
    // The node is stopped and waited for before its log is judged, so lines written during
    // shutdown are covered too.
    node->Signal(SIGTERM);
    EXPECT_EQ(node->Wait(), 0);
    EXPECT_EQ(node->Errors().find("replica"), std::string::npos) << "no outage was logged";
}

TEST_F(BoardReplicaTest, AStoppedReplicaSendsReadsToThePrimaryAndIsUsedAgainWhenBack) {
    // trust authentication ignores the password; it is there to be kept out of the log.
    std::string address = replica->Address(name);
    // Turns user@host into user:sekrit@host.
    address.insert(address.find('@'), ":sekrit");
    StartNode(address);
    const std::string uploader = Authorize();
    const std::string reader = Authorize();
    ASSERT_EQ(BestScore(reader), -1);
    // Makes sure the node really was reading from the replica before it is stopped, or the
    // fallback would prove nothing.
    ASSERT_GT(NodeConnectionsOnReplica(), 0);

    replica->Stop();
    ASSERT_TRUE(Upload(uploader, 77));
    // Twenty fetches in a row also check the log: together they may leave just one outage message,
    // which is counted at the end.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(BestScore(reader), 77) << "fetch " << i << " reads the primary";
    }

    ASSERT_TRUE(replica->Restart());
    int connections = 0;
    // The fetches give the node occasion to try the replica again. The count is -1 while the
    // replica refuses connections and 0 while the node has none, so both mean keep trying.
    for (const auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until && connections <= 0;) {
        EXPECT_EQ(BestScore(reader), 77);
        connections = NodeConnectionsOnReplica();
        if (connections <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GT(connections, 0) << "the node reads from the replica again once it is back";

    node->Signal(SIGTERM);
    EXPECT_EQ(node->Wait(), 0);
    const std::string log = node->Errors();
    std::size_t outages = 0;
    // Counts each "failed" in the log by resuming the search one character after the last match.
    for (std::size_t at = log.find("failed"); at != std::string::npos; at = log.find("failed", at + 1)) ++outages;
    EXPECT_EQ(outages, 1u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << "outage, recovery, stop: a line each\n" << log;
    EXPECT_NE(log.find("answers again"), std::string::npos) << log;
    EXPECT_NE(log.find("rollkey:***@"), std::string::npos) << log;
    EXPECT_EQ(log.find("sekrit"), std::string::npos) << log;
}

} // namespace
} // namespace rk
