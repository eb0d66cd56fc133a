/*
 * Starts the board server from its command line: flags fill a BoardServerOptions and a few locals,
 * then a store is opened, a server is bound to it and requests are served until something stops
 * it. The order of the start matters: the open-file limit and the signal mask are settled before
 * the store and server exist, and the listening line is printed only after the bind has worked.
 * One extra thread turns SIGINT or SIGTERM into a call to Stop() while the main thread sits in
 * Serve(). The exit status is 2 for a bad command line, 1 when the store or the bind fails, and 0
 * for help or a finished run.
 */
#include "board/BoardServer.h"
#include "board/BoardStore.h"
#include "board/PostgresBoardStore.h"
#include "board/ReplicatedBoardStore.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

// The defaults quoted here are plain text. The host, the upload window and the 2 to 16 thread
// range are set in main, so change them in both places.
constexpr const char* kUsage = "usage: rollkey-board --port N --db FILE|postgresql://... [options]\n"
                               "  --port N                  TCP port to listen on; 0 picks a free one (printed when ready)\n"
                               "  --db FILE                 SQLite file holding the boards (created when missing), or\n"
                               "  --db postgresql://...     a PostgreSQL database that several rollkey-board nodes share\n"
                               "  --db-replica postgresql://...  a streaming replica of that database to read boards from\n"
                               "                            (repeatable: reads take turns; a replica down sends them to --db)\n"
                               "  --own-upload-window S     a player's reads this long after their upload go to --db, so\n"
                               "                            they see their new score before the replica has it (default 5)\n"
                               "  --host ADDRESS            address to listen on (default 127.0.0.1)\n"
                               "  --threads N               event-loop threads (default: the cores, 2 to 16)\n"
                               "  --db-connections N        database connections (default: as many as threads)\n"
                               "  --max-body BYTES          largest request body (default 16384; 413 above)\n"
                               "  --connection-memory BYTES memory per connection, which request line and headers must fit\n"
                               "                            (default 32768; 431 above)\n"
                               "  --max-headers N           most request headers (default 64; 431 above)\n"
                               "  --idle-timeout S          close a connection silent this long (default 15)\n"
                               "  --request-timeout S       cut off a body still arriving after this long (default 30)\n"
                               "  --max-connections N       open connections in all (default 10000)\n"
                               "  --max-connections-per-address N  open connections from one address (default 64; 0 = any)\n"
                               "  --authorize-rate N        /authorize per address and minute (default 60; 0 = unlimited)\n"
                               "  --upload-rate N           uploads per address and minute (default 600; 0 = unlimited)\n"
                               "  --player-upload-rate N    uploads per player identifier and minute (default 60; 0 = unlimited)\n"
                               "  --trusted-proxy ADDRESS   a TLS proxy in front: limit its requests by the last\n"
                               "                            X-Forwarded-For address instead of the proxy's own\n";

// Accepts a whole decimal number from 0 to max. On failure out keeps its old value.
bool ParseNumber(const char* text, long max, long& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but doesn't clear it on success, so a leftover error would
    // otherwise reject a good number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // "" leaves end at text, "80x" leaves it at the x, and a number too big for long sets errno;
    // all three are refused, as is anything outside 0 to max.
    if (end == text || *end != '\0' || errno != 0 || value < 0 || value > max) return false;
    out = value;
    return true;
}

// Prints the reason and the whole usage text to stderr, and returns the exit status so that
// callers can write it as one return statement.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "rollkey-board: %s\n%s", message.c_str(), kUsage);
    return 2;
}

/// A rate flag's limit: N a minute on average, up to a quarter of that (at least 5) at once.
rk::RateLimit PerMinute(long n) { return rk::RateLimit{static_cast<double>(n), std::max(5.0, static_cast<double>(n) / 4)}; }

} // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    std::string db;
    // -1 means the flag was not given; 0 can't serve for that because it is a valid request for a
    // free port.
    long port = -1;
    // 0 means not given, since the flag itself refuses values below 1; the thread count is then
    // used.
    long dbConnections = 0;
    std::vector<std::string> replicas;
    long ownUploadWindow = 5;
    rk::BoardServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Every flag past this point takes a value, and the next argument is consumed whatever it
        // looks like. A repeated flag overwrites the earlier value, except --db-replica, which
        // appends.
        if (i + 1 >= argc) return UsageError(arg + " needs a value");
        const char* value = argv[++i];
        long n = 0;
        // Parses the current value into n and prints the usage error itself on failure, so a
        // caller need only return 2.
        auto number = [&](long max, const char* what) {
            if (ParseNumber(value, max, n)) return true;
            UsageError(arg + ": expected " + what + ", got \"" + value + "\"");
            return false;
        };
        if (arg == "--port") {
            if (!number(65535, "a number from 0 to 65535")) return 2;
            port = n;
        } else if (arg == "--db") {
            db = value;
        } else if (arg == "--db-replica") {
            replicas.push_back(value);
        } else if (arg == "--own-upload-window") {
            if (!number(3600, "seconds from 0 to 3600")) return 2;
            ownUploadWindow = n;
        } else if (arg == "--host") {
            host = value;
        } else if (arg == "--trusted-proxy") {
            options.trustedProxy = value;
        } else if (arg == "--threads") {
            if (!number(1024, "a number from 1 to 1024") || n < 1) return n < 1 ? UsageError("--threads: expected a positive number") : 2;
            options.threads = static_cast<int>(n);
        } else if (arg == "--db-connections") {
            if (!number(1024, "a number from 1 to 1024") || n < 1) return UsageError("--db-connections: expected a positive number");
            dbConnections = n;
        } else if (arg == "--max-body") {
            if (!number(1L << 30, "a number of bytes")) return 2;
            options.maxBodyBytes = static_cast<std::size_t>(n);
        } else if (arg == "--connection-memory") {
            if (!number(1L << 30, "a number of bytes")) return 2;
            if (n < 4096) return UsageError("--connection-memory: expected at least 4096 bytes");
            options.connectionMemoryBytes = static_cast<std::size_t>(n);
        } else if (arg == "--max-headers") {
            if (!number(100000, "a number")) return 2;
            options.maxHeaders = static_cast<int>(n);
        } else if (arg == "--idle-timeout") {
            if (!number(86400, "seconds") || n < 1) return UsageError("--idle-timeout: expected at least 1 second");
            options.idleTimeoutSeconds = static_cast<int>(n);
        } else if (arg == "--request-timeout") {
            if (!number(86400, "seconds") || n < 1) return UsageError("--request-timeout: expected at least 1 second");
            options.requestTimeoutSeconds = static_cast<int>(n);
        } else if (arg == "--max-connections") {
            if (!number(1000000, "a number") || n < 1) return UsageError("--max-connections: expected a positive number");
            options.maxConnections = static_cast<int>(n);
        } else if (arg == "--max-connections-per-address") {
            if (!number(1000000, "a number")) return 2;
            options.maxConnectionsPerAddress = static_cast<int>(n);
        } else if (arg == "--authorize-rate") {
            if (!number(100000000, "a number a minute")) return 2;
            // With 60 a minute the burst is 60 / 4 = 15; with 12 it would be 3, so the floor
            // raises it to 5.
            options.authorizePerAddress = PerMinute(n);
        } else if (arg == "--upload-rate") {
            if (!number(100000000, "a number a minute")) return 2;
            options.uploadsPerAddress = PerMinute(n);
        } else if (arg == "--player-upload-rate") {
            if (!number(100000000, "a number a minute")) return 2;
            options.uploadsPerPlayer = PerMinute(n);
        } else {
            return UsageError("unknown option " + arg);
        }
    }
    if (port < 0) return UsageError("--port is required");
    if (db.empty()) return UsageError("--db is required");
    // rfind with position 0 can match only at the start, which makes this a prefix test. Any other
    // --db value goes on to the store as it is.
    const auto isPostgres = [](const std::string& l) { return l.rfind("postgresql://", 0) == 0 || l.rfind("postgres://", 0) == 0; };
    if (!replicas.empty() && !isPostgres(db)) return UsageError("--db-replica needs --db postgresql://...");
    for (const std::string& replica : replicas) {
        if (!isPostgres(replica)) return UsageError("--db-replica: expected a postgresql:// address");
    }

    // Every connection is a file: make room for as many as the limit lets in, plus the store's.
    rlimit files{};
    // Raising the soft limit up to the hard one needs no privilege. A failure is not fatal,
    // because the limit is read again below.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(options.maxConnections) + 64 > files.rlim_cur) {
        // Keeps 64 descriptors for everything that isn't a client connection. A limit of 1024
        // gives 960 connections; at 128 or less half is used, so 100 gives 50 and the subtraction
        // can't wrap below zero.
        options.maxConnections = static_cast<int>(files.rlim_cur > 128 ? files.rlim_cur - 64 : files.rlim_cur / 2);
        std::fprintf(stderr, "rollkey-board: open-file limit %llu: at most %d connections\n",
                     static_cast<unsigned long long>(files.rlim_cur), options.maxConnections);
    }

    // Stop requests arrive as signals; one thread waits for them so that the stop runs as
    // ordinary code (the worker threads inherit the blocked mask).
    sigset_t stopSignals;
    // This must come before any thread is started. A thread with these signals unblocked could
    // receive one, and the default action would end the whole process without Stop() being called.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a socket whose peer has gone would otherwise kill the process; now the write
    // fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 2.
    const unsigned cores = std::thread::hardware_concurrency();
    const int threads = options.threads > 0 ? options.threads : static_cast<int>(std::clamp(cores, 2u, 16u));
    std::string error;
    const int connections = dbConnections > 0 ? static_cast<int>(dbConnections) : threads;
    auto store = rk::BoardStore::Open(db, error, {}, connections);
    if (!store) {
        std::fprintf(stderr, "rollkey-board: %s\n", error.c_str());
        return 1;
    }
    // The opened store is moved into the wrapper, which then takes its place, so the server below
    // uses one store either way.
    if (!replicas.empty()) {
        // Writes and migrations stay on the primary; each replica gets a pool as large.
        store = std::make_unique<rk::ReplicatedBoardStore>(std::move(store), replicas, connections, std::chrono::seconds(ownUploadWindow));
    }
    // The server is given a reference to the store, so the store is declared first and destroyed
    // last.
    rk::BoardServer server(*store, options);
    if (!server.Bind(host, static_cast<int>(port), error)) {
        std::fprintf(stderr, "rollkey-board: %s\n", error.c_str());
        return 1;
    }

    // It captures server and stopSignals by reference and must be joined before they go. Any
    // return added between here and the join would destroy a joinable thread, which terminates the
    // process.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });

    // An IPv6 address needs brackets in a URL, or its colons would run into the port: ::1 is shown
    // as [::1].
    const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    std::printf("rollkey-board: listening on http://%s:%d\n", shownHost.c_str(), server.Port());
    // Stdout is usually block-buffered when it is a pipe or file, so without the flush a program
    // waiting for this line might not see it while the server runs.
    std::fflush(stdout);
    // Blocks the main thread until serving ends.
    server.Serve();

    // Serving ended on its own (not by a signal): wake the waiting thread so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // If serving ended by itself, the stopper still calls Stop() after Serve() has returned, so
    // Stop() has to cope with that order.
    stopper.join();
    std::fprintf(stderr, "rollkey-board: stopped\n");
    return 0;
}
