#pragma once

#include <string>

namespace rk {

/// The SQL engines a board store runs on.
enum class SqlDialect { Sqlite = 0, Postgres = 1 };

/// The board schema as a list of numbered migrations, one text for both engines: the few words
/// they spell differently (the row id, collation, rowid-less tables) are filled in per engine,
/// so the tables and indexes are the same on both.
///
/// Version 1: `players` (issued identifiers) and `entries` (one per board and player) with the
/// two score orders as indexes and a (board, name) index.
/// Version 2: the name index also holds both score orders, so that a name-filtered read is an
/// index range in board order instead of a sort of every entry of that name.
class BoardSchema {
public:
    /// The version this program writes; a database of a later version is refused.
    static constexpr int kVersion = 2;

    /// The statements that take a database from `version` - 1 to `version`, for `dialect`.
    static std::string Migration(int version, SqlDialect dialect);
};

} // namespace rk
