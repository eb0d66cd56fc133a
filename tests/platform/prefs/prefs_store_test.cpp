/*
 * Checks PrefsStore, a typed key-value store kept in a SQLite file or in memory, through what it
 * returns, what it logs and what it leaves on disk. The fixture gives each test a temporary
 * folder; a typical test prepares that folder, opens the store, writes, closes it with reset() and
 * opens it again to see what was really saved. Set, ExpectHolds and ExpectAbsent let the tables
 * mix ints, floats and texts. LogCapture objects are created before the step whose messages they
 * check. The last tests turn a store into snapshot text and back into a store in memory.
 */
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace rk {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

// Owns a fresh folder per test and silences the log's echo to stderr, since many tests provoke
// errors on purpose.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rk-prefs-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
        // `pattern` holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Log::SetEchoToStderr(false);
    }
    void TearDown() override {
        Log::SetEchoToStderr(true);
        fs::remove_all(dir_);
    }

    // The "data" folder is not made by SetUp, so Open has to create it. Having it one level down
    // also lets a test delete it between cases or put a plain file in its place.
    std::string File() const { return (dir_ / "data" / "prefs.sqlite").string(); }

    /// Files in the store's folder whose names start with the store file's name and ".corrupt-".
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        const std::string prefix = fs::path(File()).filename().string() + ".corrupt-";
        // The iterator throws if the folder does not exist, so call this after Open or WriteFile
        // has made it. rfind with position 0 is a "starts with" test; matches can be folders as
        // well as files.
        for (const auto& entry : fs::directory_iterator(fs::path(File()).parent_path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        // Directory order is unspecified; sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    static void WriteFile(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before the caller goes on. Existing content is replaced.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, so callers that care about the difference check
    // fs::exists too.
    static std::string ReadFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// Runs SQL on a database file through a connection of its own.
    static void Exec(const std::string& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // EXPECT rather than ASSERT, so a failing statement still reaches the close below.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    fs::path dir_;
};

// Calls the setter that matches the type held by the variant; exactly one of the three branches
// runs.
void Set(PrefsStore& store, const std::string& key, const Value& value) {
    if (auto* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

/// Checks that the store reads `key` as `value` through its own type and as 0 / "" through the others.
void ExpectHolds(const PrefsStore& store, const std::string& key, const Value& value) {
    // Needed because a stored 0 or "" reads the same as a missing key; HasKey is what tells them
    // apart.
    EXPECT_TRUE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key), std::holds_alternative<int>(value) ? std::get<int>(value) : 0);
    if (auto* f = std::get_if<float>(&value)) {
        const float got = store.GetFloat(key);
        // NaN differs from itself, so it needs its own check, and -0.0f == 0.0f holds, so the sign
        // is compared separately.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, *f);
            EXPECT_EQ(std::signbit(got), std::signbit(*f));
        }
    } else {
        EXPECT_EQ(store.GetFloat(key), 0.0f);
    }
    EXPECT_EQ(store.GetString(key), std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "");
}

// An absent key gives 0, 0.0f and "" through the getters, and HasKey is false.
void ExpectAbsent(const PrefsStore& store, const std::string& key) {
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key), 0);
    EXPECT_EQ(store.GetFloat(key), 0.0f);
    EXPECT_EQ(store.GetString(key), "");
}

TEST_F(PrefsStoreTest, FreshStoreReadsEveryKeyAsAbsent) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    // A file of zero bytes counts as a new store, not a damaged one: nothing may be logged or
    // moved aside.
    for (const auto& c : {Case{"no folder, no file", [] {}}, Case{"empty file left by a crash", [&] { WriteFile(File(), ""); }}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "data");
        c.prepare();
        LogCapture log;
        auto store = PrefsStore::Open(File());
        EXPECT_EQ(store->Path(), File());
        EXPECT_TRUE(fs::exists(File()));
        for (const char* key : {"Coins", "Heards", "PlayerName", "TrailColorr", ""}) ExpectAbsent(*store, key);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_TRUE(AsideFiles().empty());
    }
}

TEST_F(PrefsStoreTest, ValuesAndKeysRoundTripExactlyAndSurviveReopening) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Values are picked for where a round trip can go wrong: 0 and "" equal the defaults, 1e-38f
    // is below the smallest normal float, and the quotes and SQL appear both as key and as value.
    // The empty string is a valid key as well.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"Coins", 0},
        {"Heards", -1},
        {"int max", INT_MAX},
        {"int min", INT_MIN},
        {"TrailColorr", 0.1f},
        {"negative zero", -0.0f},
        {"tiny", 1e-38f},
        {"infinity", -inf},
        {"not a number", nan},
        {"PlayerName", std::string("Игрок 🎱")},
        {"empty text", std::string()},
        {"quotes", std::string("it's \"quoted\"")},
        {"injection", std::string("'; DROP TABLE prefs; --")},
        {"  spaced key  ", std::string("  spaced value  ")},
        {"'; DROP TABLE prefs; --", 7},
        {"Ключ \"с\" 'кавычками'", std::string("значение")},
        {"🔑", 3.5f},
        {"", std::string("the empty key")},
    };
    {
        auto store = PrefsStore::Open(File());
        // Everything is written before anything is read, so a key that overwrote or dropped
        // another would show up.
        for (const auto& [key, value] : cases) Set(*store, key, value);
        for (const auto& [key, value] : cases) {
            SCOPED_TRACE("right after writing " + key);
            ExpectHolds(*store, key, value);
        }
        // Each write is committed at once: another connection sees it while this one is open.
        auto other = PrefsStore::Open(File());
        for (const auto& [key, value] : cases) {
            SCOPED_TRACE("second connection " + key);
            ExpectHolds(*other, key, value);
        }
    }
    // Both earlier stores were closed at the end of the block, so these values can only come from
    // the file.
    auto reopened = PrefsStore::Open(File());
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE("after reopening " + key);
        ExpectHolds(*reopened, key, value);
    }
    ExpectAbsent(*reopened, "prefs");
}

TEST_F(PrefsStoreTest, LatestWriteDecidesTheTypeOfAKey) {
    struct Case {
        const char* name;
        std::vector<Value> writes;
    };
    // ExpectHolds also reads the key through the other types, so a leftover of an earlier write
    // would fail. In the last case the final 0 must leave no "1" behind as text.
    const std::vector<Case> cases = {
        {"int then text", {5, std::string("five")}},
        {"text then float", {std::string("x"), 2.5f}},
        {"float then int", {2.5f, 9}},
        {"int, text, int", {1, std::string("1"), 0}},
    };
    for (const bool inMemory : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inMemory ? " (in memory)" : " (file)"));
            fs::remove_all(dir_ / "data");
            auto store = inMemory ? PrefsStore::InMemory() : PrefsStore::Open(File());
            for (const Value& v : c.writes) Set(*store, "Key", v);
            ExpectHolds(*store, "Key", c.writes.back());
            // Each write counts once; reads count nothing.
            EXPECT_EQ(store->Writes(), c.writes.size());
            if (!inMemory) {
                // Closes the first store, so the check below reads what was saved rather than what
                // it held.
                store.reset();
                ExpectHolds(*PrefsStore::Open(File()), "Key", c.writes.back());
            }
        }
    }
}

TEST_F(PrefsStoreTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // Three ways to be unusable: not a database, a valid database without the expected table, and
    // a `prefs` table with other columns. The last two open without trouble in SQLite, so the
    // store has to look at the table itself.
    const std::vector<Case> cases = {
        {"garbage bytes with a stray journal",
         [](const std::string& f) {
             WriteFile(f, std::string(4096, '\x5a') + "not a database");
             WriteFile(f + "-wal", "garbage journal");
         }},
        {"a database of another program",
         [](const std::string& f) {
             fs::create_directories(fs::path(f).parent_path());
             Exec(f, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('Coins', 3)");
         }},
        {"a prefs table of another shape",
         [](const std::string& f) {
             fs::create_directories(fs::path(f).parent_path());
             Exec(f, "CREATE TABLE prefs (name TEXT, number INTEGER); INSERT INTO prefs VALUES ('Coins', 3)");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes what the previous case moved aside, so exactly one aside entry is expected
        // each time.
        fs::remove_all(dir_ / "data");
        c.make(File());
        // Taken before Open, to prove that the moved file and journal are unchanged byte for byte.
        const std::string original = ReadFile(File());
        const bool hadJournal = fs::exists(File() + "-wal");
        const std::string journal = hadJournal ? ReadFile(File() + "-wal") : "";

        LogCapture log;
        auto store = PrefsStore::Open(File());

        // The journal files go along with the file into one folder (SQLite may have added an
        // index file too).
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        ASSERT_TRUE(fs::is_directory(aside[0]));
        // Inside the aside folder the file keeps its own name, so the journal beside it still
        // matches: prefs.sqlite and prefs.sqlite-wal.
        const fs::path moved = aside[0] / fs::path(File()).filename();
        EXPECT_EQ(ReadFile(moved), original);
        EXPECT_EQ(fs::exists(moved.string() + "-wal"), hadJournal);
        if (hadJournal) {
            EXPECT_EQ(ReadFile(moved.string() + "-wal"), journal);
        }
        for (const auto& entry : fs::directory_iterator(aside[0])) {
            const std::string name = entry.path().string();
            EXPECT_TRUE(name == moved.string() || name == moved.string() + "-wal" || name == moved.string() + "-shm") << name;
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].level, LogLevel::Info);
        EXPECT_TRUE(log.Contains(File() + " is unusable"));
        EXPECT_TRUE(log.Contains("moved it to " + aside[0].string()));

        EXPECT_EQ(store->Path(), File());
        ExpectAbsent(*store, "Coins");
        store->SetInt("Coins", 12);
        store.reset();
        // The replacement must be usable at the next start: the value is read back and, below, no
        // second aside folder appears.
        EXPECT_EQ(PrefsStore::Open(File())->GetInt("Coins"), 12);
        EXPECT_EQ(AsideFiles().size(), aside.size());
    }
}

TEST_F(PrefsStoreTest, MoveAsideCutShortByACrashIsFinishedAtTheNextStart) {
    // The journal went into the new folder, then the program died before the file followed.
    WriteFile(File(), std::string(4096, '\x5a'));
    // The ".partial" ending marks a move that was not finished. The next Open must put the broken
    // file beside its journal in that same folder and drop the ending, rather than start a second
    // folder and split the pair.
    const fs::path partial = File() + ".corrupt-20240101T000000Z.partial";
    WriteFile(partial / "prefs.sqlite-wal", "journal of the broken file");
    const auto store = PrefsStore::Open(File());
    const fs::path done = File() + ".corrupt-20240101T000000Z";
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_EQ(ReadFile(done / "prefs.sqlite"), std::string(4096, '\x5a'));
    EXPECT_EQ(ReadFile(done / "prefs.sqlite-wal"), "journal of the broken file");
    store->SetInt("Coins", 3);
    EXPECT_EQ(store->GetInt("Coins"), 3);
}

TEST_F(PrefsStoreTest, UnwritableLocationKeepsTheStoreInMemoryForTheRun) {
    // A plain file named "data" makes it impossible to create the folder, even for root, whom
    // permission bits would not stop.
    WriteFile(dir_ / "data", "a file where the folder should be");
    LogCapture log;
    auto store = PrefsStore::Open(File());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(File()));
    EXPECT_TRUE(log.Contains("kept in memory only"));
    // An empty path is how a caller can tell that the store lives in memory.
    EXPECT_EQ(store->Path(), "");
    store->SetString("PlayerName", "Ann");
    EXPECT_EQ(store->GetString("PlayerName"), "Ann");
    EXPECT_EQ(ReadFile(dir_ / "data"), "a file where the folder should be");
}

TEST_F(PrefsStoreTest, WriteBlockedByAnotherProgramIsKeptAndSavedByTheNextWrite) {
    auto store = PrefsStore::Open(File());
    store->SetInt("Coins", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock without changing anything, so the store's next
    // write cannot be committed until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store->SetInt("Coins", 2);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains("could not save \"Coins\""));
    }
    // The file still holds 1 here, so the 2 has to come from the value the store kept.
    EXPECT_EQ(store->GetInt("Coins"), 2);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Writing a different key must also save the held-back "Coins"; after reopening both are
    // there.
    store->SetInt("Heards", 4);
    store.reset();
    auto reopened = PrefsStore::Open(File());
    EXPECT_EQ(reopened->GetInt("Coins"), 2);
    EXPECT_EQ(reopened->GetInt("Heards"), 4);
}

} // namespace
} // namespace rk

namespace rk {
namespace {

// A snapshot of a file store comes back as a store in memory with every value exactly as it
// was (each type, extreme and odd floats, any text), and writes to the copy leave the file alone.
TEST_F(PrefsStoreTest, ASnapshotComesBackExactlyInMemory) {
    auto store = PrefsStore::Open(File());
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetFloat("inf", -std::numeric_limits<float>::infinity());
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("negative zero", -0.0f);
    static constexpr char kText[] = "\"quoted\" \\ \xD0\x9F\xD1\x80\xD0\xB8 \0 end";
    // The text has a zero byte inside, so its length is passed explicitly: sizeof minus 1 drops
    // just the closing terminator, where a plain const char* would end at the first zero.
    store->SetString("text", std::string(kText, sizeof kText - 1));
    std::string error;
    auto copy = PrefsStore::InMemoryFrom(store->Snapshot(), error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_EQ(copy->Path(), "");
    EXPECT_EQ(copy->GetInt("min"), INT_MIN);
    EXPECT_EQ(copy->GetInt("max"), INT_MAX);
    EXPECT_EQ(copy->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(copy->GetFloat("nan")));
    EXPECT_EQ(copy->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // Comparing with == would accept +0, so the sign bit is checked.
    EXPECT_TRUE(std::signbit(copy->GetFloat("negative zero")));
    EXPECT_EQ(copy->GetString("text"), store->GetString("text"));
    // The copy shares nothing with its source: changing "min" here must leave the file store's
    // value as it was.
    copy->SetInt("min", 1);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
}

// A refusal means a null store and a filled `error`. If the text as a whole is wrong the message
// says so; if one entry is wrong it names that key in quotes.
TEST(PrefsSnapshot, TextThatIsNoSnapshotIsRefusedSayingWhy) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "not an object"},
        {"[1]", "not an object"},
        {R"({"a": 1})", "\"a\""},
        {R"({"a": {"i": 1.5}})", "\"a\""},
        {R"({"a": {"i": 4294967296}})", "\"a\""},
        {R"({"a": {"f": -1}})", "\"a\""},
        {R"({"a": {"s": 3}})", "\"a\""},
        {R"({"a": {"i": 1, "s": "x"}})", "\"a\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(PrefsStore::InMemoryFrom(c.text, error), nullptr);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

} // namespace
} // namespace rk
