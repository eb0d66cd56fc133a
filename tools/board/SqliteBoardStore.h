#pragma once

#include "board/BoardStore.h"
#include "board/ConnectionPool.h"

#include <mutex>

namespace rk {

/// The boards in one SQLite file (WAL journal, every commit synced), for a single machine.
/// Each connection of the pool has its statements prepared; readers run side by side (WAL lets
/// them read while a write commits), and writers of this process take turns on a lock of their
/// own rather than spinning on the file's (other processes on the same file wait on the file).
class SqliteBoardStore : public BoardStore {
public:
    /// Opens (creating when needed) the file at `path` with `connections` connections.
    static std::unique_ptr<BoardStore> Open(const std::string& path, std::string& error, Clock clock, int connections);
    ~SqliteBoardStore() override;

    std::string IssueUserGuid() override;
    bool IsKnownUserGuid(const std::string& userGuid) override;
    UploadOutcome Upload(const std::string& publicKey, const std::string& userGuid, const std::string& username, std::int32_t score,
                         const std::string& extra) override;
    std::vector<BoardEntry> Query(const BoardQuery& query) override;
    std::int64_t EntryCount(const std::string& publicKey) override;
    std::vector<std::string> Boards(const std::string& after, int limit) override;

    struct Connection;

private:
    explicit SqliteBoardStore(Clock clock);

    Clock clock_;
    std::mutex writeMutex_;
    ConnectionPool<Connection> pool_;
};

} // namespace rk
