#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SmallDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace rk {
namespace {

namespace fs = std::filesystem;

/// Files beside the store whose names say they were moved aside.
bool AnythingMovedAside(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

int ErrorLines(const LogCapture& log) {
    int count = 0;
    for (const auto& line : log.Lines()) count += line.level == LogLevel::Error;
    return count;
}

using test::Filler;
using test::SmallDisk;

class PrefsTroubleTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEchoToStderr(false); }
    void TearDown() override { Log::SetEchoToStderr(true); }
    test::TempDir dir_;
};

TEST_F(PrefsTroubleTest, FullDiskKeepsTheFileAndSavesTheCoinsOnceSpaceIsBack) {
    const SmallDisk disk(dir_.Path() / "small");
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    const fs::path& mountPoint = disk.Path();

    // The disk fills while the game runs, and when the game starts on a full disk.
    for (const bool fullAtStart : {false, true}) {
        SCOPED_TRACE(fullAtStart ? "full at start" : "full during play");
        const std::string file = (mountPoint / (fullAtStart ? "b" : "a") / "prefs.sqlite").string();
        PrefsStore::Open(file)->SetInt("Coins", 16);

        LogCapture log;
        auto filler = std::make_unique<Filler>(mountPoint);
        auto store = PrefsStore::Open(file);
        EXPECT_EQ(store->GetInt("Coins"), 16);
        // Each coin is a write; a long name makes sure the journal has to grow.
        for (int coin = 0; coin < 5; ++coin) {
            store->SetInt("Coins", store->GetInt("Coins") + 1);
            store->SetString("PlayerName", std::string(20000, static_cast<char>('a' + coin)));
        }
        EXPECT_EQ(store->GetInt("Coins"), 21);
        EXPECT_TRUE(store->HasPending());
        EXPECT_EQ(ErrorLines(log), 1);
        EXPECT_FALSE(AnythingMovedAside(fs::path(file).parent_path()));

        filler.reset();
        store->SetInt("Heards", 4); // the next write after the trouble takes everything out
        EXPECT_FALSE(store->HasPending());
        store.reset();
        auto reopened = PrefsStore::Open(file);
        EXPECT_EQ(reopened->GetInt("Coins"), 21);
        EXPECT_EQ(reopened->GetString("PlayerName"), std::string(20000, 'e'));
        EXPECT_EQ(reopened->GetInt("Heards"), 4);
    }
}

TEST_F(PrefsTroubleTest, NoFileDescriptorsLeftKeepsTheFileAndSavesTheCoinsOnceTheyAreBack) {
    const std::string file = dir_.File("data/prefs.sqlite");
    PrefsStore::Open(file)->SetInt("Coins", 16);

    // The limit is lowered in a child process, so the test program keeps its own descriptors.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        const rlimit full = limit;
        limit.rlim_cur = 0;
        for (int fd = 0; fd < 1024; ++fd)
            if (fcntl(fd, F_GETFD) != -1) limit.rlim_cur = static_cast<rlim_t>(fd) + 1;
        setrlimit(RLIMIT_NOFILE, &limit);
        std::vector<int> spare; // the free numbers below the limit go too
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) spare.push_back(fd);

        int status = 0;
        {
            LogCapture log;
            auto store = PrefsStore::Open(file);
            const int start = store->GetInt("Coins");
            for (int coin = 1; coin <= 5; ++coin) store->SetInt("Coins", start + coin);
            if (!store->HasPending()) status |= 1; // the trouble did happen
            if (ErrorLines(log) != 1) status |= 2; // and was told once
            if (store->GetInt("Coins") != start + 5) status |= 4;
            setrlimit(RLIMIT_NOFILE, &full);
            for (int fd : spare) ::close(fd);
            store->SetInt("Heards", 4);
            if (store->HasPending()) status |= 8;
        }
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no trouble seen, 2: not logged once, 4: coins not kept, 8: not saved";

    EXPECT_FALSE(AnythingMovedAside(fs::path(file).parent_path()));
    auto reopened = PrefsStore::Open(file);
    EXPECT_EQ(reopened->GetInt("Heards"), 4);
    // The child could not read the file, so it counted from zero: its coins are saved as counted.
    EXPECT_EQ(reopened->GetInt("Coins"), 5);
}

} // namespace
} // namespace rk
