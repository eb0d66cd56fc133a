#include "platform/prefs/PrefsStore.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <array>
#include <bit>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>
#include <vector>

namespace rk {

namespace fs = std::filesystem;

namespace {

/// A write never waits for another program that holds the file's write lock: a frame must not
/// stall on it. The value is kept and written by a later attempt instead.
constexpr int kBusyTimeoutMs = 0;
/// When the store closes, the game no longer runs frames, so it may wait a little for a lock.
constexpr int kClosingBusyTimeoutMs = 2000;
/// Shortest real time between two retries of the values kept after failed writes.
constexpr std::chrono::milliseconds kRetryInterval{1000};

/// Type tag of a stored value; these numbers are written to the file.
enum class Kind : int { Int = 1, Float = 2, Text = 3 };

/// The store's one table. `value` has no declared type, so SQLite keeps each value exactly as
/// bound (integer, real or text); `kind` says which of the store's types it is.
constexpr const char* kCreateTableSql = "CREATE TABLE IF NOT EXISTS prefs ("
                                        "key TEXT PRIMARY KEY NOT NULL, "
                                        "kind INTEGER NOT NULL CHECK (kind IN (1, 2, 3)), "
                                        "value) WITHOUT ROWID";
constexpr const char* kPutSql = "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kGetSql = "SELECT kind, value FROM prefs WHERE key = ?1";

/// A value kept in memory after a failed write, until a later write gets it into the file.
struct Unsaved {
    Kind kind = Kind::Int;
    int i = 0;
    float f = 0;
    std::string s;
};

/// Why a file could not be used as the store. Only Broken, SQLite's own verdict on the file
/// (not a database, malformed, failing its integrity check, or tables of another shape), lets
/// the file be moved aside; every other failure (a full disk, an I/O error, no descriptors
/// left, no permission, a lock) says nothing about the file and passes.
enum class Failure { None, Broken, Trouble };

struct Attempt {
    sqlite3* db = nullptr;
    Failure failure = Failure::None;
    std::string problem;
};

/// SQLite's verdict that the file itself is damaged or not a database.
bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// SQLite treats a null pointer as NULL; an empty view must still bind as empty text.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    assert(text.size() <= static_cast<size_t>(INT_MAX) && "preference key or text too long");
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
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
    auto fail = [&]() { return IsCorruption(rc) ? Failure::Broken : Failure::Trouble; };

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
        attempt.failure = IsCorruption(rc) ? Failure::Broken : Failure::Trouble;
    } else {
        sqlite3_busy_timeout(attempt.db, kBusyTimeoutMs);
        // Closing a connection normally deletes the journal; a file that turns out unusable
        // must be moved aside with its journal intact, so keep it until the file has passed.
        int persist = 1;
        sqlite3_file_control(attempt.db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        attempt.failure = Prepare(attempt.db, inMemory, attempt.problem);
        persist = 0;
        if (attempt.failure == Failure::None) sqlite3_file_control(attempt.db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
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

constexpr const char* kPartial = ".partial";
constexpr std::array<const char*, 3> kJournalFirst = {"-wal", "-shm", ""};

/// A folder name beside `file` that is not taken yet, for the file and its journal files.
std::string AsideName(const std::string& file) {
    const std::string base = file + ".corrupt-" + UtcStamp();
    std::string name = base;
    for (int n = 2; Exists(name) || Exists(name + kPartial); ++n) name = base + "-" + std::to_string(n);
    return name;
}

/// Moves what is left of the file and its journal files into the folder `partial` (journal
/// files first, the file itself last), then renames the folder to its final name. A crash at
/// any step leaves the folder marked partial, and the next start finishes the same move, so the
/// file never gets separated from its journal. False (with `problem` set) on failure.
bool FinishMoveAside(const std::string& file, const std::string& partial, std::string& problem) {
    const std::string name = fs::path(file).filename().string();
    for (const char* suffix : kJournalFirst) {
        const std::string from = file + suffix;
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, fs::path(partial) / (name + suffix), ec);
        if (ec) {
            problem = "cannot move " + from + " into " + partial + ": " + ec.message();
            return false;
        }
    }
    const std::string done = partial.substr(0, partial.size() - std::string_view(kPartial).size());
    std::error_code ec;
    fs::rename(partial, done, ec);
    if (ec) {
        problem = "cannot rename " + partial + " to " + done + ": " + ec.message();
        return false;
    }
    return true;
}

/// Moves the file and its journal files into a new folder "<file>.corrupt-<UTC time>"; false
/// (with `problem` set) on failure. `aside` receives the folder's name.
bool MoveAside(const std::string& file, std::string& aside, std::string& problem) {
    aside = AsideName(file);
    const std::string partial = aside + kPartial;
    std::error_code ec;
    if (!fs::create_directory(partial, ec) || ec) {
        problem = "cannot create " + partial + ": " + (ec ? ec.message() : std::string("it exists"));
        return false;
    }
    return FinishMoveAside(file, partial, problem);
}

/// Finishes a move aside that an earlier run began and did not end.
void FinishInterruptedMoves(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    const std::string prefix = fs::path(file).filename().string() + ".corrupt-";
    std::error_code ec;
    std::vector<std::string> partials;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.ends_with(kPartial)) partials.push_back(it->path().string());
    }
    for (const std::string& partial : partials) {
        std::string problem;
        if (FinishMoveAside(file, partial, problem))
            Log::Warning("Preference store " + file + ": finished moving the unusable file aside to " +
                         partial.substr(0, partial.size() - std::string_view(kPartial).size()));
        else Log::Error("Preference store " + file + ": cannot finish moving the unusable file aside: " + problem);
    }
}

/// Adds every well-formed row of the store's table in `db` to `out` (rows of another shape are
/// skipped, as reads skip them).
void ReadRows(sqlite3* db, std::map<std::string, Unsaved, std::less<>>& out) {
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) == SQLITE_OK) {
        while (sqlite3_step(all) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            Unsaved v;
            v.kind = static_cast<Kind>(sqlite3_column_int(all, 1));
            const int type = sqlite3_column_type(all, 2);
            if (v.kind == Kind::Int && type == SQLITE_INTEGER) {
                const sqlite3_int64 i = sqlite3_column_int64(all, 2);
                if (i < INT_MIN || i > INT_MAX) continue;
                v.i = static_cast<int>(i);
            } else if (v.kind == Kind::Float && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
                v.f = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(sqlite3_column_double(all, 2));
            } else if (v.kind == Kind::Text && type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 2));
                v.s.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(all, 2)));
            } else {
                continue;
            }
            if (key) out.insert_or_assign(key, std::move(v));
        }
    }
    sqlite3_finalize(all);
}

} // namespace

struct PrefsStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* get = nullptr;
    /// Values whose write failed (or that came while the file could not be opened), newest per
    /// key; reads see them and later attempts write them out.
    std::map<std::string, Unsaved, std::less<>> unsaved;
    /// The reason of the trouble last logged; "" while none is (the next one is logged).
    std::string troubleLogged;
    /// The logged line's reason of the current trouble; "" while there is none.
    std::string trouble;
    unsigned troubleChanges = 0;
    unsigned troubleTold = 0;
    unsigned long writes = 0;
    std::chrono::steady_clock::time_point nextRetry{};
    /// The file's values as read without locks or journal while the file could not be opened,
    /// so the game starts from the player's progress and not from zero; never written back.
    std::map<std::string, Unsaved, std::less<>> snapshot;

    Impl(std::string file, sqlite3* openDb) : path(std::move(file)) { Attach(openDb); }

    ~Impl() {
        if (db) sqlite3_busy_timeout(db, kClosingBusyTimeoutMs);
        Retry(true);
        if (!unsaved.empty())
            Log::Error("Preference store " + Name() + ": " + std::to_string(unsaved.size()) + " values could not be saved before closing");
        Detach();
    }

    std::string Name() const { return path.empty() ? std::string("(in memory)") : path; }

    void Attach(sqlite3* openDb) {
        db = openDb;
        if (!db) return;
        const unsigned persistent = SQLITE_PREPARE_PERSISTENT;
        if (sqlite3_prepare_v3(db, kPutSql, -1, persistent, &put, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db, kGetSql, -1, persistent, &get, nullptr) != SQLITE_OK)
            Log::Error("Preference store " + Name() + ": " + sqlite3_errmsg(db));
    }

    void Detach() {
        sqlite3_finalize(put);
        sqlite3_finalize(get);
        sqlite3_close(db);
        put = get = nullptr;
        db = nullptr;
    }

    /// Logs the first failure of a kind; the same trouble again stays quiet until it passes.
    void NoteTrouble(const std::string& kind, const std::string& message) {
        if (trouble.empty()) ++troubleChanges;
        trouble = message;
        if (troubleLogged == kind) return;
        troubleLogged = kind;
        Log::Error("Preference store " + Name() + ": " + message + "; the game keeps the values in memory and saves them once this passes");
    }

    /// The file takes writes again: the next trouble is logged and counted anew.
    void TroublePassed() {
        troubleLogged.clear();
        if (trouble.empty()) return;
        trouble.clear();
        ++troubleChanges;
    }

    /// Opens the file of a store that could not open it before; false while that still fails.
    bool Reattach() {
        if (db || path.empty()) return db != nullptr;
        Attempt attempt = TryOpen(path, false);
        if (attempt.failure == Failure::Broken) attempt = ReplaceBroken(path, attempt.problem);
        if (attempt.failure != Failure::None) {
            NoteTrouble("open: " + attempt.problem, "cannot open the file (" + attempt.problem + ")");
            return false;
        }
        Attach(attempt.db);
        snapshot.clear();
        return true;
    }

    /// Reads every value of the file as it was last closed, through a read-only connection that
    /// takes no locks and needs no journal index (it works on a full disk, or when another
    /// program holds a lock). Values committed to a journal that was never folded back are not
    /// seen; that journal only stays behind after a crash.
    void ReadSnapshot() {
        if (!Exists(path)) return;
        sqlite3* reader = nullptr;
        std::string uri = "file:";
        for (char c : path) {
            if (c == '%' || c == '?' || c == '#') {
                static const char* hex = "0123456789abcdef";
                uri += '%';
                uri += hex[(c >> 4) & 0xf];
                uri += hex[c & 0xf];
            } else {
                uri += c;
            }
        }
        uri += "?immutable=1";
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        if (sqlite3_open_v2(uri.c_str(), &reader, flags, nullptr) == SQLITE_OK) {
            ReadRows(reader, snapshot);
        }
        sqlite3_close(reader);
    }

    /// Writes one value in its own committed transaction; on failure `problem` says why.
    bool Write(std::string_view key, const Unsaved& value, std::string* problem = nullptr) {
        if (!put) {
            if (problem) *problem = "the store has no usable database";
            return false;
        }
        BindText(put, 1, key);
        sqlite3_bind_int(put, 2, static_cast<int>(value.kind));
        switch (value.kind) {
        case Kind::Int:
            sqlite3_bind_int(put, 3, value.i);
            break;
        case Kind::Float:
            // SQLite stores a NaN real as NULL; a NULL float reads back as NaN.
            if (std::isnan(value.f)) sqlite3_bind_null(put, 3);
            else sqlite3_bind_double(put, 3, value.f);
            break;
        case Kind::Text:
            BindText(put, 3, value.s);
            break;
        }
        const int rc = sqlite3_step(put);
        if (rc != SQLITE_DONE && problem) *problem = sqlite3_errmsg(db);
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
        return rc == SQLITE_DONE;
    }

    void Keep(std::string_view key, Unsaved value) {
        auto it = unsaved.find(key);
        if (it == unsaved.end()) unsaved.emplace(std::string(key), std::move(value));
        else it->second = std::move(value);
    }

    void Put(std::string_view key, Unsaved value) {
        ++writes;
        if (path.empty() && !db) {
            Keep(key, std::move(value));
            return;
        }
        if (!unsaved.empty()) {
            // Values kept from earlier failures go first, so the file never holds a newer value
            // of a key under an older one; this one joins them and goes out with them.
            Keep(key, std::move(value));
            Retry(true);
            return;
        }
        std::string problem;
        if (!Reattach()) {
            Keep(key, std::move(value));
            return;
        }
        if (!Write(key, value, &problem)) {
            NoteTrouble("write: " + problem, "could not save \"" + std::string(key) + "\": " + problem);
            Keep(key, std::move(value));
            nextRetry = std::chrono::steady_clock::now() + kRetryInterval;
            return;
        }
        TroublePassed();
    }

    /// Tries to write every kept value, at most once per kRetryInterval unless `now`.
    void Retry(bool force) {
        if (unsaved.empty() || (path.empty() && !db)) return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && now < nextRetry) return;
        nextRetry = now + kRetryInterval;
        if (!Reattach()) return;
        const size_t count = unsaved.size();
        std::string problem;
        while (!unsaved.empty()) {
            if (!Write(unsaved.begin()->first, unsaved.begin()->second, &problem)) {
                NoteTrouble("write: " + problem, "could not save \"" + unsaved.begin()->first + "\": " + problem);
                return;
            }
            unsaved.erase(unsaved.begin());
        }
        TroublePassed();
        Log::Info("Preference store " + Name() + ": saved " + std::to_string(count) +
                  " values kept in memory while the file could not be written");
    }

    /// A value the file cannot give right now: kept after a failed write, or read from the
    /// snapshot while the file is not open. Null when the file has the say.
    const Unsaved* FindUnsaved(std::string_view key) const {
        if (!unsaved.empty()) {
            if (auto it = unsaved.find(key); it != unsaved.end()) return &it->second;
        }
        if (!db && !snapshot.empty()) {
            if (auto it = snapshot.find(key); it != snapshot.end()) return &it->second;
        }
        return nullptr;
    }

    /// Moves a file SQLite found broken aside and opens a fresh store in its place.
    static Attempt ReplaceBroken(const std::string& file, const std::string& verdict) {
        Attempt failed;
        failed.failure = Failure::Trouble;
        if (!Exists(file)) {
            failed.problem = "cannot create it: " + verdict;
            return failed;
        }
        std::string aside;
        std::string moveProblem;
        if (!MoveAside(file, aside, moveProblem)) {
            failed.problem = "it is unusable (" + verdict + ") and " + moveProblem;
            return failed;
        }
        Log::Warning("Preference store " + file + " is unusable (" + verdict + "); moved it to " + aside + " and started an empty store");
        return TryOpen(file, false);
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
            return found_ && sqlite3_column_int(stmt_, 0) == static_cast<int>(kind) && sqlite3_column_type(stmt_, 1) == columnType;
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
        Log::Error("Preference store " + file + ": cannot create its folder " + folder.string() + ": " + ec.message() + memoryNote);
        return InMemory();
    }
    FinishInterruptedMoves(file);

    Attempt attempt = TryOpen(file, false);
    if (attempt.failure == Failure::Broken) attempt = Impl::ReplaceBroken(file, attempt.problem);
    auto impl = std::make_unique<Impl>(file, attempt.db);
    // Trouble that passes (no descriptors left, a full disk, a lock, no permission) leaves the
    // file as it is: the store holds this run's values and opens the file on a later write.
    if (attempt.failure != Failure::None) {
        impl->NoteTrouble("open: " + attempt.problem, "cannot open the file (" + attempt.problem + ")");
        impl->ReadSnapshot();
    }
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

void PrefsStore::RetryPending() { impl_->Retry(false); }

bool PrefsStore::HasPending() const { return !impl_->unsaved.empty(); }

const std::string& PrefsStore::Trouble() const { return impl_->trouble; }

unsigned PrefsStore::TroubleChanges() const { return impl_->troubleChanges; }

unsigned PrefsStore::TroubleToldChanges() const { return impl_->troubleTold; }

void PrefsStore::SetTroubleToldChanges(unsigned changes) { impl_->troubleTold = changes; }

unsigned long PrefsStore::Writes() const { return impl_->writes; }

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
    if (!impl_->db) return false;
    return Impl::Row(*impl_, key).Found();
}

const std::string& PrefsStore::Path() const { return impl_->path; }

std::string PrefsStore::Snapshot() const {
    std::map<std::string, Unsaved, std::less<>> values;
    if (impl_->db) ReadRows(impl_->db, values);
    else
        for (const auto& [key, v] : impl_->snapshot) values.insert_or_assign(key, v);
    for (const auto& [key, v] : impl_->unsaved) values.insert_or_assign(key, v);
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, v] : values) {
        // Floats go as their bits, so infinities and NaNs come back exactly.
        if (v.kind == Kind::Int) out[key] = {{"i", v.i}};
        else if (v.kind == Kind::Float) out[key] = {{"f", std::bit_cast<std::uint32_t>(v.f)}};
        else out[key] = {{"s", v.s}};
    }
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::unique_ptr<PrefsStore> PrefsStore::InMemoryFrom(std::string_view snapshot, std::string& error) {
    const nlohmann::json values = nlohmann::json::parse(snapshot, nullptr, false);
    if (!values.is_object()) {
        error = "the saved values are not an object of keys";
        return nullptr;
    }
    std::unique_ptr<PrefsStore> store = InMemory();
    for (const auto& [key, value] : values.items()) {
        if (value.is_object() && value.size() == 1) {
            if (const auto i = value.find("i");
                i != value.end() && i->is_number_integer() && i->get<std::int64_t>() >= INT_MIN && i->get<std::int64_t>() <= INT_MAX) {
                store->SetInt(key, i->get<int>());
                continue;
            }
            if (const auto f = value.find("f");
                f != value.end() && f->is_number_unsigned() && f->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
                store->SetFloat(key, std::bit_cast<float>(f->get<std::uint32_t>()));
                continue;
            }
            if (const auto s = value.find("s"); s != value.end() && s->is_string()) {
                store->SetString(key, s->get<std::string>());
                continue;
            }
        }
        error = "the saved value of \"" + key + "\" is not {\"i\": integer}, {\"f\": float bits} or {\"s\": text}";
        return nullptr;
    }
    return store;
}

} // namespace rk
