/*
 * Checks what is saved about levels and one-time objects, and how the level map shows it. The
 * level records and the object savers keep integer flags in the preferences store, and only a
 * stored 1 counts as set. The map reads those flags when its scene is loaded, so the tests prepare
 * the store first and load "Map" afterwards. Each test, and each case in a loop, builds its own
 * LevelFlowScene so that it begins without the flags of another.
 */
#include "level_flow/LevelFlowScene.h"

#include "level_flow/LevelUISettings.h"
#include "level_flow/StaticObjectSaver.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace rk::test {
namespace {

// The tests compare sprites by address, so an image must hold the built-in sprite itself and not a
// copy.
const ui::Sprite* Icon(const char* name) { return ui::Sprite::Builtin(name); }

TEST(LevelData, FreshInstallOpensOnlyTheFirstLevel) {
    LevelFlowScene s;
    EXPECT_TRUE(s.Level("Level0").Unlocked(s.Save()));
    EXPECT_FALSE(s.Level("Level0").Completed(s.Save()));
    EXPECT_FALSE(s.Level("Level1").Unlocked(s.Save()));
    EXPECT_FALSE(s.Level("Level2").Unlocked(s.Save()));
    // The first level is open without any saved flag, and asking about it does not write one.
    EXPECT_FALSE(s.Prefs().HasKey("Level0Unlock"));
    EXPECT_EQ(s.Level("Level1").UnlockKey(), "Level1Unlock");
    EXPECT_EQ(s.Level("Level1").CompleteKey(), "Level1Complete");
}

TEST(LevelData, UnlockSavesOnceAndThenComplains) {
    LevelFlowScene s;
    LogCapture log;
    // The first level counts as open without a key, yet its flag is still saved the first time.
    s.Level("Level0").Unlock(s.Save());
    EXPECT_EQ(s.Prefs().GetInt("Level0Unlock"), 1);
    EXPECT_FALSE(log.Has("Level is completed, why unlock?"));
    s.Level("Level1").Unlock(s.Save());
    EXPECT_TRUE(s.Level("Level1").Unlocked(s.Save()));
    EXPECT_FALSE(log.Has("Level is completed, why unlock?"));

    // The flag is already stored now, so this call logs an error and leaves the value at 1.
    s.Level("Level1").Unlock(s.Save());
    EXPECT_TRUE(log.Has("Level is completed, why unlock?"));
    EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
    EXPECT_EQ(s.Prefs().GetInt("Level1Unlock"), 1);
    EXPECT_FALSE(s.Level("Level1").Completed(s.Save()));
}

TEST(LevelData, CompletingSavesOwnFlagsThenUnlocksTheNext) {
    struct Case {
        const char* name;
        bool unlockedBefore;
        const char* level;
        const char* next; // nullptr for the last level
    };
    for (const Case& c : {Case{"never unlocked", false, "Level1", "Level2"}, Case{"unlocked", true, "Level0", "Level1"},
                          Case{"last level", false, "Level2", nullptr}}) {
        SCOPED_TRACE(c.name);
        LevelFlowScene s;
        LevelData& level = s.Level(c.level);
        // Unlocking happens before the log capture starts, so the empty log below speaks for
        // Complete alone.
        if (c.unlockedBefore) level.Unlock(s.Save());
        LogCapture log;
        level.Complete(s.Save());
        EXPECT_TRUE(log.Lines().empty());
        // Completing also saves the level's own unlock flag, even for a level that was never
        // unlocked.
        EXPECT_EQ(s.Prefs().GetInt(level.UnlockKey()), 1);
        EXPECT_TRUE(level.Completed(s.Save()));
        if (c.next) {
            EXPECT_TRUE(s.Level(c.next).Unlocked(s.Save()));
        }
        // Completing again rewrites the same values and stays quiet.
        level.Complete(s.Save());
        // By now the next level is unlocked too, and a plain second Unlock would log an error;
        // Complete must not.
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_TRUE(level.Completed(s.Save()));
    }
}

TEST(LevelData, OnlyAStoredOneCountsAsSet) {
    LevelFlowScene s;
    s.Prefs().SetInt("Level1Unlock", 2);
    s.Prefs().SetInt("Level1Complete", 2);
    // The right digit under the wrong type does not count either.
    s.Prefs().SetString("Level2Unlock", "1");
    EXPECT_FALSE(s.Level("Level1").Unlocked(s.Save()));
    EXPECT_FALSE(s.Level("Level1").Completed(s.Save()));
    EXPECT_FALSE(s.Level("Level2").Unlocked(s.Save()));
}

TEST(LevelMap, IconsAndBarriersFollowTheSavedRecords) {
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> prepare;
        const char* icons[3];
        bool barriers[3];
    };
    // Icons and barriers are listed for levels 0, 1 and 2; true means the barrier still stands. In
    // the second case the unlock flag of level 1 gives it the open icon and removes its barrier,
    // while level 2 has no flag and stays locked.
    const Case cases[] = {
        {"fresh install", [](PrefsStore&) {}, {"Circle", "Ring", "Ring"}, {false, true, true}},
        {"first level done",
         [](PrefsStore& p) {
             p.SetInt("Level0Unlock", 1);
             p.SetInt("Level0Complete", 1);
             p.SetInt("Level1Unlock", 1);
         },
         {"Checkmark", "Circle", "Ring"},
         {false, false, true}},
        // Completed shows as completed even with no unlock flag; the barrier follows the unlock flag.
        {"completed without unlock flag",
         [](PrefsStore& p) { p.SetInt("Level2Complete", 1); },
         {"Circle", "Ring", "Checkmark"},
         {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFlowScene s;
        // The flags must be in the store before the load, because the map does not look at them
        // again later.
        c.prepare(s.Prefs());
        s.Load("Map");
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const std::string n = std::to_string(i);
            const ui::Image& image = s.At<ui::Image>("/Map/Icon" + n);
            EXPECT_EQ(image.sprite, Icon(c.icons[i]));
            // Only a completed level takes the tint from the icon settings; the others keep the
            // grey authored on the image.
            const bool completed = std::string(c.icons[i]) == "Checkmark";
            const Rgba tint = completed ? Rgba{1, 0.8f, 0, 1} : Rgba{0.5f, 0.5f, 0.5f, 1};
            EXPECT_EQ(image.color, tint);
            EXPECT_EQ(s.Object("/Map/Barrier" + n)->ActiveSelf(), c.barriers[i]);
        }
    }
}

TEST(LevelMap, TheColourSafePaletteTintsACompletedLevelInABlueEveryEyeTellsApart) {
    LevelFlowScene s;
    s.Prefs().SetInt("Level0Complete", 1);
    s.Prefs().SetInt("ColourSafePalette", 1);
    s.Load("Map");
    // With the palette switched on, this blue replaces the completed colour of the icon settings,
    // which is (1, 0.8, 0).
    EXPECT_EQ(s.At<ui::Image>("/Map/Icon0").color, (Rgba{0.34f, 0.71f, 0.91f, 1}));
    EXPECT_EQ(s.At<ui::Image>("/Map/Icon1").color, (Rgba{0.5f, 0.5f, 0.5f, 1})) << "the other states as authored";
}

TEST(LevelMap, EvaluatesOnceAtCreation) {
    LevelFlowScene s;
    s.Load("Map");
    // This saves both the unlock and the complete flag of level 1, so after the second load its
    // barrier is gone as well.
    s.Level("Level1").Complete(s.Save());
    s.Test().Step(3);
    EXPECT_EQ(s.At<ui::Image>("/Map/Icon1").sprite, Icon("Ring"));
    EXPECT_TRUE(s.Object("/Map/Barrier1")->ActiveSelf());
    // Loading the scene again creates the components anew, and they read the flags saved above.
    s.Load("Map");
    EXPECT_EQ(s.At<ui::Image>("/Map/Icon1").sprite, Icon("Checkmark"));
    EXPECT_FALSE(s.Object("/Map/Barrier1")->ActiveSelf());
}

TEST(StaticObjectSaver, SavesTheDoneFlagByPositionInItsList) {
    LevelFlowScene s;
    s.Load("Map");
    StaticObjectSaver& door = s.At<StaticObjectSaver>("/Door");
    StaticObjectSaver& bridge = s.At<StaticObjectSaver>("/Bridge");
    StaticObjectSaver& gate = s.At<StaticObjectSaver>("/Gate");
    StaticObjectSaver& stray = s.At<StaticObjectSaver>("/Stray");
    EXPECT_FALSE(door.ActionDone());

    bridge.DoneAction();
    // Bridge is the second entry of the Doors list, so its position is 1 and its key ends in 1.
    EXPECT_EQ(s.Prefs().GetInt("StatickObject1"), 1);
    EXPECT_TRUE(bridge.ActionDone());
    EXPECT_FALSE(door.ActionDone());

    // Position 0 of two lists shares one flag.
    door.DoneAction();
    // Door and Gate are both first in their own lists, and the key holds the position but not the
    // list.
    EXPECT_TRUE(gate.ActionDone());

    // An object missing from its list saves under position -1.
    EXPECT_FALSE(stray.ActionDone());
    stray.DoneAction();
    EXPECT_EQ(s.Prefs().GetInt("StatickObject-1"), 1);
    EXPECT_TRUE(stray.ActionDone());

    // Any stored value other than 1, here 2, turns the object back to not done.
    s.Prefs().SetInt("StatickObject1", 2);
    EXPECT_FALSE(bridge.ActionDone());
}

} // namespace
} // namespace rk::test
