#include "board/BoardServer.h"
#include "board/BoardStore.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

constexpr const char* kUsage =
    "usage: rollkey-board --port N --db FILE [--host ADDRESS] [--threads N]\n"
    "  --port N        TCP port to listen on; 0 picks a free one (printed when ready)\n"
    "  --db FILE       SQLite file holding the boards (created when missing)\n"
    "  --host ADDRESS  address to listen on (default 127.0.0.1)\n"
    "  --threads N     worker threads (default: the HTTP library's choice)\n";

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
    out = static_cast<int>(value);
    return true;
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "rollkey-board: %s\n%s", message.c_str(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    std::string dbPath;
    int port = -1;
    int threads = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc) return UsageError(arg + " needs a value");
        const char* value = argv[++i];
        if (arg == "--port") {
            if (!ParseInt(value, port)) return UsageError("--port: expected a number from 0 to 65535, got \"" + std::string(value) + "\"");
        } else if (arg == "--db") {
            dbPath = value;
        } else if (arg == "--host") {
            host = value;
        } else if (arg == "--threads") {
            if (!ParseInt(value, threads) || threads < 1) return UsageError("--threads: expected a positive number");
        } else {
            return UsageError("unknown option " + arg);
        }
    }
    if (port < 0) return UsageError("--port is required");
    if (dbPath.empty()) return UsageError("--db is required");

    // Stop requests arrive as signals; one thread waits for them so that the stop runs as
    // ordinary code (the worker threads inherit the blocked mask).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    auto store = rk::BoardStore::Open(dbPath, error);
    if (!store) {
        std::fprintf(stderr, "rollkey-board: %s\n", error.c_str());
        return 1;
    }
    rk::BoardServerOptions options;
    options.threads = threads;
    rk::BoardServer server(*store, options);
    if (!server.Bind(host, port, error)) {
        std::fprintf(stderr, "rollkey-board: %s\n", error.c_str());
        return 1;
    }

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });

    const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    std::printf("rollkey-board: listening on http://%s:%d\n", shownHost.c_str(), server.Port());
    std::fflush(stdout);
    server.Serve();

    // Serving ended on its own (not by a signal): wake the waiting thread so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::fprintf(stderr, "rollkey-board: stopped\n");
    return 0;
}
