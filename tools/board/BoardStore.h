#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rk {

/// One row of a board, as the service hands it out.
struct BoardEntry {
    std::string username;  ///< the name sent with the upload, byte for byte
    std::int32_t score = 0;
    std::string extra;     ///< the free text sent with the upload, byte for byte
    std::string userGuid;  ///< the identifier of the player who owns the entry
    std::int64_t dateMs = 0;  ///< Unix time in milliseconds of the upload that set this score
    std::int64_t rank = 0;    ///< 1-based place on the board (among the entries of the period)
};

/// Which slice of a board to read. Entries are ranked best first: highest score first, or
/// lowest first when `ascending`; equal scores rank by who reached them first.
struct BoardQuery {
    std::string publicKey;         ///< the board
    bool ascending = false;        ///< true: lowest score ranks first
    std::int32_t skip = 0;         ///< entries passed over (after the name filter)
    std::int32_t take = 0;         ///< entries wanted; 0 (or more than the cap) = the cap
    std::string username;          ///< "" = every player; else only entries with this exact name
    std::int32_t periodHours = 0;  ///< 0 = all time; else only entries set in the last N hours
};

/// What an upload did to the board.
enum class UploadOutcome { Stored = 0, KeptBetter = 1, UnknownUser = 2 };

/// The service's data in one SQLite file (WAL journal, every commit synced): the identifiers it
/// has issued and one entry per (board, player). Every value reaches SQL through bound
/// parameters only. Safe to call from many threads: one connection, one lock.
/// A failing SQLite call (disk full, file gone) throws std::runtime_error with SQLite's message.
class BoardStore {
public:
    /// The most entries one query returns, whatever `take` asks for: it bounds every answer.
    static constexpr std::int32_t kMaxEntriesPerAnswer = 1000;

    /// Milliseconds of Unix time; the store reads it for upload dates and time periods.
    using Clock = std::function<std::int64_t()>;

    /// Opens (creating when needed) the file at `path`. Gives nullptr and sets `error` to a
    /// message naming the file when it cannot be opened or is not a board database.
    /// Without `clock` the system clock is used.
    static std::unique_ptr<BoardStore> Open(const std::string& path, std::string& error, Clock clock = {});
    ~BoardStore();
    BoardStore(const BoardStore&) = delete;
    BoardStore& operator=(const BoardStore&) = delete;

    /// A fresh random player identifier (128 bits from the system's random source, lowercase
    /// hex), recorded as issued before it is returned.
    std::string IssueUserGuid();
    /// True when `userGuid` was issued by this store.
    bool IsKnownUserGuid(const std::string& userGuid);
    /// Keeps the player's entry on the board: a first upload adds it; a later one replaces name,
    /// score, extra and date only when its score is strictly better (higher).
    UploadOutcome Upload(const std::string& publicKey, const std::string& userGuid, const std::string& username,
                         std::int32_t score, const std::string& extra);
    /// The entries of one board the query selects, best first, each with its rank.
    std::vector<BoardEntry> Query(const BoardQuery& query);
    /// Number of entries on one board.
    std::int64_t EntryCount(const std::string& publicKey);

private:
    BoardStore(sqlite3* db, Clock clock);
    void Prepare();
    void Exec(const char* sql);

    sqlite3* db_ = nullptr;
    Clock clock_;
    std::mutex mutex_;
    sqlite3_stmt* insertGuid_ = nullptr;
    sqlite3_stmt* findGuid_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    sqlite3_stmt* query_[2][2] = {};  ///< [ascending][filtered by name]
};

} // namespace rk
