/*
 * Serves boards from PostgreSQL over a pool of connections that carry the store's prepared
 * statements. Open connects at once and lets the first connection bring the schema up to date
 * under a lock, while OpenReplica fills the pool with connections that open on first use. Calls
 * borrow a connection and send their values through Run, which reconnects once when the link is
 * lost and throws on other failures. Query may need a second statement for ranks, joined to the
 * rows by id.
 */
#include "board/PostgresBoardStore.h"

#include "board/BoardSchema.h"

#include <libpq-fe.h>

#include <map>
#include <stdexcept>

namespace rk {

namespace {

/// Key of the advisory lock that nodes starting together take while they migrate the schema.
constexpr const char* kMigrationLock = "7261636b";

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

/// A statement of the store: its name on every connection, its text and number of parameters.
struct Statement {
    const char* name;
    std::string sql;
    int parameters;
    bool writes = false; ///< not prepared on a replica's connections, which are read-only
};

// date_ms and then id break ties, so entries with equal scores keep one fixed order. Paging by
// OFFSET and the row numbers of RankSql both rely on that, which is why the two queries share this
// clause.
const char* Order(bool ascending) { return ascending ? "score ASC, date_ms, id" : "score DESC, date_ms, id"; }

std::string ReadSql(bool ascending, bool byName) {
    return std::string("SELECT id, username, score, extra, user_guid, date_ms FROM entries"
                       " WHERE public_key = $1 AND date_ms >= $2") +
        (byName ? " AND username = $5" : "") + " ORDER BY " + Order(ascending) + " LIMIT $3 OFFSET $4";
}

/// The ranks of the given entries: row numbers counted down the score index, which the server
/// stops reading once it has found the last of them.
std::string RankSql(bool ascending) {
    // The inner query filters by board and date but not by name, so ranks count every player. For
    // a name whose rows rank 3 and 40, $3 holds two ids and $4 is 2, so the limit is met at the
    // row ranked 40.
    return std::string("SELECT id, rank FROM (SELECT id, row_number() OVER (ORDER BY ") + Order(ascending) +
        ") AS rank FROM entries WHERE public_key = $1 AND date_ms >= $2) AS board"
        " WHERE id = ANY($3::bigint[]) LIMIT $4";
}

// Built once, on first use. Run finds a statement by its name, and the values passed there must
// follow the order of $1, $2 and so on here.
const std::vector<Statement>& Statements() {
    static const std::vector<Statement> statements = {
        {"insert_guid", "INSERT INTO players(user_guid, created_ms) VALUES($1, $2) ON CONFLICT DO NOTHING", 2, true},
        {"find_guid", "SELECT 1 FROM players WHERE user_guid = $1", 1},
        {"upsert",
         "INSERT INTO entries(public_key, user_guid, username, score, extra, date_ms) VALUES($1, $2, $3, $4, $5, $6)"
         " ON CONFLICT(public_key, user_guid) DO UPDATE SET username = excluded.username, score = excluded.score,"
         " extra = excluded.extra, date_ms = excluded.date_ms WHERE excluded.score > entries.score",
         6, true},
        {"count", "SELECT COUNT(*) FROM entries WHERE public_key = $1", 1},
        // Each step finds the next board's key in the index, so no entry is read twice.
        {"boards",
         "WITH RECURSIVE k(key) AS (SELECT (SELECT MIN(public_key) FROM entries WHERE public_key > $1)"
         " UNION ALL SELECT (SELECT MIN(public_key) FROM entries WHERE public_key > k.key) FROM k"
         " WHERE k.key IS NOT NULL) SELECT key FROM k WHERE key IS NOT NULL LIMIT $2",
         2},
        {"read_high", ReadSql(false, false), 4},
        {"read_high_name", ReadSql(false, true), 5},
        {"read_low", ReadSql(true, false), 4},
        {"read_low_name", ReadSql(true, true), 5},
        {"rank_high", RankSql(false), 4},
        {"rank_low", RankSql(true), 4},
    };
    return statements;
}

bool Ok(const PGresult* r) {
    const ExecStatusType status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string Text(const PGresult* r, int row, int column) {
    return std::string(PQgetvalue(r, row, column), static_cast<std::size_t>(PQgetlength(r, row, column)));
}

std::int64_t Int(const PGresult* r, int row, int column) { return std::stoll(PQgetvalue(r, row, column)); }

} // namespace

/// One connection to the server with the store's statements prepared on it.
struct PostgresBoardStore::Connection {
    PGconn* conn = nullptr;
    /// Set on a replica's connections: opened on first use (the replica may be down when the
    /// node starts), given up after a few seconds, and only the reads prepared.
    std::string lazyAddress;

    ~Connection() { PQfinish(conn); }

    [[noreturn]] void Fail(const char* what, const PGresult* r = nullptr) const {
        std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        throw std::runtime_error(std::string(what) + ": " + message);
    }

    void Exec(const std::string& sql) {
        Result r(PQexec(conn, sql.c_str()));
        if (!Ok(r.get())) Fail("running a statement", r.get());
    }

    // Prepared statements belong to the server session, so this has to run after every new
    // connection and again after a reset.
    void PrepareAll() {
        for (const Statement& s : Statements()) {
            if (s.writes && !lazyAddress.empty()) continue;
            Result r(PQprepare(conn, s.name, s.sql.c_str(), s.parameters, nullptr));
            if (!Ok(r.get())) Fail("preparing a statement", r.get());
        }
    }

    /// Runs a prepared statement; a connection found broken is re-opened and the call made once
    /// more (every statement of the store may safely run twice).
    Result Run(const char* name, const std::vector<std::string>& values, const char* what) {
        // These point into the strings of values. The parameters go out in text format, for which
        // libpq reads up to the terminating zero and ignores the lengths, so a value must not
        // contain a zero byte.
        std::vector<const char*> pointers;
        std::vector<int> lengths;
        for (const std::string& v : values) {
            pointers.push_back(v.c_str());
            lengths.push_back(static_cast<int>(v.size()));
        }
        if (!conn && !lazyAddress.empty()) Connect();
        for (int attempt = 0;; ++attempt) {
            Result r(PQexecPrepared(conn, name, static_cast<int>(values.size()), pointers.data(), lengths.data(), nullptr, 0));
            if (Ok(r.get())) return r;
            // Only a lost connection gets a second try; an SQL error on a working one goes
            // straight to Fail. If the reset fails, the first error is reported and the next call
            // to borrow this connection tries the reset again.
            if (attempt == 0 && PQstatus(conn) == CONNECTION_BAD) {
                PQreset(conn);
                if (PQstatus(conn) == CONNECTION_OK) {
                    // The reset opened a new session without any prepared statements, so repeating
                    // the call at once would find no statement by this name.
                    PrepareAll();
                    continue;
                }
            }
            Fail(what, r.get());
        }
    }

    /// Opens a replica's connection; on failure it stays closed (the next call tries again)
    /// and the call throws.
    void Connect() {
        // connect_timeout comes first so that one in the address wins.
        const char* keys[] = {"connect_timeout", "dbname", nullptr};
        const char* values[] = {"3", lazyAddress.c_str(), nullptr};
        conn = PQconnectdbParams(keys, values, 1);
        if (PQstatus(conn) != CONNECTION_OK) {
            std::string message = PQerrorMessage(conn);
            while (!message.empty() && message.back() == '\n') message.pop_back();
            // A failed attempt still leaves an object to free, and setting conn back to null is
            // what makes Run call Connect next time. The message is copied first because it lives
            // in that object.
            PQfinish(conn);
            conn = nullptr;
            throw std::runtime_error("cannot connect: " + message);
        }
        PQsetClientEncoding(conn, "UTF8");
        Exec("SET client_min_messages = warning");
        PrepareAll();
    }
};

// Masks a password that stands before the @ and one given as password=, for use in error messages.
// With user:abc@host only abc becomes ***, and password=abc&x=1 becomes password=***&x=1. A user
// name with no colon before the @ stays as it is.
std::string PostgresBoardStore::Redacted(const std::string& address) {
    std::string shown = address;
    const std::size_t scheme = shown.find("://");
    const std::size_t at = shown.find('@', scheme == std::string::npos ? 0 : scheme + 3);
    if (scheme != std::string::npos && at != std::string::npos) {
        const std::size_t colon = shown.find(':', scheme + 3);
        if (colon != std::string::npos && colon < at) shown.replace(colon + 1, at - colon - 1, "***");
    }
    const std::size_t password = shown.find("password=");
    if (password != std::string::npos) {
        const std::size_t end = shown.find('&', password);
        shown.replace(password + 9, end == std::string::npos ? std::string::npos : end - password - 9, "***");
    }
    return shown;
}

// Connects the whole pool up front and gives nullptr if a single connection fails, closing those
// already made as store goes away. Exceptions from the steps end in the catch below.
std::unique_ptr<BoardStore> PostgresBoardStore::Open(const std::string& address, std::string& error, Clock clock, int connections) {
    std::unique_ptr<PostgresBoardStore> store(new PostgresBoardStore(std::move(clock)));
    try {
        for (int i = 0; i < connections; ++i) {
            auto connection = std::make_unique<Connection>();
            connection->conn = PQconnectdb(address.c_str());
            if (PQstatus(connection->conn) != CONNECTION_OK) {
                std::string message = PQerrorMessage(connection->conn);
                while (!message.empty() && message.back() == '\n') message.pop_back();
                error = Redacted(address) + ": cannot connect: " + message;
                return nullptr;
            }
            PQsetClientEncoding(connection->conn, "UTF8");
            connection->Exec("SET client_min_messages = warning");
            // The transaction opened here stays open over the following calls until COMMIT or
            // ROLLBACK, and the lock is released with it. An exception in between destroys the
            // connection, which ends the session and drops whatever was not committed.
            if (i == 0) {
                // Nodes starting together migrate one at a time; the others then find it done.
                connection->Exec(std::string("BEGIN; SELECT pg_advisory_xact_lock(x'") + kMigrationLock +
                                 "'::bigint); CREATE TABLE IF NOT EXISTS board_schema(version INTEGER NOT NULL)");
                Result r(PQexec(connection->conn, "SELECT COALESCE(MAX(version), 0) FROM board_schema"));
                if (!Ok(r.get())) connection->Fail("reading the version", r.get());
                const int version = static_cast<int>(Int(r.get(), 0, 0));
                if (version > BoardSchema::kVersion) {
                    connection->Exec("ROLLBACK");
                    error = Redacted(address) + ": made by a newer rollkey-board (schema " + std::to_string(version) + ", this one knows " +
                        std::to_string(BoardSchema::kVersion) + ")";
                    return nullptr;
                }
                // From version 1 to a kVersion of 3 this runs migrations 2 and 3; when the
                // versions are equal it runs none.
                for (int next = version + 1; next <= BoardSchema::kVersion; ++next) {
                    connection->Exec(BoardSchema::Migration(next, SqlDialect::Postgres));
                }
                connection->Exec("DELETE FROM board_schema; INSERT INTO board_schema VALUES(" + std::to_string(BoardSchema::kVersion) +
                                 "); COMMIT");
            }
            // The server looks up the tables when it prepares a statement, so this has to wait
            // until the first connection has committed the schema.
            connection->PrepareAll();
            store->pool_.Add(std::move(connection));
        }
    } catch (const std::exception& e) {
        error = Redacted(address) + ": " + e.what();
        return nullptr;
    }
    return store;
}

// Makes no attempt to connect and never touches the schema, so a bad address shows only as an
// exception from a later call. insert_guid and upsert are not prepared on these connections, so
// the store serves reads only.
std::unique_ptr<PostgresBoardStore> PostgresBoardStore::OpenReplica(const std::string& address, Clock clock, int connections) {
    std::unique_ptr<PostgresBoardStore> store(new PostgresBoardStore(std::move(clock)));
    for (int i = 0; i < connections; ++i) {
        auto connection = std::make_unique<Connection>();
        connection->lazyAddress = address;
        store->pool_.Add(std::move(connection));
    }
    return store;
}

PostgresBoardStore::PostgresBoardStore(Clock clock) : clock_(std::move(clock)) {}

PostgresBoardStore::~PostgresBoardStore() = default;

std::string PostgresBoardStore::IssueUserGuid() {
    auto c = pool_.Borrow();
    for (;;) {
        const std::string guid = NewUserGuid();
        // ON CONFLICT DO NOTHING turns the all but impossible clash with an issued identifier
        // into zero rows written: draw again then.
        Result r = c->Run("insert_guid", {guid, std::to_string(clock_())}, "recording an identifier");
        // PQcmdTuples gives the number of rows written as text. If Run repeated an insert that had
        // already gone through, the count is 0 as well, and the loop just draws another
        // identifier.
        if (std::string(PQcmdTuples(r.get())) == "1") return guid;
    }
}

bool PostgresBoardStore::IsKnownUserGuid(const std::string& userGuid) {
    auto c = pool_.Borrow();
    return PQntuples(c->Run("find_guid", {userGuid}, "looking up an identifier").get()) > 0;
}

UploadOutcome PostgresBoardStore::Upload(const std::string& publicKey, const std::string& userGuid, const std::string& username,
                                         std::int32_t score, const std::string& extra) {
    auto c = pool_.Borrow();
    if (PQntuples(c->Run("find_guid", {userGuid}, "looking up an identifier").get()) == 0) {
        return UploadOutcome::UnknownUser;
    }
    Result r =
        c->Run("upsert", {publicKey, userGuid, username, std::to_string(score), extra, std::to_string(clock_())}, "storing an entry");
    // The upsert's WHERE clause decides: with 500 on the board, an upload of 501 changes one row
    // and is Stored, while 500 or 499 changes none and is KeptBetter.
    return std::string(PQcmdTuples(r.get())) != "0" ? UploadOutcome::Stored : UploadOutcome::KeptBetter;
}

std::vector<BoardEntry> PostgresBoardStore::Query(const BoardQuery& query) {
    const bool byName = !query.username.empty();
    // Computed once and passed to both reads, so the rows and their ranks cover the same period
    // even though the clock moves on.
    const std::string since = std::to_string(PeriodStart(query, clock_()));
    std::vector<std::string> values = {query.publicKey, since, std::to_string(EffectiveTake(query)), std::to_string(query.skip)};
    if (byName) values.push_back(query.username);
    const char* read = query.ascending ? (byName ? "read_low_name" : "read_low") : (byName ? "read_high_name" : "read_high");
    auto c = pool_.Borrow();
    Result r = c->Run(read, values, "reading a board");
    std::vector<BoardEntry> entries;
    std::string ids = "{";
    const int rows = PQntuples(r.get());
    for (int row = 0; row < rows; ++row) {
        if (row > 0) ids += ',';
        ids += PQgetvalue(r.get(), row, 0);
        BoardEntry& e = entries.emplace_back();
        e.username = Text(r.get(), row, 1);
        e.score = static_cast<std::int32_t>(Int(r.get(), row, 2));
        e.extra = Text(r.get(), row, 3);
        e.userGuid = Text(r.get(), row, 4);
        e.dateMs = Int(r.get(), row, 5);
        // Final when there is no name filter: with skip 20 the first row gets rank 21. With a
        // filter it counts only that name's rows, so the rank query below replaces it.
        e.rank = static_cast<std::int64_t>(query.skip) + row + 1;
    }
    ids += '}';
    if (!byName || entries.empty()) return entries;
    std::map<std::int64_t, std::size_t> index;
    // Ranks are matched to rows by id because the rank query has no outer ORDER BY and so promises
    // no order.
    for (int row = 0; row < rows; ++row) index[Int(r.get(), row, 0)] = static_cast<std::size_t>(row);
    Result ranks =
        c->Run(query.ascending ? "rank_low" : "rank_high", {query.publicKey, since, ids, std::to_string(rows)}, "ranking a board");
    for (int row = 0; row < PQntuples(ranks.get()); ++row) {
        auto found = index.find(Int(ranks.get(), row, 0));
        if (found != index.end()) entries[found->second].rank = Int(ranks.get(), row, 1);
    }
    return entries;
}

std::int64_t PostgresBoardStore::EntryCount(const std::string& publicKey) {
    auto c = pool_.Borrow();
    return Int(c->Run("count", {publicKey}, "counting entries").get(), 0, 0);
}

std::vector<std::string> PostgresBoardStore::Boards(const std::string& after, int limit) {
    std::vector<std::string> keys;
    // PostgreSQL rejects a negative LIMIT, and nothing is wanted at 0, so neither reaches the
    // server.
    if (limit <= 0) return keys;
    auto c = pool_.Borrow();
    Result r = c->Run("boards", {after, std::to_string(limit)}, "listing boards");
    for (int row = 0; row < PQntuples(r.get()); ++row) keys.push_back(Text(r.get(), row, 0));
    return keys;
}

} // namespace rk
