#pragma once

#include "board/BoardStore.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace rk {

/// A PostgreSQL primary with streaming replicas beside it: identifiers and uploads go to the
/// primary, board reads to the replicas in turn. A replica that fails a read is left alone for a
/// second at a time (reads go to the primary meanwhile) and tried again; each outage and each
/// recovery is one line on stderr, the address's password shown as "***".
///
/// A replica shows an upload only once it has replayed it. So that a player sees their own new
/// score, a read asked by a player who uploaded through this node within `ownUploadWindow` goes
/// to the primary.
class ReplicatedBoardStore : public BoardStore {
public:
    ReplicatedBoardStore(std::unique_ptr<BoardStore> primary, const std::vector<std::string>& replicaAddresses, int connectionsPerReplica,
                         std::chrono::milliseconds ownUploadWindow);
    ~ReplicatedBoardStore() override;

    std::string IssueUserGuid() override;
    /// Asks a replica first; an identifier it does not know yet (a new player's) is looked up on
    /// the primary.
    bool IsKnownUserGuid(const std::string& userGuid) override;
    UploadOutcome Upload(const std::string& publicKey, const std::string& userGuid, const std::string& username, std::int32_t score,
                         const std::string& extra) override;
    std::vector<BoardEntry> Query(const BoardQuery& query) override;
    std::int64_t EntryCount(const std::string& publicKey) override;
    std::vector<std::string> Boards(const std::string& after, int limit) override;

private:
    struct Replica;
    using SteadyTime = std::chrono::steady_clock::time_point;

    /// Runs `read` on a healthy replica, else (none, or it fails) on the primary.
    template <typename ReadCall>
    auto Read(ReadCall&& read) -> decltype(read(std::declval<BoardStore&>()));
    bool UploadedRecently(const std::string& userGuid);

    std::unique_ptr<BoardStore> primary_;
    std::vector<std::unique_ptr<Replica>> replicas_;
    std::atomic<unsigned> next_{0};
    std::chrono::milliseconds ownUploadWindow_;
    std::mutex uploadersMutex_;
    std::unordered_map<std::string, SteadyTime> uploaders_; ///< who uploaded when, within the window
    std::size_t sweptSize_ = 0; ///< the map's size after its last sweep
};

} // namespace rk
