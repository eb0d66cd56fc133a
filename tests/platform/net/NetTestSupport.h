#pragma once

#include "platform/net/HttpClient.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace rk::test {

/// Pumps `http` (waiting on its sockets in between) until `done` holds. A guard of 20 s ends a
/// hung wait with a test failure; it is no speed requirement.
inline bool PumpUntil(HttpClient& http, const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "gave up waiting for the HTTP client";
            return false;
        }
        http.WaitForActivity(std::chrono::milliseconds(20));
        http.Pump();
        if (http.ActiveCount() == 0 && !done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Pumps `http` until no request is running.
inline bool PumpUntilIdle(HttpClient& http) {
    return PumpUntil(http, [&] { return http.ActiveCount() == 0; });
}

/// A small HTTP server on a loopback port for answers the real service never gives; the test
/// sets its routes. It serves on a thread of its own until it goes away; handlers blocked in
/// HoldUntilReleased() are released first.
class TestHttpServer {
public:
    TestHttpServer() { server.set_tcp_nodelay(true); }
    ~TestHttpServer() { Stop(); }

    /// Starts serving on `port` (0 = any free port).
    void Start(int port = 0) {
        if (port == 0) port_ = server.bind_to_any_port("127.0.0.1");
        else if (server.bind_to_port("127.0.0.1", port)) port_ = port;
        ASSERT_GT(port_, 0) << "cannot listen on a loopback port";
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            server.stop();
            thread_.join();
        }
    }

    /// Blocks the calling handler until the server stops (at most 10 s): a server that never answers.
    void HoldUntilReleased() {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
    }

    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }

    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
};

/// Writes a new self-signed certificate for localhost and 127.0.0.1 and its key; false when the
/// openssl tool cannot.
inline bool MakeSelfSignedCertificate(const std::string& certFile, const std::string& keyFile) {
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + keyFile + "' -out '" + certFile +
        "' -days 1 -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 2>/dev/null";
    return std::system(make.c_str()) == 0;
}

/// An https server on a loopback port with a self-signed certificate of its own (CertFile()),
/// serving on a thread of its own until it goes away; the test sets its routes before Start().
class TestHttpsServer {
public:
    TestHttpsServer() {
        if (!MakeSelfSignedCertificate(CertFile(), dir_.File("key.pem"))) return;
        server = std::make_unique<httplib::SSLServer>(CertFile().c_str(), dir_.File("key.pem").c_str());
    }
    ~TestHttpsServer() {
        if (!thread_.joinable()) return;
        server->stop();
        thread_.join();
    }

    /// False when no certificate could be made (and there is no server).
    bool Ready() const { return server != nullptr; }
    std::string CertFile() const { return dir_.File("cert.pem"); }

    void Start() {
        port_ = server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0) << "cannot listen on a loopback port";
        thread_ = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    /// The server's address by name ("localhost") or by number.
    std::string BaseAddress(bool byName) const {
        return std::string("https://") + (byName ? "localhost" : "127.0.0.1") + ":" + std::to_string(port_);
    }

    std::unique_ptr<httplib::SSLServer> server;

private:
    TempDir dir_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace rk::test
