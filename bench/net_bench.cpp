// Time spent inside the HTTP client per frame while https requests run against a TLS server on
// loopback (a self-signed certificate made for the run): the client must never hold a frame up.
// Reports the longest single Pump() call and the mean, over whole requests (connect, handshake,
// answer), with a fresh connection per request as a game makes after minutes of quiet.

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

void BM_HttpsRequestFrameCost(benchmark::State& state) {
    rk::Log::SetEchoToStderr(false);
    rk::test::TempDir dir;
    const std::string cert = dir.File("cert.pem");
    const std::string key = dir.File("key.pem");
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + key + " -out " + cert +
        " -days 1 -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 2>/dev/null";
    if (std::system(make.c_str()) != 0) {
        state.SkipWithError("openssl could not make a certificate");
        return;
    }
    httplib::SSLServer server(cert.c_str(), key.c_str());
    server.Get("/authorize", [](const httplib::Request&, httplib::Response& res) { res.set_content("abc", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const bool resolve = state.range(0) != 0;
    const std::string url = std::string("https://") + (resolve ? "localhost" : "127.0.0.1") + ":" + std::to_string(port) + "/authorize";
    rk::HttpClient http;
    http.SetCaFile(cert);
    double longest = 0, total = 0;
    long frames = 0, failures = 0;
    for (auto _ : state) {
        bool done = false;
        const auto startAt = std::chrono::steady_clock::now();
        http.Get(url, [&](const rk::HttpResponse& r) {
            done = true;
            failures += r.status != 200;
        });
        longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startAt).count());
        while (!done) {
            const auto before = std::chrono::steady_clock::now();
            http.Pump();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            longest = std::max(longest, ms);
            total += ms;
            ++frames;
            std::this_thread::sleep_for(std::chrono::microseconds(500)); // the rest of a frame
        }
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["mean_pump_ms"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["failures"] = static_cast<double>(failures);
    server.stop();
    serving.join();
}
BENCHMARK(BM_HttpsRequestFrameCost)->Arg(0)->Arg(1)->ArgName("by_name")->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
