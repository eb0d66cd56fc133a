/*
 * Keeps players and board entries in an SQLite file, through a pool of connections that carry
 * their own prepared statements. Open configures the connections, lets the first one bring the
 * schema up to date, and only then prepares statements against it. A call borrows a connection,
 * binds and steps a cached statement, and has StatementUse reset it before the connection goes
 * back. Calls that write also take the write lock, after borrowing. SQLite failures turn into
 * exceptions, which Open converts into its error text and a null result.
 */
#include "board/SqliteBoardStore.h"

#include "board/BoardSchema.h"

#include <sqlite3.h>

#include <stdexcept>

namespace rk {

namespace {

/// Resets a cached statement when the call using it ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    // Reset ends the statement's read transaction, which would otherwise pin an old snapshot on a
    // pooled connection. Clearing the bindings keeps one call's values from showing up in the
    // next.
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    // A copy would reset the statement when it went away, while the first holder might still be
    // stepping it.
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// The message is built before the stack unwinds, so a StatementUse that resets its statement on
// the way out cannot disturb it.
[[noreturn]] void Fail(sqlite3* db, const char* what) { throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db)); }

void BindText(sqlite3* db, sqlite3_stmt* s, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string need not outlive the
    // call. Parameter indexes start at 1, column indexes at 0.
    if (sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(db, "binding a value");
    }
}

void BindInt(sqlite3* db, sqlite3_stmt* s, int index, std::int64_t value) {
    if (sqlite3_bind_int64(s, index, value) != SQLITE_OK) Fail(db, "binding a value");
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    // The text is fetched before its byte count, so the count is that of the converted text. The
    // pointer lasts only until the next step or reset, hence the copy; NULL becomes an empty
    // string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    const int bytes = sqlite3_column_bytes(s, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied and freed before the throw.
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// Equal scores rank the older entry first, then the lower id. The read and walk statements must
// share this order, because Query matches the rows of one against the other.
const char* Order(bool ascending) { return ascending ? "score ASC, date_ms, id" : "score DESC, date_ms, id"; }

std::string ReadSql(bool ascending, bool byName) {
    // INDEXED BY makes preparing fail if the index is missing or unusable, so a schema change that
    // breaks it shows up in Open rather than as a slow scan. A filter by name with descending
    // order picks entries_by_name_highest_first.
    const std::string index = std::string(byName ? "entries_by_name_" : "entries_") + (ascending ? "lowest_first" : "highest_first");
    return "SELECT id, username, score, extra, user_guid, date_ms FROM entries INDEXED BY " + index +
        " WHERE public_key = ?1 AND date_ms >= ?2" + (byName ? " AND username = ?5" : "") + " ORDER BY " + Order(ascending) +
        " LIMIT ?3 OFFSET ?4";
}

/// The board in rank order, row ids only: read from the score index alone.
std::string WalkSql(bool ascending) {
    return std::string("SELECT id FROM entries INDEXED BY ") + (ascending ? "entries_lowest_first" : "entries_highest_first") +
        " WHERE public_key = ?1 AND date_ms >= ?2 ORDER BY " + Order(ascending);
}

} // namespace

/// One SQLite connection with the store's statements prepared on it.
struct SqliteBoardStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* insertGuid = nullptr;
    sqlite3_stmt* findGuid = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* count = nullptr;
    sqlite3_stmt* boards = nullptr;
    sqlite3_stmt* read[2][2] = {}; ///< [ascending][filtered by name]
    sqlite3_stmt* walk[2] = {}; ///< [ascending]

    // Statements go first, because sqlite3_close refuses a connection that still has some. Null
    // handles are harmless to both calls, so a connection that failed halfway through Open is
    // cleaned up here as well.
    ~Connection() {
        for (sqlite3_stmt* s :
             {insertGuid, findGuid, upsert, count, boards, read[0][0], read[0][1], read[1][0], read[1][1], walk[0], walk[1]}) {
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
    }

    // The handle is written straight into the member, where the destructor finds it. The
    // persistent flag tells SQLite that the statement will be kept for long.
    void Prepare(sqlite3_stmt*& out, const std::string& sql) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) != SQLITE_OK) {
            Fail(db, "preparing a statement");
        }
    }

    // Needs the finished schema, since preparing checks the tables and indexes named in the SQL.
    void PrepareAll() {
        Prepare(insertGuid, "INSERT INTO players(user_guid, created_ms) VALUES(?1, ?2)");
        Prepare(findGuid, "SELECT 1 FROM players WHERE user_guid = ?1");
        // One row per player and board. With 500 stored, an upload of 501 replaces the whole row,
        // while 500 or 499 changes nothing, so the date stays that of the better score.
        Prepare(upsert,
                "INSERT INTO entries(public_key, user_guid, username, score, extra, date_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?6)"
                " ON CONFLICT(public_key, user_guid) DO UPDATE SET username = excluded.username, score = excluded.score,"
                " extra = excluded.extra, date_ms = excluded.date_ms WHERE excluded.score > entries.score");
        Prepare(count, "SELECT COUNT(*) FROM entries WHERE public_key = ?1");
        // Each step finds the next board's key in the index, so no entry is read twice.
        Prepare(boards,
                "WITH RECURSIVE k(key) AS (SELECT (SELECT MIN(public_key) FROM entries WHERE public_key > ?1)"
                " UNION ALL SELECT (SELECT MIN(public_key) FROM entries WHERE public_key > k.key) FROM k"
                " WHERE k.key IS NOT NULL LIMIT ?2) SELECT key FROM k WHERE key IS NOT NULL");
        for (int ascending = 0; ascending < 2; ++ascending) {
            for (int byName = 0; byName < 2; ++byName) Prepare(read[ascending][byName], ReadSql(ascending != 0, byName != 0));
            Prepare(walk[ascending], WalkSql(ascending != 0));
        }
    }
};

std::unique_ptr<BoardStore> SqliteBoardStore::Open(const std::string& path, std::string& error, Clock clock, int connections) {
    std::unique_ptr<SqliteBoardStore> store(new SqliteBoardStore(std::move(clock)));
    try {
        for (int i = 0; i < connections; ++i) {
            auto connection = std::make_unique<Connection>();
            // NOMUTEX drops SQLite's own locking of the connection, so a connection must be used
            // by one thread at a time; calls get theirs by borrowing from the pool.
            const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
            if (sqlite3_open_v2(path.c_str(), &connection->db, flags, nullptr) != SQLITE_OK) {
                error = path + ": cannot open: " + (connection->db ? sqlite3_errmsg(connection->db) : "out of memory");
                return nullptr;
            }
            sqlite3* db = connection->db;
            // Waits up to 5 seconds for a lock held elsewhere instead of failing at once. It comes
            // first because the statements below may need locks themselves.
            sqlite3_busy_timeout(db, 5000);
            Exec(db, "PRAGMA journal_mode=WAL");
            Exec(db, "PRAGMA synchronous=FULL");
            Exec(db, "PRAGMA foreign_keys=ON");
            if (i == 0) {
                // Migrations run in one write transaction, so two processes opening the same new
                // file do not both apply them.
                Exec(db, "BEGIN IMMEDIATE");
                int version = 0;
                {
                    sqlite3_stmt* s = nullptr;
                    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) != SQLITE_OK) Fail(db, "reading the version");
                    // A new file reports 0, so the loop below starts with migration 1.
                    if (sqlite3_step(s) == SQLITE_ROW) version = sqlite3_column_int(s, 0);
                    sqlite3_finalize(s);
                }
                if (version > BoardSchema::kVersion) {
                    Exec(db, "ROLLBACK");
                    error = path + ": made by a newer rollkey-board (schema " + std::to_string(version) + ", this one knows " +
                        std::to_string(BoardSchema::kVersion) + ")";
                    return nullptr;
                }
                // A file at version 1 with kVersion at 3 would run migrations 2 and 3, in that
                // order.
                for (int next = version + 1; next <= BoardSchema::kVersion; ++next) {
                    Exec(db, BoardSchema::Migration(next, SqlDialect::Sqlite));
                }
                // The version number commits together with the migrations. If one of them throws,
                // closing the connection rolls back both.
                Exec(db, "PRAGMA user_version=" + std::to_string(BoardSchema::kVersion));
                Exec(db, "COMMIT");
            }
            connection->PrepareAll();
            store->pool_.Add(std::move(connection));
        }
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return nullptr;
    }
    return store;
}

SqliteBoardStore::SqliteBoardStore(Clock clock) : clock_(std::move(clock)) {}

SqliteBoardStore::~SqliteBoardStore() = default;

std::string SqliteBoardStore::IssueUserGuid() {
    // Borrowed before the write lock is taken, as in Upload, so no thread holds the lock while it
    // waits for a connection.
    auto c = pool_.Borrow();
    std::lock_guard write(writeMutex_);
    for (;;) {
        const std::string guid = NewUserGuid();
        // Scoped to one round of the loop, so a clashing insert is reset before the next
        // identifier is bound.
        StatementUse use(c->insertGuid);
        BindText(c->db, c->insertGuid, 1, guid);
        BindInt(c->db, c->insertGuid, 2, clock_());
        if (sqlite3_step(c->insertGuid) == SQLITE_DONE) return guid;
        // A clash with an issued identifier is all but impossible; draw again if it happens.
        if (sqlite3_extended_errcode(c->db) != SQLITE_CONSTRAINT_PRIMARYKEY) Fail(c->db, "recording an identifier");
    }
}

bool SqliteBoardStore::IsKnownUserGuid(const std::string& userGuid) {
    auto c = pool_.Borrow();
    StatementUse use(c->findGuid);
    BindText(c->db, c->findGuid, 1, userGuid);
    const int rc = sqlite3_step(c->findGuid);
    // An error throws rather than passing for an unknown identifier.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(c->db, "looking up an identifier");
    return rc == SQLITE_ROW;
}

UploadOutcome SqliteBoardStore::Upload(const std::string& publicKey, const std::string& userGuid, const std::string& username,
                                       std::int32_t score, const std::string& extra) {
    auto c = pool_.Borrow();
    {
        // The block resets the lookup before the write begins. Left open, its read transaction
        // would have to be upgraded by the upsert, which SQLite refuses if another connection has
        // committed since.
        StatementUse use(c->findGuid);
        BindText(c->db, c->findGuid, 1, userGuid);
        const int rc = sqlite3_step(c->findGuid);
        if (rc == SQLITE_DONE) return UploadOutcome::UnknownUser;
        if (rc != SQLITE_ROW) Fail(c->db, "looking up an identifier");
    }
    // Taken after the lookup, so uploads from unknown users do not hold up writers.
    std::lock_guard write(writeMutex_);
    StatementUse use(c->upsert);
    BindText(c->db, c->upsert, 1, publicKey);
    BindText(c->db, c->upsert, 2, userGuid);
    BindText(c->db, c->upsert, 3, username);
    BindInt(c->db, c->upsert, 4, score);
    BindText(c->db, c->upsert, 5, extra);
    BindInt(c->db, c->upsert, 6, clock_());
    if (sqlite3_step(c->upsert) != SQLITE_DONE) Fail(c->db, "storing an entry");
    // No changed row means the upsert's score condition turned the update down. The count belongs
    // to this connection, which is still borrowed, so another thread's write cannot alter it.
    return sqlite3_changes(c->db) > 0 ? UploadOutcome::Stored : UploadOutcome::KeptBetter;
}

std::vector<BoardEntry> SqliteBoardStore::Query(const BoardQuery& query) {
    const bool byName = !query.username.empty();
    const int ascending = query.ascending ? 1 : 0;
    // Computed once, so that the read and the ranking walk use the same start of the period.
    const std::int64_t since = PeriodStart(query, clock_());
    std::vector<BoardEntry> entries;
    std::vector<std::int64_t> ids;
    auto c = pool_.Borrow();
    {
        sqlite3_stmt* s = c->read[ascending][byName ? 1 : 0];
        StatementUse use(s);
        BindText(c->db, s, 1, query.publicKey);
        BindInt(c->db, s, 2, since);
        BindInt(c->db, s, 3, EffectiveTake(query));
        BindInt(c->db, s, 4, query.skip);
        if (byName) BindText(c->db, s, 5, query.username);
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // Kept in step with entries: ids[i] is the row behind entries[i], which the walk below
            // uses to place ranks.
            ids.push_back(sqlite3_column_int64(s, 0));
            BoardEntry& e = entries.emplace_back();
            e.username = ColumnText(s, 1);
            e.score = static_cast<std::int32_t>(sqlite3_column_int64(s, 2));
            e.extra = ColumnText(s, 3);
            e.userGuid = ColumnText(s, 4);
            e.dateMs = sqlite3_column_int64(s, 5);
            // Unfiltered, the rank is the row's place in the answer.
            e.rank = static_cast<std::int64_t>(query.skip) + static_cast<std::int64_t>(entries.size());
        }
        if (rc != SQLITE_DONE) Fail(c->db, "reading a board");
    }
    // Without a name filter the ranks are already right: with skip at 20 the first row got 21.
    // With one, they count only that name's rows and are replaced below.
    if (!byName || entries.empty()) return entries;
    // A name's entries come in board order, so one walk down the score index, ending at the
    // last of them, gives every rank: a walk as long as the lowest rank, never one per entry.
    sqlite3_stmt* s = c->walk[ascending];
    StatementUse use(s);
    BindText(c->db, s, 1, query.publicKey);
    BindInt(c->db, s, 2, since);
    std::size_t next = 0;
    std::int64_t position = 0;
    int rc = SQLITE_OK;
    while (next < ids.size() && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        ++position;
        // Both lists share one order, so comparing against the next wanted id is enough. For ids 7
        // and 3 and a walk of 9, 7, 4, 3, the ranks are 2 and 4.
        if (sqlite3_column_int64(s, 0) == ids[next]) entries[next++].rank = position;
    }
    // After the last id is found rc is still SQLITE_ROW, so the code is examined only when ids
    // remain.
    if (next < ids.size() && rc != SQLITE_DONE) Fail(c->db, "ranking a board");
    return entries;
}

std::int64_t SqliteBoardStore::EntryCount(const std::string& publicKey) {
    auto c = pool_.Borrow();
    StatementUse use(c->count);
    BindText(c->db, c->count, 1, publicKey);
    // COUNT yields a row even for a board without entries, with the value 0, so anything else is
    // an error.
    if (sqlite3_step(c->count) != SQLITE_ROW) Fail(c->db, "counting entries");
    return sqlite3_column_int64(c->count, 0);
}

std::vector<std::string> SqliteBoardStore::Boards(const std::string& after, int limit) {
    std::vector<std::string> keys;
    // SQLite reads a negative LIMIT as no limit at all, so such values must not reach the
    // statement.
    if (limit <= 0) return keys;
    auto c = pool_.Borrow();
    StatementUse use(c->boards);
    BindText(c->db, c->boards, 1, after);
    // Widened before the addition, so the largest int does not overflow.
    BindInt(c->db, c->boards, 2, static_cast<std::int64_t>(limit) + 1);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(c->boards)) == SQLITE_ROW && static_cast<int>(keys.size()) < limit) {
        keys.push_back(ColumnText(c->boards, 0));
    }
    // Stopping at a full page leaves rc at SQLITE_ROW and running out of boards leaves
    // SQLITE_DONE; both are normal ends.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(c->db, "listing boards");
    return keys;
}

} // namespace rk
