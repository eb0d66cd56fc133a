#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rk {

/// One row of a board, as the service hands it out.
struct BoardEntry {
    std::string username; ///< the name sent with the upload, byte for byte
    std::int32_t score = 0;
    std::string extra; ///< the free text sent with the upload, byte for byte
    std::string userGuid; ///< the identifier of the player who owns the entry
    std::int64_t dateMs = 0; ///< Unix time in milliseconds of the upload that set this score
    std::int64_t rank = 0; ///< 1-based place on the board (among the entries of the period)
};

/// Which slice of a board to read. Entries are ranked best first: highest score first, or
/// lowest first when `ascending`; equal scores rank by who reached them first.
struct BoardQuery {
    std::string publicKey; ///< the board
    bool ascending = false; ///< true: lowest score ranks first
    std::int32_t skip = 0; ///< entries passed over (after the name filter)
    std::int32_t take = 0; ///< entries wanted; 0 (or more than the cap) = the cap
    std::string username; ///< "" = every player; else only entries with this exact name
    std::int32_t periodHours = 0; ///< 0 = all time; else only entries set in the last N hours
    std::string viewer; ///< the identifier of the player asking, "" for a web page; it
        ///< selects nothing, but lets a node read a fresh uploader's
        ///< board from the primary
};

/// What an upload did to the board.
enum class UploadOutcome { Stored = 0, KeptBetter = 1, UnknownUser = 2 };

/// The service's data: the identifiers it has issued and one entry per (board, player).
/// Two back ends keep the same schema, indexes and migrations: one SQLite file for a single
/// machine, or a PostgreSQL database that several service processes share. Every value reaches
/// SQL through bound parameters only. Safe to call from many threads at once: each call borrows
/// a connection of its own from a pool, so reads never wait for one another.
/// A failing database call (disk full, server gone) throws std::runtime_error with its message.
class BoardStore {
public:
    /// The most entries one query returns, whatever `take` asks for: it bounds every answer.
    static constexpr std::int32_t kMaxEntriesPerAnswer = 1000;

    /// Milliseconds of Unix time; the store reads it for upload dates and time periods.
    using Clock = std::function<std::int64_t()>;

    /// Opens the boards at `location`: a `postgresql://` (or `postgres://`) connection address,
    /// else the path of a SQLite file (created when missing). Migrates the schema to this
    /// version. Gives nullptr and sets `error` to a message naming the location (the address
    /// without its password) when it cannot be opened or is not a board database.
    /// `connections` is the size of the connection pool (0: 8). Without `clock` the system clock
    /// is used.
    static std::unique_ptr<BoardStore> Open(const std::string& location, std::string& error, Clock clock = {}, int connections = 0);
    virtual ~BoardStore() = default;

    /// A fresh random player identifier (128 bits from the system's random source, lowercase
    /// hex), recorded as issued before it is returned.
    virtual std::string IssueUserGuid() = 0;
    /// True when `userGuid` was issued by this store.
    virtual bool IsKnownUserGuid(const std::string& userGuid) = 0;
    /// Keeps the player's entry on the board: a first upload adds it; a later one replaces name,
    /// score, extra and date only when its score is strictly better (higher). Durable once it
    /// returns.
    virtual UploadOutcome Upload(const std::string& publicKey, const std::string& userGuid, const std::string& username, std::int32_t score,
                                 const std::string& extra) = 0;
    /// The entries of one board the query selects, best first, each with its rank. Both an
    /// unfiltered and a name-filtered read are index look-ups; a rank costs a walk of the index
    /// up to that rank (neither engine keeps counts in its trees).
    virtual std::vector<BoardEntry> Query(const BoardQuery& query) = 0;
    /// Number of entries on one board.
    virtual std::int64_t EntryCount(const std::string& publicKey) = 0;
    /// Public keys of boards holding entries, in order, the first `limit` that sort after
    /// `after` ("" = from the start). One index look-up per board.
    virtual std::vector<std::string> Boards(const std::string& after, int limit) = 0;

protected:
    BoardStore() = default;
    BoardStore(const BoardStore&) = delete;
    BoardStore& operator=(const BoardStore&) = delete;

    /// 128 random bits from the system's source, as 32 lowercase hex characters.
    static std::string NewUserGuid();
    /// The system clock in milliseconds of Unix time.
    static std::int64_t SystemNowMs();
    /// The take a query really asks for: 0 or more than the cap mean the cap.
    static std::int32_t EffectiveTake(const BoardQuery& query);
    /// The earliest date a query's period admits.
    static std::int64_t PeriodStart(const BoardQuery& query, std::int64_t nowMs);
};

} // namespace rk
