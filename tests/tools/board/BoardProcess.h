#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace rk::test {

/// The rollkey-board program run as a child process, its stdout and stderr read through pipes.
class BoardProcess {
public:
    explicit BoardProcess(const std::vector<std::string>& args) {
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            close(out[0]);
            close(err[0]);
            std::vector<char*> argv;
            const std::string program = Program();
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~BoardProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }

    static std::string Program() { return std::string(RK_BINARY_DIR) + "/rollkey-board"; }

    /// The first line the program printed on stdout ("" when it ended without one; 20 s guard).
    std::string FirstLine() {
        std::string line;
        char c = 0;
        pollfd p{out_, POLLIN, 0};
        while (poll(&p, 1, 20000) > 0 && read(out_, &c, 1) == 1 && c != '\n') line.push_back(c);
        return line;
    }

    void Signal(int signal) { kill(pid_, signal); }
    /// The child's process id.
    pid_t Pid() const { return pid_; }

    /// Waits for the program to end; its exit status, -1 when it did not exit normally.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// Everything written on stderr (read once the program has ended).
    std::string Errors() {
        std::string text;
        char buffer[512];
        ssize_t n = 0;
        while ((n = read(err_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool exited_ = false;
};

/// The port of a running rollkey-board, read from its "listening on" line (0 when missing).
inline int ListeningPort(BoardProcess& board) {
    std::smatch match;
    const std::string line = board.FirstLine();
    if (!std::regex_match(line, match, std::regex(R"(rollkey-board: listening on http://127\.0\.0\.1:(\d+))"))) return 0;
    return std::stoi(match[1]);
}

/// Raises this process's open-file limit to at least `wanted` (as far as the hard limit
/// allows; root may raise that too). Children started afterwards inherit it.
inline void RaiseFileLimit(rlim_t wanted) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur >= wanted) return;
    if (files.rlim_max < wanted) files.rlim_max = wanted;
    files.rlim_cur = wanted;
    if (setrlimit(RLIMIT_NOFILE, &files) != 0) {
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

/// A TCP connection to 127.0.0.1:`port` from the loopback address `from` (any 127.x.y.z works
/// on Linux, so a test can play many clients); -1 when it cannot connect.
inline int ConnectFrom(const std::string& from, int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

/// Everything the peer sends on `fd` until it closes or `timeoutMs` pass.
inline std::string ReadAll(int fd, int timeoutMs = 5000) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

/// Sends `request` as raw bytes (half-closing the connection after it when `halfClose`) and
/// gives back the whole answer; "" when nothing came.
inline std::string RawExchange(int port, const std::string& request, bool halfClose = false, const std::string& from = "127.0.0.1") {
    const int fd = ConnectFrom(from, port);
    if (fd < 0) return "";
    std::size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    if (halfClose) shutdown(fd, SHUT_WR);
    std::string answer = ReadAll(fd);
    close(fd);
    return answer;
}

/// The status code of a raw HTTP answer (0 when there is none).
inline int StatusOf(const std::string& answer) {
    std::smatch match;
    if (!std::regex_search(answer, match, std::regex(R"(^HTTP/1\.[01] (\d{3}))"))) return 0;
    return std::stoi(match[1]);
}

/// A field of /proc/PID/status in KiB (VmRSS, VmHWM); -1 when unreadable.
inline long ProcessMemoryKiB(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

} // namespace rk::test
