#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace rk {

/// A fixed set of database connections shared by the service's threads: a call borrows one for
/// its duration (waiting while all are out) and gives it back when the lease ends.
template <typename Connection>
class ConnectionPool {
public:
    /// A borrowed connection, returned to the pool when the lease goes away.
    class Lease {
    public:
        Lease(ConnectionPool& pool, Connection* connection) : pool_(pool), connection_(connection) {}
        ~Lease() { pool_.GiveBack(connection_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_; }

    private:
        ConnectionPool& pool_;
        Connection* connection_;
    };

    /// Takes ownership of `connection` and lends it out from now on.
    void Add(std::unique_ptr<Connection> connection) {
        std::lock_guard lock(mutex_);
        free_.push_back(connection.get());
        all_.push_back(std::move(connection));
    }

    /// Borrows a connection, waiting until one is free.
    Lease Borrow() {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [this] { return !free_.empty(); });
        Connection* connection = free_.back();
        free_.pop_back();
        return Lease(*this, connection);
    }

    /// Number of connections the pool holds.
    std::size_t Size() const { return all_.size(); }

private:
    void GiveBack(Connection* connection) {
        {
            std::lock_guard lock(mutex_);
            free_.push_back(connection);
        }
        available_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<Connection*> free_;
    std::vector<std::unique_ptr<Connection>> all_;
};

} // namespace rk
