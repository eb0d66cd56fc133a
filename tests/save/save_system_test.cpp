/*
 * Checks how the save layer turns game values into keys and values of a preferences store kept in
 * an SQLite file. Tests write through one layer and read through the other, so both the round trip
 * and the stored form are pinned. Some also reopen the store, or list the file's keys through a
 * separate connection, to show that the data reached the disk. Every test works on a store in a
 * fresh temporary directory.
 */
#include "platform/prefs/PrefsStore.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace rk {
namespace {

namespace fs = std::filesystem;

class SaveSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters in place, so it needs a writable
        // buffer, and the path is taken from that buffer afterwards.
        std::string pattern = (fs::temp_directory_path() / "rk-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Reopen();
    }
    void TearDown() override {
        // The store is closed before its directory goes, so no connection is left open on a
        // deleted file.
        store_.reset();
        fs::remove_all(dir_);
    }

    std::string File() const { return (dir_ / "prefs.sqlite").string(); }

    /// Closes the store and opens its file again, as the next run of the game does.
    void Reopen() {
        // Resetting first closes the old connection before the new one opens. A plain assignment
        // would open the second while the first was still alive.
        store_.reset();
        store_ = PrefsStore::Open(File());
    }

    /// Every key in the store file, read through a connection of its own.
    std::set<std::string> KeysOnDisk() const {
        // A second connection sees committed data alone, so a key found here has really been
        // written by the store. The text SQLite returns lasts until the next step, and the set
        // keeps its own copy.
        std::set<std::string> keys;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
        while (sqlite3_step(stmt) == SQLITE_ROW) keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // The statement has to be finalized first, since sqlite3_close refuses to close a
        // connection that still has one.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return keys;
    }

    // The reference lasts until the next Reopen, which replaces the store; fetch it again after
    // that.
    PrefsStore& Store() { return *store_; }
    /// The save layer over the open store.
    SaveSystem Save() { return SaveSystem(*store_); }

    fs::path dir_;
    std::unique_ptr<PrefsStore> store_;
};

TEST_F(SaveSystemTest, BoolIsTheIntegerOneOrZeroAndReadsTrueOnlyForOne) {
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> write;
        bool expected;
    };
    // Integer 1 is the one stored form that reads as true. Other integers, the float 1 and the
    // text "1" all read as false, as does a missing key.
    const Case cases[] = {
        {"never saved", [](PrefsStore&) {}, false},
        {"saved true", [](PrefsStore& s) { SaveSystem(s).SaveBool("Flag", true); }, true},
        {"saved false", [](PrefsStore& s) { SaveSystem(s).SaveBool("Flag", false); }, false},
        {"integer 1", [](PrefsStore& s) { s.SetInt("Flag", 1); }, true},
        {"integer 2", [](PrefsStore& s) { s.SetInt("Flag", 2); }, false},
        {"integer -1", [](PrefsStore& s) { s.SetInt("Flag", -1); }, false},
        {"float 1", [](PrefsStore& s) { s.SetFloat("Flag", 1.0f); }, false},
        {"text \"1\"", [](PrefsStore& s) { s.SetString("Flag", "1"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty file, so a flag written by the case before cannot decide
        // the result.
        fs::remove(File());
        Reopen();
        c.write(Store());
        EXPECT_EQ(Save().LoadBool("Flag"), c.expected);
    }

    Save().SaveBool("On", true);
    Save().SaveBool("Off", false);
    EXPECT_EQ(Store().GetInt("On"), 1);
    EXPECT_EQ(Store().GetInt("Off"), 0);
    // Saving false writes a 0 and does not remove the key, so a saved false can be told from one
    // never saved.
    EXPECT_TRUE(Store().HasKey("Off"));
}

TEST_F(SaveSystemTest, ColorIsFourComponentKeysAndNoBareKey) {
    const Rgba color{0.1f, 0.2f, 0.3f, 0.4f};
    Save().SaveColor("N", color);
    // The component letter is appended to the name, so "N" becomes Nr, Ng, Nb and Na, and nothing
    // is stored under "N" itself.
    EXPECT_EQ(KeysOnDisk(), (std::set<std::string>{"Nr", "Ng", "Nb", "Na"}));
    EXPECT_FALSE(Store().HasKey("N"));
    // The comparison is exact: a float has to come back without any rounding on the way.
    EXPECT_EQ(Store().GetFloat("Nr"), 0.1f);
    EXPECT_EQ(Store().GetFloat("Ng"), 0.2f);
    EXPECT_EQ(Store().GetFloat("Nb"), 0.3f);
    EXPECT_EQ(Store().GetFloat("Na"), 0.4f);
    EXPECT_EQ(Save().LoadColor("N"), color);

    EXPECT_EQ(Save().LoadColor("Never"), (Rgba{0, 0, 0, 0}));
    // Components are read one by one and a missing one counts as 0, so a lone green key of 0.5
    // gives {0, 0.5, 0, 0}.
    Store().SetFloat("Halfg", 0.5f);
    EXPECT_EQ(Save().LoadColor("Half"), (Rgba{0, 0.5f, 0, 0}));
}

TEST_F(SaveSystemTest, PlainValuesAreStoredAsTheyAreAndRestoredNextRun) {
    const Rgba trail{1.0f, 0.25f, 0.0f, 0.75f};
    Save().SaveInt(SaveKeys::kCoins, 42);
    Save().SaveFloat("Volume", -12.5f);
    // Quotes and Cyrillic letters have to survive unchanged. A quote would end an SQL literal
    // early if the value were pasted into the statement.
    Save().SaveString(SaveKeys::kPlayerName, "Игрок 'один'");
    Save().SaveColor(SaveKeys::kTrailColor, trail);
    Save().SaveBool(SaveKeys::LevelUnlockKey("Level1"), true);

    // From here on the values come from the file, not from anything the first store held in
    // memory.
    Reopen();
    // Values are read twice: from the store under the literal key, which pins the spelling and
    // type, and through the save layer, which pins the round trip.
    EXPECT_EQ(Store().GetInt("Coins"), 42);
    EXPECT_EQ(Save().LoadInt(SaveKeys::kCoins), 42);
    EXPECT_EQ(Store().GetFloat("Volume"), -12.5f);
    EXPECT_EQ(Save().LoadFloat("Volume"), -12.5f);
    EXPECT_EQ(Store().GetString("PlayerName"), "Игрок 'один'");
    EXPECT_EQ(Save().LoadString(SaveKeys::kPlayerName), "Игрок 'один'");
    EXPECT_TRUE(Store().HasKey(SaveKeys::ColorComponentKey(SaveKeys::kTrailColor, 'r')));
    EXPECT_EQ(Save().LoadColor(SaveKeys::kTrailColor), trail);
    EXPECT_TRUE(Save().LoadBool("Level1Unlock"));
}

TEST_F(SaveSystemTest, KeysAreSpelledAsTheSavedDataExpects) {
    struct Case {
        std::string key;
        const char* expected;
    };
    // These spellings, odd ones included, are the keys existing saves were written under; changing
    // one would make its saved value read as missing. Item and level names go in as they are, with
    // their spaces, case and brackets. Market keys put the prefix first, level keys put the suffix
    // last, and an object index is written in decimal, so -1 gives "StatickObject-1".
    const Case cases[] = {
        {std::string(SaveKeys::kCoins), "Coins"},
        {std::string(SaveKeys::kHeards), "Heards"},
        {std::string(SaveKeys::kAbilityId), "AbilityId"},
        {SaveKeys::MarketAbilityKey("Speed Boost"), "MarketAbilitySpeed Boost"},
        {SaveKeys::MarketParticlesColorKey("Red"), "MarketParticlesColorRed"},
        {SaveKeys::MarketTrailColorKey("blue"), "MarketTrailColorblue"},
        {SaveKeys::MarketBallMaterialKey("Gold (1)"), "MarketBallMaterialGold (1)"},
        {std::string(SaveKeys::kMarketTraning), "MarketTraning"},
        {std::string(SaveKeys::kBallMaterial), "BallMaterial"},
        {SaveKeys::ColorComponentKey(SaveKeys::kParticlesColor, 'a'), "ParticlesColora"},
        {SaveKeys::ColorComponentKey(SaveKeys::kTrailColor, 'r'), "TrailColorr"},
        {SaveKeys::LevelUnlockKey("Level0"), "Level0Unlock"},
        {SaveKeys::LevelCompleteKey("level 12"), "level 12Complete"},
        {SaveKeys::StatickObjectKey(0), "StatickObject0"},
        {SaveKeys::StatickObjectKey(10), "StatickObject10"},
        {SaveKeys::StatickObjectKey(-1), "StatickObject-1"},
        {std::string(SaveKeys::kUsePCShaders), "UsePCShaders"},
        {std::string(SaveKeys::kLanguage), "Language"},
        {std::string(SaveKeys::kPlayerName), "PlayerName"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST_F(SaveSystemTest, FirstLaunchReadsNothingSaved) {
    EXPECT_EQ(Save().LoadInt(SaveKeys::kCoins), 0);
    // LoadInt gives 0 for a missing key as well as for a stored 0, so HasKey is what proves that
    // nothing was saved.
    EXPECT_FALSE(Store().HasKey(SaveKeys::kHeards));
    EXPECT_EQ(Save().LoadInt(SaveKeys::kAbilityId), 0);
    for (const std::string& bought :
         {SaveKeys::MarketAbilityKey("Jump"), SaveKeys::MarketParticlesColorKey("Red"), SaveKeys::MarketTrailColorKey("Red"),
          SaveKeys::MarketBallMaterialKey("Gold"), SaveKeys::LevelUnlockKey("Level1"), SaveKeys::LevelCompleteKey("Level0")}) {
        SCOPED_TRACE(bought);
        EXPECT_FALSE(Save().LoadBool(bought));
    }
    EXPECT_FALSE(Store().HasKey(SaveKeys::kMarketTraning));
    EXPECT_EQ(Save().LoadString(SaveKeys::kBallMaterial), "");
    EXPECT_EQ(Save().LoadColor(SaveKeys::kParticlesColor), (Rgba{0, 0, 0, 0}));
    EXPECT_FALSE(Store().HasKey(SaveKeys::ColorComponentKey(SaveKeys::kTrailColor, 'r')));
    EXPECT_EQ(Save().LoadInt(SaveKeys::StatickObjectKey(0)), 0);
    EXPECT_EQ(Save().LoadInt(SaveKeys::kUsePCShaders), 0);
    EXPECT_EQ(Save().LoadInt(SaveKeys::kLanguage), 0);
    EXPECT_FALSE(Store().HasKey(SaveKeys::kPlayerName));
    // Reading must not create keys, so the file is still empty after all the loads above. The
    // query also needs the table to exist, which opening the store has to see to before any write.
    EXPECT_TRUE(KeysOnDisk().empty());
}

} // namespace
} // namespace rk
