/*
 * Checks that two service processes sharing one PostgreSQL database act as one board. The fixture
 * starts both nodes on the same database, and its helpers upload a score as a new player and read
 * a board page by page. One test spreads uploads over both nodes and compares their answers byte
 * for byte; the other kills a node in the middle of uploads and looks for every acknowledged score
 * through the survivor. Scores are unique numbers, so each one identifies its upload.
 */
#include "tools/board/BoardProcess.h"
#include "tools/board/BoardTestServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace rk {
namespace {

using nlohmann::json;

const std::string kKey(64, 'e');

/// Two rollkey-board processes, as two nodes behind a load balancer, on one PostgreSQL database.
class BoardClusterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The port list is filled in node order, so ports[i] belongs to nodes[i]. Port 0 lets the
        // system pick a free port, which is then learnt from the running process.
        ASSERT_FALSE(database.Location().empty());
        for (auto& node : nodes) {
            node = std::make_unique<test::BoardProcess>(std::vector<std::string>{"--port", "0", "--db", database.Location(),
                                                                                 "--db-connections", "4", "--authorize-rate", "0",
                                                                                 "--upload-rate", "0", "--player-upload-rate", "0"});
            ports.push_back(test::ListeningPort(*node));
            ASSERT_GT(ports.back(), 0) << node->Errors();
        }
    }

    /// Uploads a new player's score through node `node`; true when the service acknowledged it.
    static bool UploadNewPlayer(httplib::Client& authorizer, httplib::Client& uploader, int score) {
        // The guid may come from a different node than the one that takes the upload, which works
        // only if both see the same players. A null result means that the exchange itself failed
        // and counts as not acknowledged.
        auto guid = authorizer.Get("/authorize");
        if (!guid || guid->status != 200) return false;
        httplib::MultipartFormDataItems form = {{"publicKey", kKey, "", ""},
                                                {"username", "n" + std::to_string(score), "", ""},
                                                {"score", std::to_string(score), "", ""},
                                                {"extra", " ", "", ""},
                                                {"userGuid", guid->body, "", ""}};
        auto res = uploader.Post("/entry/upload", form);
        // Only "stored" counts: a 200 answer with any other text, such as "kept", is no
        // acknowledgement of a new score.
        return res && res->status == 200 && res->body == "stored";
    }

    /// The whole board as node `port` answers it, page by page.
    static std::vector<json> WholeBoard(int port, const std::string& guid, std::string* raw = nullptr) {
        httplib::Client client("127.0.0.1", port);
        std::vector<json> all;
        // A page shorter than 1,000 entries is the last. A board of 320 takes one request, while
        // one of exactly 1,000 takes a second that returns an empty page.
        for (int skip = 0;; skip += 1000) {
            const httplib::Params query = {{"publicKey", kKey}, {"userGuid", guid}, {"skip", std::to_string(skip)}};
            auto res = client.Get("/get", query, httplib::Headers());
            if (!res || res->status != 200) {
                ADD_FAILURE() << "fetch from port " << port << " failed";
                return all;
            }
            // The bodies are joined unparsed, so that a caller can compare two nodes' answers
            // including field order and formatting.
            if (raw) *raw += res->body;
            const json page = json::parse(res->body);
            for (const auto& e : page) all.push_back(e);
            if (page.size() < 1000) return all;
        }
    }

    // Members are destroyed in reverse order, so with the database declared first, the node
    // processes go before the database they use.
    test::TestDatabase database{test::BoardBackend::Postgres};
    std::unique_ptr<test::BoardProcess> nodes[2];
    std::vector<int> ports;
};

TEST_F(BoardClusterTest, TwoNodesTakeUploadsAtOnceAndAnswerWithTheSameBoard) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 40;
    std::atomic<int> acknowledged{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread asks one node for its identifier and uploads through the other.
            httplib::Client authorizer("127.0.0.1", ports[t % 2]);
            httplib::Client uploader("127.0.0.1", ports[(t + 1) % 2]);
            for (int i = 0; i < kPerThread; ++i) {
                // Thread t uploads t * 40 to t * 40 + 39, so together the threads cover 0 to 319
                // without a repeat.
                if (UploadNewPlayer(authorizer, uploader, t * kPerThread + i)) ++acknowledged;
            }
        });
    }
    for (auto& t : threads) t.join();
    ASSERT_EQ(acknowledged.load(), kThreads * kPerThread);
    httplib::Client client("127.0.0.1", ports[0]);
    const std::string reader = client.Get("/authorize")->body;
    std::string first;
    std::string second;
    const auto board = WholeBoard(ports[0], reader, &first);
    WholeBoard(ports[1], reader, &second);
    EXPECT_EQ(first, second) << "both nodes answer with the same board";
    ASSERT_EQ(board.size(), static_cast<std::size_t>(kThreads * kPerThread));
    // The highest score comes first: 319 has rank 1 and 0 has rank 320. A lost, repeated or
    // misplaced entry breaks the sequence.
    for (std::size_t i = 0; i < board.size(); ++i) {
        EXPECT_EQ(board[i]["Score"], kThreads * kPerThread - 1 - static_cast<int>(i));
        EXPECT_EQ(board[i]["Rank"], static_cast<int>(i) + 1);
    }
}

TEST_F(BoardClusterTest, KillingANodeDuringUploadsLosesNoAcknowledgedScore) {
    std::mutex mutex;
    std::vector<int> acknowledged;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", ports[0]);
            // Short timeouts bring each thread back to its check of `stop` soon after the node has
            // died.
            client.set_connection_timeout(1);
            client.set_read_timeout(2);
            while (!stop) {
                // The number is used up even when the upload fails, so no two attempts share a
                // score.
                const int score = next++;
                // A score is recorded only after its acknowledgement. One that was stored but
                // whose answer was cut off by the kill is not in the list and is not held against
                // the service.
                if (UploadNewPlayer(client, client, score)) {
                    std::lock_guard lock(mutex);
                    acknowledged.push_back(score);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // SIGKILL cannot be caught, so the node gets no chance to finish or flush anything.
    nodes[0]->Signal(SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(nodes[0]->Wait(), -1) << "the node died by the signal";
    ASSERT_GT(acknowledged.size(), 50u);

    httplib::Client survivor("127.0.0.1", ports[1]);
    const std::string reader = survivor.Get("/authorize")->body;
    std::map<int, int> stored;
    for (const json& e : WholeBoard(ports[1], reader)) stored[e["Score"].get<int>()]++;
    int lost = 0;
    for (int score : acknowledged) {
        // A score found twice counts as lost just like a missing one, because each must be stored
        // exactly once.
        if (stored[score] != 1) ++lost;
    }
    std::printf("%zu uploads acknowledged before and around the kill, %d lost\n", acknowledged.size(), lost);
    EXPECT_EQ(lost, 0);
    // This score lies far above the numbers the counter reaches, so it does not meet an earlier
    // one.
    EXPECT_TRUE(UploadNewPlayer(survivor, survivor, 1'000'000)) << "the other node goes on serving";
}

} // namespace
} // namespace rk
