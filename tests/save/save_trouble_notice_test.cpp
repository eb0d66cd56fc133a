#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SmallDisk.h"
#include "platform/ui/Text.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rk::test {
namespace {

/// How much of the text at `path` the player sees (0 hidden, 1 fully shown).
float Seen(TestScene& s, const std::string& path) {
    SceneObject* object = s.Object(path);
    EXPECT_NE(object, nullptr) << path;
    if (!object || !object->ActiveInHierarchy()) return 0;
    const ui::Text* text = object->GetComponent<ui::Text>();
    EXPECT_NE(text, nullptr) << path;
    return text ? text->Alpha() : 0;
}

TEST(SaveTroubleNoticeTest, EverySceneWithTheRigOrAMenuHasTheNotice) {
    TestScene s({.assetsDir = ShippedContentDir()});
    struct Case {
        const char* scene;
        const char* notice;
    };
    for (auto c : {Case{"MainMenu", "/SaveNotice"}, Case{"LevelMap", "/SaveNotice"}, Case{"Level0", "/Rig/SaveNotice"},
                   Case{"Level1", "/Rig/SaveNotice"}}) {
        SCOPED_TRACE(c.scene);
        ASSERT_EQ(s.Load(c.scene), std::nullopt);
        s.Step(2);
        for (const char* message : {"/Trouble/Text/En", "/Trouble/Text/Ru", "/Saved/Text/En", "/Saved/Text/Ru"})
            EXPECT_EQ(Seen(s, c.notice + std::string(message)), 0) << message;
    }
}

TEST(SaveTroubleNoticeTest, AFullDiskIsToldOnceAndTheSaveWhenSpaceIsBack) {
    TempDir dir;
    const SmallDisk disk(dir.Path() / "small");
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    Log::SetEchoToStderr(false);
    struct Echo {
        ~Echo() { Log::SetEchoToStderr(true); }
    } echo;

    TestScene s({.assetsDir = ShippedContentDir(), .dataDir = (disk.Path() / "data").string()});
    ASSERT_EQ(s.Load("MainMenu"), std::nullopt);
    s.Step(5);
    const std::string trouble = "/SaveNotice/Trouble/Text/En";
    const std::string saved = "/SaveNotice/Saved/Text/En";
    EXPECT_EQ(Seen(s, trouble), 0);

    PrefsStore& store = s.GetEngine().Prefs();
    SaveSystem save(store);
    auto filler = std::make_unique<Filler>(disk.Path());
    // Coins come in while the disk is full; long names make sure the journal has to grow.
    for (int coin = 1; coin <= 5 && save.Trouble().message.empty(); ++coin) {
        save.SaveInt(SaveKeys::kCoins, coin);
        save.SaveString("PlayerName", std::string(20000, static_cast<char>('a' + coin)));
    }
    ASSERT_FALSE(save.Trouble().message.empty()) << "the full disk took every write";
    s.Advance(1);
    EXPECT_GT(Seen(s, trouble), 0.9f);
    EXPECT_EQ(Seen(s, "/SaveNotice/Trouble/Text/Ru"), 0); // the player reads English
    EXPECT_EQ(Seen(s, saved), 0);

    // It goes after a few seconds, and the same trouble does not bring it back.
    s.Advance(6);
    EXPECT_LT(Seen(s, trouble), 0.05f);
    save.SaveInt(SaveKeys::kCoins, 7);
    s.Advance(1);
    EXPECT_LT(Seen(s, trouble), 0.05f);
    EXPECT_TRUE(store.HasPending());

    // Space is back: the next coin takes everything out with it, and the player is told so.
    filler.reset();
    save.SaveInt(SaveKeys::kCoins, 8);
    s.Advance(1);
    EXPECT_FALSE(store.HasPending());
    EXPECT_TRUE(save.Trouble().message.empty());
    EXPECT_GT(Seen(s, saved), 0.9f);
    EXPECT_LT(Seen(s, trouble), 0.05f);
    s.Advance(4);
    EXPECT_LT(Seen(s, saved), 0.05f);

    // News already told stays told in the next scene.
    ASSERT_EQ(s.Load("LevelMap"), std::nullopt);
    s.Advance(1);
    EXPECT_EQ(Seen(s, trouble), 0);
    EXPECT_EQ(Seen(s, saved), 0);
    EXPECT_EQ(PrefsStore::Open(store.Path())->GetInt(SaveKeys::kCoins), 8);
}

} // namespace
} // namespace rk::test
