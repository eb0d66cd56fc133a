/*
 * Spreads board reads over replicas and sends everything that writes to the primary. A read starts
 * at the next replica in turn, passes over those that are down or fail, and ends at the primary
 * when none answers. Uploads also note the player and the time, and Query consults that note to
 * keep a recent uploader on the primary. Reads share the replicas' state through atomics alone,
 * while the uploader map has its own mutex.
 */
#include "board/ReplicatedBoardStore.h"

#include "board/PostgresBoardStore.h"

#include <cstdio>
#include <stdexcept>

namespace rk {

namespace {

/// How long a replica that failed is left alone before a read tries it again.
constexpr std::chrono::milliseconds kRetryAfter{1000};

/// A libpq message (which may run over several indented lines) as one line for the log.
std::string OneLine(const std::string& message) {
    // A run of white space becomes one space, and none is kept at either end, so the log entry
    // stays on a single line.
    std::string line;
    for (char c : message) {
        const bool space = c == '\n' || c == '\t' || c == '\r' || c == ' ';
        if (!space) line.push_back(c);
        else if (!line.empty() && line.back() != ' ') line.push_back(' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

} // namespace

// Concurrent reads share this without a lock: the two atomics carry the changing state, while the
// address and the store are set before the replica joins the list and are not replaced afterwards.
struct ReplicatedBoardStore::Replica {
    std::string shown; ///< the address without its password
    std::unique_ptr<PostgresBoardStore> store;
    std::atomic<bool> down{false};
    /// While down: when the next read may try it (steady-clock ticks); one read takes the turn.
    std::atomic<std::int64_t> retryAt{0};
};

ReplicatedBoardStore::ReplicatedBoardStore(std::unique_ptr<BoardStore> primary, const std::vector<std::string>& replicaAddresses,
                                           int connectionsPerReplica, std::chrono::milliseconds ownUploadWindow)
    : primary_(std::move(primary)), ownUploadWindow_(ownUploadWindow) {
    for (const std::string& address : replicaAddresses) {
        auto replica = std::make_unique<Replica>();
        replica->shown = PostgresBoardStore::Redacted(address);
        replica->store = PostgresBoardStore::OpenReplica(address, SystemNowMs, connectionsPerReplica);
        replicas_.push_back(std::move(replica));
    }
}

// Defined here because destroying the replica pointers needs the complete Replica type, which the
// header only declares.
ReplicatedBoardStore::~ReplicatedBoardStore() = default;

template <typename ReadCall>
auto ReplicatedBoardStore::Read(ReadCall&& read) -> decltype(read(std::declval<BoardStore&>())) {
    const std::size_t count = replicas_.size();
    // Taken once per read, so the loop visits each replica at most once. With 3 replicas, a start
    // of 7 tries 1, 2, then 0.
    const unsigned start = next_++;
    for (std::size_t i = 0; i < count; ++i) {
        Replica& replica = *replicas_[(start + i) % count];
        const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
        if (replica.down) {
            std::int64_t due = replica.retryAt;
            // A replica that failed at 10.0 s is passed over until 11.0 s. If two reads then load
            // the same due time, the exchange succeeds for one, which moves it on by a second and
            // probes; the other goes to the next replica instead of waiting on a server that may
            // still be dead.
            if (now < due ||
                !replica.retryAt.compare_exchange_strong(due, now + std::chrono::steady_clock::duration(kRetryAfter).count())) {
                continue;
            }
        }
        try {
            // The callable may run several times, on different stores, before one succeeds, so it
            // must do nothing but read.
            auto result = read(static_cast<BoardStore&>(*replica.store));
            if (replica.down.exchange(false)) {
                std::fprintf(stderr, "rollkey-board: replica %s answers again; reading from it\n", replica.shown.c_str());
            }
            return result;
        } catch (const std::exception& e) {
            // Set before down is raised, so a read that sees the replica newly down also sees the
            // new retry time, not a stale one that would let it straight in.
            replica.retryAt = now + std::chrono::steady_clock::duration(kRetryAfter).count();
            if (!replica.down.exchange(true)) {
                std::fprintf(stderr, "rollkey-board: replica %s failed (%s); reading from the primary until it answers\n",
                             replica.shown.c_str(), OneLine(e.what()).c_str());
            }
        }
    }
    // Outside the try block: when the primary fails too, its exception reaches the caller.
    return read(*primary_);
}

bool ReplicatedBoardStore::UploadedRecently(const std::string& userGuid) {
    if (ownUploadWindow_.count() <= 0 || userGuid.empty()) return false;
    std::lock_guard lock(uploadersMutex_);
    auto found = uploaders_.find(userGuid);
    // An upload exactly one window old no longer counts, matching the sweep in Upload, which drops
    // entries of that age.
    return found != uploaders_.end() && std::chrono::steady_clock::now() - found->second < ownUploadWindow_;
}

std::string ReplicatedBoardStore::IssueUserGuid() { return primary_->IssueUserGuid(); }

bool ReplicatedBoardStore::IsKnownUserGuid(const std::string& userGuid) {
    // Identifiers are never taken back, so a replica's yes is final.
    return Read([&](BoardStore& s) { return s.IsKnownUserGuid(userGuid); }) || primary_->IsKnownUserGuid(userGuid);
}

UploadOutcome ReplicatedBoardStore::Upload(const std::string& publicKey, const std::string& userGuid, const std::string& username,
                                           std::int32_t score, const std::string& extra) {
    const UploadOutcome outcome = primary_->Upload(publicKey, userGuid, username, score, extra);
    // KeptBetter counts as an upload too, since the better score may itself not have reached the
    // replicas. Unknown identifiers are left out, so made-up ones cannot grow the map.
    if (outcome != UploadOutcome::UnknownUser && ownUploadWindow_.count() > 0) {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(uploadersMutex_);
        uploaders_[userGuid] = now;
        // The map holds only the window's uploaders: sweep the rest whenever it has doubled.
        static constexpr std::size_t kSweepAbove = 1024;
        // If 900 entries survive a sweep, the next comes when the map passes 1800, so the cost of
        // sweeping is spread over many uploads.
        if (uploaders_.size() > kSweepAbove && uploaders_.size() > 2 * sweptSize_) {
            for (auto it = uploaders_.begin(); it != uploaders_.end();) {
                it = now - it->second >= ownUploadWindow_ ? uploaders_.erase(it) : std::next(it);
            }
            sweptSize_ = uploaders_.size();
        }
    }
    return outcome;
}

std::vector<BoardEntry> ReplicatedBoardStore::Query(const BoardQuery& query) {
    if (UploadedRecently(query.viewer)) return primary_->Query(query);
    return Read([&](BoardStore& s) { return s.Query(query); });
}

std::int64_t ReplicatedBoardStore::EntryCount(const std::string& publicKey) {
    return Read([&](BoardStore& s) { return s.EntryCount(publicKey); });
}

// The cursor is a board key rather than a position, so successive pages may come from different
// replicas.
std::vector<std::string> ReplicatedBoardStore::Boards(const std::string& after, int limit) {
    return Read([&](BoardStore& s) { return s.Boards(after, limit); });
}

} // namespace rk
