// Time spent inside the HTTP client per frame while https requests run against a TLS server on
// loopback (a self-signed certificate made for the run): the client must never hold a frame up.
// The goal is no Pump() (and no Get()) over 2 ms. BM_HttpsRequestFrameCost makes many whole
// requests (connect, handshake, answer), each on a fresh connection (the server closes it, as
// after minutes of quiet) or all on one kept alive, to "localhost" (resolved) or to 127.0.0.1,
// and reports the longest Pump() and Get() calls, the calls over the goal, the most processor
// time the calling thread spent in one call, the calls in which it gave the processor up of its
// own accord (0: the rest of a long call's wall time is the loaded machine taking the processor
// away) and the mean Pump().
// BM_HttpsSystemCas times requests of clients that trust the system's certificate authorities
// (they fail, the certificate being self-signed): each the first of a new client, which reads and
// parses the system's bundle, or all from one client, which reads it once (the time per request
// shows which). BM_HttpsInFrameBareCurl drives bare libcurl on the calling thread, as the frame
// used to, and splits its longest calls by phase: where the time would go without the client's
// network thread.

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <time.h>

namespace {

constexpr double kGoalMs = 2.0;
constexpr auto kRestOfFrame = std::chrono::microseconds(500);

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// What the calling thread has used so far: a call's wall time less its CPU time is time the
/// thread spent off the processor, either taken off by the scheduler (a loaded machine) or
/// waiting of its own accord (a lock, a blocking call), which the voluntary switches count.
struct ThreadUse {
    double cpuMs = 0;
    long waits = 0;

    static ThreadUse Now() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
        return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_nvcsw};
    }
};

/// An https server on a loopback port with a certificate of its own, serving /authorize on
/// connections it keeps open (or closes after each answer, with `fresh`).
class TlsServer {
public:
    explicit TlsServer(bool fresh) {
        cert_ = dir_.File("cert.pem");
        const std::string key = dir_.File("key.pem");
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + key + " -out " + cert_ +
            " -days 1 -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 2>/dev/null";
        if (std::system(make.c_str()) != 0) return;
        server_ = std::make_unique<httplib::SSLServer>(cert_.c_str(), key.c_str());
        server_->set_tcp_nodelay(true);
        server_->set_keep_alive_max_count(1 << 20);
        server_->Get("/authorize", [fresh](const httplib::Request&, httplib::Response& res) {
            if (fresh) res.set_header("Connection", "close");
            res.set_content("abc", "text/plain");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        serving_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TlsServer() {
        if (!server_) return;
        server_->stop();
        serving_.join();
    }

    bool Running() const { return server_ != nullptr; }
    const std::string& CertFile() const { return cert_; }
    std::string Url(bool byName) const {
        return std::string("https://") + (byName ? "localhost" : "127.0.0.1") + ":" + std::to_string(port_) + "/authorize";
    }

private:
    rk::test::TempDir dir_;
    std::string cert_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread serving_;
};

/// Frame-side cost of requests, gathered over a run.
struct FrameCost {
    double longestGet = 0;
    double longestPump = 0;
    double longestCpu = 0; ///< the most CPU time of the calling thread in one Get() or Pump()
    long callsThatWaited = 0; ///< calls in which the calling thread gave the processor up itself
    double pumpTotal = 0;
    long pumps = 0;
    long calls = 0; ///< Get() and Pump() calls
    long overGoal = 0;
    long failures = 0;

    /// Runs one request on `http` to its end the way the frame loop does, timing every call.
    void Request(rk::HttpClient& http, const std::string& url, int expectedStatus) {
        bool done = false;
        const auto startAt = std::chrono::steady_clock::now();
        const ThreadUse startUse = ThreadUse::Now();
        http.Get(url, [&](const rk::HttpResponse& r) {
            done = true;
            failures += r.status != expectedStatus;
        });
        Note(longestGet, MsSince(startAt), startUse);
        while (!done) {
            const auto before = std::chrono::steady_clock::now();
            const ThreadUse beforeUse = ThreadUse::Now();
            http.Pump();
            const double ms = MsSince(before);
            Note(longestPump, ms, beforeUse);
            pumpTotal += ms;
            ++pumps;
            std::this_thread::sleep_for(kRestOfFrame);
        }
    }

    void Note(double& longest, double ms, ThreadUse before) {
        const ThreadUse after = ThreadUse::Now();
        ++calls;
        longest = std::max(longest, ms);
        longestCpu = std::max(longestCpu, after.cpuMs - before.cpuMs);
        callsThatWaited += after.waits != before.waits;
        overGoal += ms > kGoalMs;
    }

    void Report(benchmark::State& state) const {
        state.counters["longest_pump_ms"] = longestPump;
        state.counters["longest_get_ms"] = longestGet;
        state.counters["longest_cpu_ms"] = longestCpu;
        state.counters["calls_that_waited"] = static_cast<double>(callsThatWaited);
        state.counters["calls"] = static_cast<double>(calls);
        state.counters["calls_over_2ms"] = static_cast<double>(overGoal);
        state.counters["mean_pump_ms"] = pumps ? pumpTotal / static_cast<double>(pumps) : 0;
        state.counters["failures"] = static_cast<double>(failures);
    }
};

void BM_HttpsRequestFrameCost(benchmark::State& state) {
    rk::Log::SetEchoToStderr(false);
    const bool byName = state.range(0) != 0;
    const bool fresh = state.range(1) != 0;
    TlsServer server(fresh);
    if (!server.Running()) {
        state.SkipWithError("openssl could not make a certificate");
        return;
    }
    rk::HttpClient http;
    http.SetCaFile(server.CertFile());
    FrameCost cost;
    for (auto _ : state) cost.Request(http, server.Url(byName), 200);
    cost.Report(state);
}
BENCHMARK(BM_HttpsRequestFrameCost)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"by_name", "fresh"})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

void BM_HttpsSystemCas(benchmark::State& state) {
    rk::Log::SetEchoToStderr(false);
    const bool newClients = state.range(0) != 0;
    TlsServer server(true);
    if (!server.Running()) {
        state.SkipWithError("openssl could not make a certificate");
        return;
    }
    FrameCost cost;
    auto kept = std::make_unique<rk::HttpClient>();
    for (auto _ : state) {
        if (newClients) kept = std::make_unique<rk::HttpClient>(); // its thread and store start cold
        cost.Request(*kept, server.Url(true), 0);
    }
    cost.Report(state);
}
BENCHMARK(BM_HttpsSystemCas)->Arg(1)->Arg(0)->ArgName("new_client")->Iterations(30)->Unit(benchmark::kMillisecond);

/// Longest curl_multi_perform() call per phase of a request, when bare libcurl runs on the
/// calling thread: the call that sets the TLS connection up and sends its client hello (on a new
/// connection), the call that reads the server's handshake and checks its certificate, and every
/// other call (connecting, sending the request, reading the answer).
void BM_HttpsInFrameBareCurl(benchmark::State& state) {
    rk::Log::SetEchoToStderr(false);
    const bool fresh = state.range(0) != 0;
    const bool systemCas = state.range(1) != 0; // then every request fails its certificate check
    TlsServer server(fresh);
    if (!server.Running()) {
        state.SkipWithError("openssl could not make a certificate");
        return;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    const std::string url = server.Url(false);
    double connectHello = 0, handshakeEnd = 0, other = 0;
    long failures = 0;
    for (auto _ : state) {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        if (!systemCas) curl_easy_setopt(easy, CURLOPT_CAINFO, server.CertFile().c_str());
        curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 86400L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(
            easy, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t count, void*) { return size * count; });
        // The first TLS record sent marks the call that sends the client hello.
        bool tlsSent = false;
        curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(easy, CURLOPT_DEBUGDATA, &tlsSent);
        curl_easy_setopt(
            easy, CURLOPT_DEBUGFUNCTION, +[](CURL*, curl_infotype type, char*, std::size_t, void* sent) {
                if (type == CURLINFO_SSL_DATA_OUT) *static_cast<bool*>(sent) = true;
                return 0;
            });
        curl_multi_add_handle(multi, easy);
        curl_off_t secured = 0;
        for (bool done = false; !done;) {
            int running = 0;
            const bool wasSent = tlsSent;
            const curl_off_t wasSecured = secured;
            const auto before = std::chrono::steady_clock::now();
            curl_multi_perform(multi, &running);
            const double ms = MsSince(before);
            long newConnections = 0;
            curl_easy_getinfo(easy, CURLINFO_APPCONNECT_TIME_T, &secured);
            curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &newConnections);
            const bool hello = newConnections > 0 && tlsSent && !wasSent && !secured;
            double& phase = secured && !wasSecured ? handshakeEnd : hello ? connectHello : other;
            phase = std::max(phase, ms);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                done = true;
                failures += message->data.result != CURLE_OK;
            }
            std::this_thread::sleep_for(kRestOfFrame);
        }
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi);
    state.counters["connect_hello_ms"] = connectHello;
    state.counters["handshake_end_ms"] = handshakeEnd;
    state.counters["other_calls_ms"] = other;
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_HttpsInFrameBareCurl)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->ArgNames({"fresh", "system_cas"})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
