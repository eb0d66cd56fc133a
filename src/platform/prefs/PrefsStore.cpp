#include "platform/prefs/PrefsStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <cassert>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>
#include <vector>

namespace rk {

namespace fs = std::filesystem;

namespace {

/// How long a write waits for another program that holds the file's write lock.
constexpr int kBusyTimeoutMs = 1000;

/// Type tag of a stored value; these numbers are written to the file.
enum class Kind : int { Int = 1, Float = 2, Text = 3 };

/// The store's one table. `value` has no declared type, so SQLite keeps each value exactly as
/// bound (integer, real or text); `kind` says which of the store's types it is.
constexpr const char* kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL CHECK (kind IN (1, 2, 3)), "
    "value) WITHOUT ROWID";
constexpr const char* kPutSql =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kGetSql = "SELECT kind, value FROM prefs WHERE key = ?1";

/// A value kept in memory after a failed write, until a later write gets it into the file.
struct Unsaved {
    Kind kind = Kind::Int;
    int i = 0;
    float f = 0;
    std::string s;
};

/// Why a file could not be used as the store.
enum class Failure { None, Broken, InUse };

struct Attempt {
    sqlite3* db = nullptr;
    Failure failure = Failure::None;
    std::string problem;
};

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

/// SQLite treats a null pointer as NULL; an empty view must still bind as empty text.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    assert(text.size() <= static_cast<size_t>(INT_MAX) && "preference key or text too long");
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

/// Runs `sql` and gives its first column of every row; false (with `problem` set) on failure.
bool Query(sqlite3* db, const char* sql, std::vector<std::string>& rows, int& rc, std::string& problem) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            rows.emplace_back(text ? text : "");
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) problem = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

/// Checks that an open database is a store (or empty) and makes it ready for use.
Failure Prepare(sqlite3* db, bool inMemory, std::string& problem) {
    int rc = SQLITE_OK;
    auto fail = [&]() { return IsBusy(rc) ? Failure::InUse : Failure::Broken; };

    std::vector<std::string> objects;
    if (!Query(db, "SELECT type || ' ' || name FROM sqlite_schema", objects, rc, problem)) return fail();
    for (const std::string& object : objects) {
        if (object != "table prefs") {
            problem = "it holds \"" + object + "\", which is not part of a preference store";
            return Failure::Broken;
        }
    }
    if (!objects.empty()) {
        std::vector<std::string> columns;
        if (!Query(db, "SELECT name FROM pragma_table_info('prefs')", columns, rc, problem)) return fail();
        if (columns != std::vector<std::string>{"key", "kind", "value"}) {
            problem = "its prefs table does not have the columns key, kind, value";
            return Failure::Broken;
        }
    }

    std::vector<std::string> check;
    if (!Query(db, "PRAGMA quick_check(1)", check, rc, problem)) return fail();
    if (check.empty() || check.front() != "ok") {
        problem = "integrity check failed: " + (check.empty() ? std::string("no answer") : check.front());
        return Failure::Broken;
    }

    if (!inMemory) {
        std::vector<std::string> mode;
        if (!Query(db, "PRAGMA journal_mode = WAL", mode, rc, problem)) return fail();
        // Some file systems cannot share the journal's index; the rollback journal with full
        // syncs is just as durable, only slower, so the player's data stays in use.
        if (mode.empty() || mode.front() != "wal")
            Log::Warning("Preference store " + std::string(sqlite3_db_filename(db, "main")) +
                         ": no write-ahead journal on this file system, using a rollback journal");
    }
    char* message = nullptr;
    rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, &message);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTableSql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        problem = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return fail();
    }
    return Failure::None;
}

Attempt TryOpen(const std::string& file, bool inMemory) {
    Attempt attempt;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(file.c_str(), &attempt.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        attempt.problem = attempt.db ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(rc);
        attempt.failure = IsBusy(rc) ? Failure::InUse : Failure::Broken;
    } else {
        sqlite3_busy_timeout(attempt.db, kBusyTimeoutMs);
        // Closing a connection normally deletes the journal; a file that turns out unusable
        // must be moved aside with its journal intact, so keep it until the file has passed.
        int persist = 1;
        sqlite3_file_control(attempt.db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        attempt.failure = Prepare(attempt.db, inMemory, attempt.problem);
        persist = 0;
        if (attempt.failure == Failure::None)
            sqlite3_file_control(attempt.db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }
    if (attempt.failure != Failure::None) {
        sqlite3_close(attempt.db);
        attempt.db = nullptr;
    }
    return attempt;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Exists(const std::string& file) {
    std::error_code ec;
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found && !ec;
}

/// A name beside `file` that is not taken yet, for the file and its journal files.
std::string AsideName(const std::string& file) {
    const std::string base = file + ".corrupt-" + UtcStamp();
    std::string name = base;
    for (int n = 2; Exists(name) || Exists(name + "-wal") || Exists(name + "-shm"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

/// Renames the file and its journal files to `aside`; false (with `problem` set) on failure.
bool MoveAside(const std::string& file, const std::string& aside, std::string& problem) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = file + suffix;
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            problem = "cannot move " + from + " to " + aside + suffix + ": " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace

struct PrefsStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* get = nullptr;
    /// Values whose write failed, newest per key; reads see them and every later write
    /// tries again to get them into the file.
    std::map<std::string, Unsaved, std::less<>> unsaved;

    Impl(std::string file, sqlite3* openDb) : path(std::move(file)), db(openDb) {
        const unsigned persistent = SQLITE_PREPARE_PERSISTENT;
        if (sqlite3_prepare_v3(db, kPutSql, -1, persistent, &put, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db, kGetSql, -1, persistent, &get, nullptr) != SQLITE_OK)
            Log::Error("Preference store " + Name() + ": " + sqlite3_errmsg(db));
    }

    ~Impl() {
        RetryUnsaved();
        if (!unsaved.empty())
            Log::Error("Preference store " + Name() + ": " + std::to_string(unsaved.size()) +
                       " values could not be saved before closing");
        sqlite3_finalize(put);
        sqlite3_finalize(get);
        sqlite3_close(db);
    }

    std::string Name() const { return path.empty() ? std::string("(in memory)") : path; }

    /// Writes one value in its own committed transaction; on failure `problem` says why.
    bool Write(std::string_view key, const Unsaved& value, std::string* problem = nullptr) {
        if (!put) {
            if (problem) *problem = "the store has no usable database";
            return false;
        }
        BindText(put, 1, key);
        sqlite3_bind_int(put, 2, static_cast<int>(value.kind));
        switch (value.kind) {
        case Kind::Int: sqlite3_bind_int(put, 3, value.i); break;
        case Kind::Float:
            // SQLite stores a NaN real as NULL; a NULL float reads back as NaN.
            if (std::isnan(value.f)) sqlite3_bind_null(put, 3);
            else sqlite3_bind_double(put, 3, value.f);
            break;
        case Kind::Text: BindText(put, 3, value.s); break;
        }
        const int rc = sqlite3_step(put);
        if (rc != SQLITE_DONE && problem) *problem = sqlite3_errmsg(db);
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
        return rc == SQLITE_DONE;
    }

    void Put(std::string_view key, Unsaved value) {
        std::string problem;
        if (!Write(key, value, &problem)) {
            Log::Error("Preference store " + Name() + ": could not save \"" + std::string(key) + "\": " + problem +
                       "; the value is kept for this run and saved with the next write");
            auto it = unsaved.find(key);
            if (it == unsaved.end()) unsaved.emplace(std::string(key), std::move(value));
            else it->second = std::move(value);
            return;
        }
        if (unsaved.empty()) return;
        if (auto it = unsaved.find(key); it != unsaved.end()) unsaved.erase(it);
        RetryUnsaved();
    }

    void RetryUnsaved() {
        if (unsaved.empty()) return;
        const size_t count = unsaved.size();
        while (!unsaved.empty() && Write(unsaved.begin()->first, unsaved.begin()->second))
            unsaved.erase(unsaved.begin());
        if (unsaved.empty())
            Log::Info("Preference store " + Name() + ": saved " + std::to_string(count) +
                      " values whose earlier write had failed");
    }

    const Unsaved* FindUnsaved(std::string_view key) const {
        if (unsaved.empty()) return nullptr;
        auto it = unsaved.find(key);
        return it == unsaved.end() ? nullptr : &it->second;
    }

    /// The row of one key while it is read; the statement is reset when the row goes.
    class Row {
    public:
        Row(const Impl& store, std::string_view key) : stmt_(store.get) {
            if (!stmt_) return;
            BindText(stmt_, 1, key);
            const int rc = sqlite3_step(stmt_);
            found_ = rc == SQLITE_ROW;
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                Log::Error("Preference store " + store.Name() + ": could not read \"" + std::string(key) +
                           "\": " + sqlite3_errmsg(store.db));
        }
        ~Row() {
            if (stmt_) sqlite3_reset(stmt_);
        }
        Row(const Row&) = delete;
        Row& operator=(const Row&) = delete;

        bool Is(Kind kind, int columnType) const {
            return found_ && sqlite3_column_int(stmt_, 0) == static_cast<int>(kind) &&
                   sqlite3_column_type(stmt_, 1) == columnType;
        }
        bool Found() const { return found_; }
        sqlite3_stmt* Stmt() const { return stmt_; }

    private:
        sqlite3_stmt* stmt_;
        bool found_ = false;
    };
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    Attempt attempt = TryOpen(":memory:", true);
    assert(attempt.db && "SQLite could not open an in-memory database");
    if (!attempt.db) Log::Error("Preference store (in memory): " + attempt.problem);
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::make_unique<Impl>("", attempt.db)));
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path) {
    // An absolute path never reads as an SQLite "file:" URI.
    std::error_code ec;
    const std::string file = fs::absolute(fs::path(path), ec).lexically_normal().string();
    const std::string memoryNote = "; progress of this run is kept in memory only and will not be saved";
    if (ec) {
        Log::Error("Preference store " + path + ": " + ec.message() + memoryNote);
        return InMemory();
    }
    const fs::path folder = fs::path(file).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("Preference store " + file + ": cannot create its folder " + folder.string() + ": " +
                   ec.message() + memoryNote);
        return InMemory();
    }

    Attempt attempt = TryOpen(file, false);
    if (attempt.failure == Failure::InUse) {
        Log::Error("Preference store " + file + " is locked by another program (" + attempt.problem + ")" +
                   memoryNote);
        return InMemory();
    }
    if (attempt.failure == Failure::Broken) {
        if (!Exists(file)) {
            Log::Error("Preference store " + file + " cannot be created: " + attempt.problem + memoryNote);
            return InMemory();
        }
        const std::string aside = AsideName(file);
        std::string moveProblem;
        if (!MoveAside(file, aside, moveProblem)) {
            Log::Error("Preference store " + file + " is unusable (" + attempt.problem + ") and " + moveProblem +
                       memoryNote);
            return InMemory();
        }
        Log::Warning("Preference store " + file + " is unusable (" + attempt.problem + "); moved it to " + aside +
                     " and started an empty store");
        attempt = TryOpen(file, false);
        if (attempt.failure != Failure::None) {
            Log::Error("Preference store " + file + " cannot be created: " + attempt.problem + memoryNote);
            return InMemory();
        }
    }
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::make_unique<Impl>(file, attempt.db)));
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Unsaved v;
    v.kind = Kind::Int;
    v.i = value;
    impl_->Put(key, std::move(v));
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    Unsaved v;
    v.kind = Kind::Float;
    v.f = value;
    impl_->Put(key, std::move(v));
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Unsaved v;
    v.kind = Kind::Text;
    v.s = std::string(value);
    impl_->Put(key, std::move(v));
}

int PrefsStore::GetInt(std::string_view key) const {
    if (const Unsaved* v = impl_->FindUnsaved(key)) return v->kind == Kind::Int ? v->i : 0;
    Impl::Row row(*impl_, key);
    if (!row.Is(Kind::Int, SQLITE_INTEGER)) return 0;
    const sqlite3_int64 value = sqlite3_column_int64(row.Stmt(), 1);
    const bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(value) : 0;
}

float PrefsStore::GetFloat(std::string_view key) const {
    if (const Unsaved* v = impl_->FindUnsaved(key)) return v->kind == Kind::Float ? v->f : 0.0f;
    Impl::Row row(*impl_, key);
    if (row.Is(Kind::Float, SQLITE_FLOAT)) return static_cast<float>(sqlite3_column_double(row.Stmt(), 1));
    if (row.Is(Kind::Float, SQLITE_NULL)) return std::numeric_limits<float>::quiet_NaN();
    return 0.0f;
}

std::string PrefsStore::GetString(std::string_view key) const {
    if (const Unsaved* v = impl_->FindUnsaved(key)) return v->kind == Kind::Text ? v->s : std::string();
    Impl::Row row(*impl_, key);
    if (!row.Is(Kind::Text, SQLITE_TEXT)) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.Stmt(), 1));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row.Stmt(), 1)));
}

bool PrefsStore::HasKey(std::string_view key) const {
    if (impl_->FindUnsaved(key)) return true;
    return Impl::Row(*impl_, key).Found();
}

const std::string& PrefsStore::Path() const { return impl_->path; }

} // namespace rk
