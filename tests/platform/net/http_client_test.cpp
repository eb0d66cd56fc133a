/*
 * Runs HttpClient against small servers on loopback ports and checks what its callbacks receive. A
 * request is started on the test's thread and moves on as the client is pumped, which is also when
 * its callback runs, while the server answers on threads of its own. A complete answer of any
 * status has an empty error; a failed transfer gives status 0, an empty body and a reason. The
 * later tests cover destroying a client with requests still running, certificate checks over https
 * and the encoding of query values.
 */
#include "platform/net/NetTestSupport.h"
#include "tools/board/BoardTestServer.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace rk {
namespace {

// Each test gets a fresh server and client, so limits and timeouts set in one test do not reach
// another.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // All routes are registered before Start() at the end of SetUp, since from then on the
        // server's own threads read them.
        server.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello there", "text/plain"); });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        server.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json fields = nlohmann::json::object();
            // The parsed fields are sent back as one JSON object keyed by name, so a test sees
            // what the server understood and not the raw request body.
            for (const auto& [name, file] : req.files) fields[name] = file.content;
            res.set_content(fields.dump(), "application/json");
        });
        server.server.Get("/big",
                          [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(4096, 'x'), "text/plain"); });
        // Chunked answers announce no total length, so the client can notice the excess only by
        // counting what arrives. The offset is the number of bytes sent so far: pieces of 512
        // reach 4096 after eight, and a cap of 1024 is passed by the third.
        server.server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= 4096) {
                    sink.done();
                    return true;
                }
                const std::string piece(512, 'y');
                return sink.write(piece.data(), piece.size());
            });
        });
        server.server.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            // The handler stays blocked until the server stops, or for 10 s at most, which gives
            // the client a connection that is open but silent.
            server.HoldUntilReleased();
            res.set_content("too late", "text/plain");
        });
        server.Start();
    }

    /// Runs one request to its end and gives what its callback received.
    HttpResponse Run(const std::function<void(HttpClient::Callback)>& start) {
        std::optional<HttpResponse> got;
        // The response is copied out, so it can be used after the callback has returned.
        start([&](const HttpResponse& r) { got = r; });
        test::PumpUntil(http, [&] { return got.has_value(); });
        // If the wait was given up, a failure has already been recorded, and the caller gets a
        // default response instead of reading an empty optional.
        return got.value_or(HttpResponse{});
    }

    HttpResponse Get(const std::string& path) {
        return Run([&](HttpClient::Callback cb) { http.Get(server.BaseAddress() + path, std::move(cb)); });
    }

    // The client is declared after the server and so destroyed first: its open requests are
    // dropped before the server releases blocked handlers and joins its thread.
    test::TestHttpServer server;
    HttpClient http;
};

TEST_F(HttpClientTest, AnswersArriveThroughPump) {
    std::optional<HttpResponse> got;
    std::thread::id calledOn;
    http.Get(server.BaseAddress() + "/hello", [&](const HttpResponse& r) {
        got = r;
        calledOn = std::this_thread::get_id();
    });
    // Nothing has been pumped yet, so this holds even if the server has already answered.
    EXPECT_FALSE(got) << "never called back inside the call that made the request";
    EXPECT_EQ(http.ActiveCount(), 1u);
    test::PumpUntil(http, [&] { return got.has_value(); });
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "hello there");
    EXPECT_EQ(got->error, "");
    // The server works on other threads, so the thread id shows that the callback was not made
    // from one of them. Callbacks can therefore use the test's variables without a lock.
    EXPECT_EQ(calledOn, std::this_thread::get_id()) << "called back on the thread that pumps";
    EXPECT_EQ(http.ActiveCount(), 0u);

    const HttpResponse missing = Get("/missing");
    // 404 comes with its body and an empty error, unlike the failures tested below, which have
    // status 0.
    EXPECT_EQ(missing.status, 404) << "a complete answer with any status is an answer";
    EXPECT_EQ(missing.body, "nothing here");
    EXPECT_EQ(missing.error, "");
}

TEST_F(HttpClientTest, MultipartFieldsArriveIntact) {
    // The values hold what a careless encoder would damage: quotes, semicolons, non-ASCII text, a
    // single space and an empty string.
    const std::vector<HttpFormField> fields = {
        {"username", "Игрок \"1\"; DROP TABLE--"}, {"score", "-8345"}, {"extra", " "}, {"empty", ""}};
    const HttpResponse r = Run([&](HttpClient::Callback cb) { http.PostMultipart(server.BaseAddress() + "/echo", fields, std::move(cb)); });
    ASSERT_EQ(r.status, 200) << r.error;
    const auto echoed = nlohmann::json::parse(r.body);
    // The fallback text keeps a lost field apart from an empty one: "empty" must come back as "",
    // and "<absent>" would fail.
    for (const HttpFormField& f : fields) EXPECT_EQ(echoed.value(f.name, "<absent>"), f.value) << f.name;
}

TEST_F(HttpClientTest, CallbacksMayStartFurtherRequests) {
    std::vector<std::string> bodies;
    http.Get(server.BaseAddress() + "/hello", [&](const HttpResponse& first) {
        bodies.push_back(first.body);
        // This call is made from within Pump, while the client is still handling the first answer,
        // so the client must accept new requests at that point.
        http.Get(server.BaseAddress() + "/missing", [&](const HttpResponse& second) { bodies.push_back(second.body); });
    });
    test::PumpUntil(http, [&] { return bodies.size() == 2; });
    EXPECT_EQ(bodies, (std::vector<std::string>{"hello there", "nothing here"}));
}

TEST_F(HttpClientTest, FailedTransfersReportNoAnswerAndWhy) {
    // The limits are set low to provoke the failures quickly: both big answers have 4096 bytes,
    // and the silent handler would block for far longer than the timeouts.
    http.SetMaxResponseBytes(1024);
    http.SetTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(300));
    const std::string down = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
    struct Case {
        const char* name;
        std::string url;
        const char* fragment;
    };
    // The fragments are parts of messages, and "onnect" and "rotocol" leave out the first letter
    // so that either capitalisation matches.
    const std::vector<Case> cases = {
        {"nobody listening", down + "/hello", "onnect"},
        {"answer over the cap", server.BaseAddress() + "/big", "answer larger than 1024 bytes"},
        {"streamed answer over the cap", server.BaseAddress() + "/big-chunked", "answer larger than 1024 bytes"},
        {"server never answers", server.BaseAddress() + "/silent", "timed out"},
        {"not an http address", "file:///tmp/rk-no-such-file", "rotocol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse r = Run([&](HttpClient::Callback cb) { http.Get(c.url, std::move(cb)); });
        EXPECT_EQ(r.status, 0);
        // Bytes that arrived before the transfer failed are not handed over, so a cut-off answer
        // cannot be taken for a whole one.
        EXPECT_EQ(r.body, "");
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
    // The same client, still with its low limits, serves an 11-byte answer after five failures.
    EXPECT_EQ(Get("/hello").body, "hello there") << "the client works on after failures";
}

TEST_F(HttpClientTest, AbandonedRequestsAreNeverCalledBack) {
    bool called = false;
    {
        HttpClient shortLived;
        shortLived.Get(server.BaseAddress() + "/silent", [&](const HttpResponse&) { called = true; });
        // One pump gets the request underway; the client is then destroyed while the handler is
        // still blocked.
        shortLived.Pump();
    }
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, AClientGoesAwayWithRequestsUnderway) {
    // The pump counts leave the requests at different stages when the client goes: not pumped at
    // all, just begun, or partly answered.
    for (int pumps : {0, 1, 3}) {
        SCOPED_TRACE(pumps);
        // The flag is declared outside the client's block, so it still exists while the client is
        // being destroyed, when an unwanted callback would write to it.
        bool called = false;
        {
            HttpClient shortLived;
            for (const char* path : {"/silent", "/hello", "/big"}) {
                shortLived.Get(server.BaseAddress() + path, [&](const HttpResponse&) { called = true; });
            }
            for (int i = 0; i < pumps; ++i) {
                shortLived.WaitForActivity(std::chrono::milliseconds(50));
                shortLived.Pump();
            }
            called = false; // what answered during those pumps was called back; nothing more may be
        }
        EXPECT_FALSE(called);
    }
}

// Does what the fixture's Run does, but takes the client as a parameter, because the https test
// compares clients with different certificate files.
HttpResponse Request(HttpClient& http, const std::string& url) {
    std::optional<HttpResponse> got;
    http.Get(url, [&](const HttpResponse& r) { got = r; });
    test::PumpUntil(http, [&] { return got.has_value(); });
    return got.value_or(HttpResponse{});
}

TEST(HttpClientHttpsTest, CertificatesAreCheckedAgainstTheTrustedFileReadOnce) {
    test::TestHttpsServer server;
    if (!server.Ready()) GTEST_SKIP() << "the openssl tool cannot make a certificate";
    server.server->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Connection", "close"); // every request connects anew
        res.set_content("hello over tls", "text/plain");
    });
    server.Start();
    test::TempDir dir;
    const std::string trusted = dir.File("trusted.pem");
    const std::string otherCert = dir.File("other.pem");
    // A second certificate with its own key has the same names but did not sign the server's, so
    // it must not vouch for it.
    ASSERT_TRUE(test::MakeSelfSignedCertificate(otherCert, dir.File("other-key.pem")));
    // The client is given a copy, so the file can be replaced later while the server keeps its own
    // certificate.
    std::filesystem::copy_file(server.CertFile(), trusted);

    HttpClient http;
    http.SetCaFile(trusted);
    for (bool byName : {true, false}) {
        const HttpResponse r = Request(http, server.BaseAddress(byName) + "/hello");
        EXPECT_EQ(r.status, 200) << r.error;
        EXPECT_EQ(r.body, "hello over tls");
    }
    // The file now holds the other certificate. Since each request makes a new connection with a
    // new check, a client that read the file again would be refused; success shows that it kept
    // what it read first.
    std::filesystem::copy_file(otherCert, trusted, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(Request(http, server.BaseAddress(true) + "/hello").status, 200) << "the trusted file was read once";

    struct Case {
        const char* name;
        std::string caFile;
    };
    // The first case uses the same path as before, but a new client reads the replaced contents
    // and so refuses the server.
    for (const Case& c : {Case{"another authority", trusted}, Case{"the system's authorities", ""}}) {
        SCOPED_TRACE(c.name);
        HttpClient other;
        other.SetCaFile(c.caFile);
        const HttpResponse r = Request(other, server.BaseAddress(true) + "/hello");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.body, "");
        // The reason must mention the certificate, which tells a refusal apart from a server that
        // could not be reached.
        EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
    }
}

TEST(HttpClientEscapeTest, QueryValuesArePercentEncoded) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Encoding works on bytes, so the two UTF-8 bytes of Ж become %D0%96. A space turns into %20
    // and not "+", and a real "+" into %2B, so the two cannot be confused. Letters, digits and
    // -_.~ pass unchanged.
    for (const Case& c :
         {Case{"abc-_.~09", "abc-_.~09"}, Case{"a b&c=d", "a%20b%26c%3Dd"}, Case{"Жa/?#+", "%D0%96a%2F%3F%23%2B"}, Case{"", ""}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HttpClient::Escape(c.text), c.escaped);
    }
}

} // namespace
} // namespace rk
