#pragma once

#include "board/BoardStore.h"
#include "board/ConnectionPool.h"

namespace rk {

/// The boards in a PostgreSQL database, shared by any number of service processes: nothing is
/// kept in the process between calls, so nodes behind a load balancer answer alike. Each
/// connection of the pool has the store's statements prepared; a connection the server dropped
/// is re-opened once before a call gives up. Commits are acknowledged by the server before an
/// upload returns (the server's synchronous_commit decides how durable that is; its default is
/// a flushed WAL).
class PostgresBoardStore : public BoardStore {
public:
    /// Connects `connections` times to `address` (a libpq connection URI) and migrates the schema.
    static std::unique_ptr<BoardStore> Open(const std::string& address, std::string& error, Clock clock, int connections);
    /// The reads of a streaming replica at `address`: no migration, and nothing is connected
    /// until a read needs it, so a replica that is down does not stop the node; a read then
    /// throws like any failing call.
    static std::unique_ptr<PostgresBoardStore> OpenReplica(const std::string& address, Clock clock, int connections);
    ~PostgresBoardStore() override;

    std::string IssueUserGuid() override;
    bool IsKnownUserGuid(const std::string& userGuid) override;
    UploadOutcome Upload(const std::string& publicKey, const std::string& userGuid, const std::string& username, std::int32_t score,
                         const std::string& extra) override;
    std::vector<BoardEntry> Query(const BoardQuery& query) override;
    std::int64_t EntryCount(const std::string& publicKey) override;
    std::vector<std::string> Boards(const std::string& after, int limit) override;

    /// `address` with any password in it replaced by "***", fit for messages and logs.
    static std::string Redacted(const std::string& address);

    struct Connection;

private:
    explicit PostgresBoardStore(Clock clock);

    Clock clock_;
    ConnectionPool<Connection> pool_;
};

} // namespace rk
