#include "board/BoardStore.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <random>
#include <stdexcept>

namespace rk {

namespace {

constexpr int kSchemaVersion = 1;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  user_guid TEXT PRIMARY KEY NOT NULL,
  created_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS entries(
  id INTEGER PRIMARY KEY,
  public_key TEXT NOT NULL,
  user_guid TEXT NOT NULL REFERENCES players(user_guid),
  username TEXT NOT NULL,
  score INTEGER NOT NULL,
  extra TEXT NOT NULL,
  date_ms INTEGER NOT NULL,
  UNIQUE(public_key, user_guid)
);
CREATE INDEX IF NOT EXISTS entries_highest_first ON entries(public_key, score DESC, date_ms, id);
CREATE INDEX IF NOT EXISTS entries_lowest_first ON entries(public_key, score, date_ms, id);
CREATE INDEX IF NOT EXISTS entries_by_name ON entries(public_key, username);
)sql";

std::int64_t SystemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

/// Resets a cached statement when the call using it ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void BindText(sqlite3* db, sqlite3_stmt* s, int index, const std::string& text) {
    if (sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(db, "binding a value");
    }
}

void BindInt(sqlite3* db, sqlite3_stmt* s, int index, std::int64_t value) {
    if (sqlite3_bind_int64(s, index, value) != SQLITE_OK) Fail(db, "binding a value");
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    const int bytes = sqlite3_column_bytes(s, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

std::string QuerySql(bool ascending, bool byName) {
    const std::string order = ascending ? "score ASC, date_ms, id" : "score DESC, date_ms, id";
    const std::string columns = "username, score, extra, user_guid, date_ms";
    if (!byName) {
        // Without a name filter the rank is the row's position, so it is counted while reading
        // and the index serves the first rows directly.
        return "SELECT " + columns + ", 0 FROM entries WHERE public_key = ?1 AND date_ms >= ?2 ORDER BY " + order +
               " LIMIT ?3 OFFSET ?4";
    }
    // One player's entries, found by name (left to itself the planner walks the whole board in
    // score order instead): each rank is one more than the entries ahead of it, counted on the
    // score index (better scores, then equal scores set earlier).
    const std::string better = ascending ? "<" : ">";
    return "SELECT " + columns + ", 1"
           " + (SELECT COUNT(*) FROM entries b WHERE b.public_key = e.public_key AND b.score " + better +
           " e.score AND b.date_ms >= ?2)"
           " + (SELECT COUNT(*) FROM entries b WHERE b.public_key = e.public_key AND b.score = e.score"
           " AND b.date_ms >= ?2 AND (b.date_ms < e.date_ms OR (b.date_ms = e.date_ms AND b.id < e.id)))"
           " FROM entries e INDEXED BY entries_by_name WHERE e.public_key = ?1 AND e.date_ms >= ?2 AND e.username = ?5 ORDER BY " + order +
           " LIMIT ?3 OFFSET ?4";
}

} // namespace

std::unique_ptr<BoardStore> BoardStore::Open(const std::string& path, std::string& error, Clock clock) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = path + ": cannot open: " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<BoardStore> store(new BoardStore(db, clock ? std::move(clock) : Clock(SystemNowMs)));
    try {
        sqlite3_busy_timeout(db, 5000);
        store->Exec("PRAGMA journal_mode=WAL");
        store->Exec("PRAGMA synchronous=FULL");
        store->Exec("PRAGMA foreign_keys=ON");
        int version = 0;
        {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) != SQLITE_OK) Fail(db, "reading the version");
            if (sqlite3_step(s) == SQLITE_ROW) version = sqlite3_column_int(s, 0);
            sqlite3_finalize(s);
        }
        if (version > kSchemaVersion) {
            error = path + ": made by a newer rollkey-board (schema " + std::to_string(version) + ", this one knows " +
                    std::to_string(kSchemaVersion) + ")";
            return nullptr;
        }
        store->Exec(kSchema);
        store->Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        store->Prepare();
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return nullptr;
    }
    return store;
}

BoardStore::BoardStore(sqlite3* db, Clock clock) : db_(db), clock_(std::move(clock)) {}

BoardStore::~BoardStore() {
    for (sqlite3_stmt* s : {insertGuid_, findGuid_, upsert_, count_}) sqlite3_finalize(s);
    for (auto& row : query_) {
        for (sqlite3_stmt* s : row) sqlite3_finalize(s);
    }
    sqlite3_close(db_);
}

void BoardStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

void BoardStore::Prepare() {
    auto prepare = [this](const std::string& sql, sqlite3_stmt*& out) {
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) != SQLITE_OK) {
            Fail(db_, "preparing a statement");
        }
    };
    prepare("INSERT INTO players(user_guid, created_ms) VALUES(?1, ?2)", insertGuid_);
    prepare("SELECT 1 FROM players WHERE user_guid = ?1", findGuid_);
    prepare("INSERT INTO entries(public_key, user_guid, username, score, extra, date_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?6)"
            " ON CONFLICT(public_key, user_guid) DO UPDATE SET username = excluded.username, score = excluded.score,"
            " extra = excluded.extra, date_ms = excluded.date_ms WHERE excluded.score > entries.score",
            upsert_);
    prepare("SELECT COUNT(*) FROM entries WHERE public_key = ?1", count_);
    for (int ascending = 0; ascending < 2; ++ascending) {
        for (int byName = 0; byName < 2; ++byName) prepare(QuerySql(ascending != 0, byName != 0), query_[ascending][byName]);
    }
}

std::string BoardStore::IssueUserGuid() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device source;
    std::lock_guard lock(mutex_);
    for (;;) {
        std::string guid;
        guid.reserve(32);
        for (int word = 0; word < 4; ++word) {
            std::uint32_t bits = source();
            for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4) guid.push_back(kHex[bits & 0xF]);
        }
        StatementUse use(insertGuid_);
        BindText(db_, insertGuid_, 1, guid);
        BindInt(db_, insertGuid_, 2, clock_());
        const int rc = sqlite3_step(insertGuid_);
        if (rc == SQLITE_DONE) return guid;
        // A clash with an issued identifier is all but impossible; draw again if it happens.
        if (sqlite3_extended_errcode(db_) != SQLITE_CONSTRAINT_PRIMARYKEY) Fail(db_, "recording an identifier");
    }
}

bool BoardStore::IsKnownUserGuid(const std::string& userGuid) {
    std::lock_guard lock(mutex_);
    StatementUse use(findGuid_);
    BindText(db_, findGuid_, 1, userGuid);
    const int rc = sqlite3_step(findGuid_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db_, "looking up an identifier");
    return rc == SQLITE_ROW;
}

UploadOutcome BoardStore::Upload(const std::string& publicKey, const std::string& userGuid,
                                 const std::string& username, std::int32_t score, const std::string& extra) {
    std::lock_guard lock(mutex_);
    {
        StatementUse use(findGuid_);
        BindText(db_, findGuid_, 1, userGuid);
        const int rc = sqlite3_step(findGuid_);
        if (rc == SQLITE_DONE) return UploadOutcome::UnknownUser;
        if (rc != SQLITE_ROW) Fail(db_, "looking up an identifier");
    }
    StatementUse use(upsert_);
    BindText(db_, upsert_, 1, publicKey);
    BindText(db_, upsert_, 2, userGuid);
    BindText(db_, upsert_, 3, username);
    BindInt(db_, upsert_, 4, score);
    BindText(db_, upsert_, 5, extra);
    BindInt(db_, upsert_, 6, clock_());
    if (sqlite3_step(upsert_) != SQLITE_DONE) Fail(db_, "storing an entry");
    return sqlite3_changes(db_) > 0 ? UploadOutcome::Stored : UploadOutcome::KeptBetter;
}

std::vector<BoardEntry> BoardStore::Query(const BoardQuery& query) {
    const bool byName = !query.username.empty();
    const std::int32_t take =
        query.take <= 0 || query.take > kMaxEntriesPerAnswer ? kMaxEntriesPerAnswer : query.take;
    std::vector<BoardEntry> entries;
    std::lock_guard lock(mutex_);
    const std::int64_t since =
        query.periodHours > 0 ? clock_() - static_cast<std::int64_t>(query.periodHours) * 3600 * 1000 : INT64_MIN;
    sqlite3_stmt* s = query_[query.ascending ? 1 : 0][byName ? 1 : 0];
    StatementUse use(s);
    BindText(db_, s, 1, query.publicKey);
    BindInt(db_, s, 2, since);
    BindInt(db_, s, 3, take);
    BindInt(db_, s, 4, query.skip);
    if (byName) BindText(db_, s, 5, query.username);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        BoardEntry& e = entries.emplace_back();
        e.username = ColumnText(s, 0);
        e.score = static_cast<std::int32_t>(sqlite3_column_int64(s, 1));
        e.extra = ColumnText(s, 2);
        e.userGuid = ColumnText(s, 3);
        e.dateMs = sqlite3_column_int64(s, 4);
        e.rank = byName ? sqlite3_column_int64(s, 5) : static_cast<std::int64_t>(query.skip) + 1 +
                                                          static_cast<std::int64_t>(entries.size() - 1);
    }
    if (rc != SQLITE_DONE) Fail(db_, "reading a board");
    return entries;
}

std::int64_t BoardStore::EntryCount(const std::string& publicKey) {
    std::lock_guard lock(mutex_);
    StatementUse use(count_);
    BindText(db_, count_, 1, publicKey);
    if (sqlite3_step(count_) != SQLITE_ROW) Fail(db_, "counting entries");
    return sqlite3_column_int64(count_, 0);
}

} // namespace rk
