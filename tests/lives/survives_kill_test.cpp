// Nothing earned is lost when the game is killed: a child process plays (earns coins, dies,
// refills hearts, buys in the market, chooses abilities) in the fixture scenes, reporting each
// step on a pipe before ("try", with the state it will leave) and after ("done") it; the parent
// kills it with SIGKILL at a random moment, reads the store the child left, and starts it again.

#include "economy/MarketScene.h"
#include "lives/LivesScene.h"
#include "support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace rk::test {
namespace {

constexpr const char* kDataEnv = "RK_SURVIVES_KILL_DATA";
constexpr const char* kFdEnv = "RK_SURVIVES_KILL_FD";

struct Item {
    const char* name;
    const char* key;
    int price;
    int abilityId;
};
constexpr Item kItems[] = {{"Blue", "MarketParticlesColorBlue", 30, 0}, {"Speed", "MarketAbilitySpeed", 40, 3},
                           {"Slow", "MarketAbilitySlow", 40, 1},        {"Gold", "MarketBallMaterialGold", 50, 0},
                           {"Ruby", "MarketBallMaterialRuby", 50, 0},   {"Red", "MarketTrailColorRed", 100, 0}};

struct State {
    int coins = 0, hearts = 0, ability = 0;
    std::string bought; // one letter per item: 1 bought, 0 not
    bool operator==(const State&) const = default;
};

std::string Text(const State& s) {
    return std::to_string(s.coins) + " " + std::to_string(s.hearts) + " " + std::to_string(s.ability) + " " + s.bought;
}

State Parse(std::istringstream& in) {
    State s;
    in >> s.coins >> s.hearts >> s.ability >> s.bought;
    return s;
}

State Read(const PrefsStore& prefs) {
    State s;
    s.coins = prefs.GetInt("Coins");
    s.hearts = prefs.HasKey("Heards") ? prefs.GetInt("Heards") : 5;
    s.ability = prefs.GetInt("AbilityId");
    for (const Item& item : kItems) s.bought += prefs.GetInt(item.key) == 1 ? '1' : '0';
    return s;
}

// The child's side: plays until killed, announcing every step on the pipe.
struct Reporter {
    int fd;
    void Line(const std::string& text) const {
        const std::string line = text + "\n";
        ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    template <class Step>
    void Do(PrefsStore& prefs, State expected, Step step) const {
        Line("try " + Text(expected));
        step();
        Line("done " + Text(Read(prefs)));
    }
};

// Run only as the child of the test below (disabled, so a plain run of the suite skips it).
TEST(SurvivesSigkill, DISABLED_ChildPlays) {
    const char* data = std::getenv(kDataEnv);
    ASSERT_NE(data, nullptr) << "run by SurvivesSigkill.CoinsHeartsPurchasesAndTheAbilityAreKept";
    const Reporter report{std::atoi(std::getenv(kFdEnv))};
    {
        MarketScene first(data); // a first look at the store, as the game starts
        report.Line("done " + Text(Read(first.Prefs())));
    }
    for (int round = 0; round < 500; ++round) {
        {
            LivesScene s(data);
            s.Load();
            PrefsStore& prefs = s.Prefs();
            State next = Read(prefs);
            next.coins += 30;
            report.Do(prefs, next, [&] { s.GetWallet().IncreaseCoins(30); });
            next.hearts -= 1;
            report.Do(prefs, next, [&] { s.Die(); });
            if (next.hearts == 0) {
                next.hearts = 5;
                next.coins -= 25;
                report.Do(prefs, next, [&] {
                    s.CoinsButton().Press();
                    s.Test().Step();
                });
            }
        }
        MarketScene s(data);
        s.Load("Market");
        PrefsStore& prefs = s.Prefs();
        State next = Read(prefs);
        for (size_t i = 0; i < std::size(kItems); ++i) {
            const Item& item = kItems[i];
            if (next.bought[i] == '1') {
                if (item.abilityId == 0 || next.ability == item.abilityId) continue;
                next.ability = item.abilityId;
                report.Do(prefs, next, [&] { s.ClickItem(item.name); });
                break;
            }
            if (next.coins < item.price) break;
            next.coins -= item.price;
            next.bought[i] = '1';
            report.Do(prefs, next, [&] {
                s.ClickItem(item.name);
                s.Answer(true);
            });
            break;
        }
    }
}

TEST(SurvivesSigkill, CoinsHeartsPurchasesAndTheAbilityAreKept) {
    TempDir data;
    std::mt19937 random(12);
    std::optional<State> left; // what the store held after the last kill
    for (int life = 0; life < 4; ++life) {
        SCOPED_TRACE("life " + std::to_string(life));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            ::setenv(kDataEnv, data.Path().c_str(), 1);
            ::setenv(kFdEnv, std::to_string(pipeFds[1]).c_str(), 1);
            if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) {
                ::dup2(quiet, STDOUT_FILENO);
                ::dup2(quiet, STDERR_FILENO);
            }
            ::execl("/proc/self/exe", "rk_tests", "--gtest_also_run_disabled_tests", "--gtest_filter=SurvivesSigkill.DISABLED_ChildPlays",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);

        // Let it play a random number of steps, then kill it a random moment later.
        const int steps = std::uniform_int_distribution<int>(4, 14)(random);
        std::string received;
        int done = 0;
        char buffer[4096];
        while (done < steps) {
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
            done = 0;
            for (size_t at = received.find("done"); at != std::string::npos; at = received.find("done", at + 1)) ++done;
        }
        ::usleep(std::uniform_int_distribution<int>(0, 40000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself:\n" << received;
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
        ::close(pipeFds[0]);
        ASSERT_GE(done, steps) << received;

        std::istringstream lines(received);
        std::optional<State> acked, trying;
        bool first = true;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream in(line);
            std::string kind;
            in >> kind;
            const State state = Parse(in);
            if (kind == "done") {
                if (first && left) {
                    EXPECT_EQ(Text(state), Text(*left)) << "the restarted game does not start where the killed one left";
                }
                if (trying) {
                    EXPECT_EQ(Text(state), Text(*trying)) << "a step did not do what it should";
                }
                acked = state;
                trying.reset();
                first = false;
            } else if (kind == "try") {
                trying = state;
            }
        }
        ASSERT_TRUE(acked);
        State stored;
        {
            auto prefs = PrefsStore::Open((data.Path() / "prefs.sqlite").string());
            stored = Read(*prefs);
        }
        // Every finished step is in the store; a step cut short may have written part of its
        // values, never anything else.
        auto either = [&](auto field) { return stored.*field == (*acked).*field || (trying && stored.*field == (*trying).*field); };
        EXPECT_TRUE(either(&State::coins)) << Text(stored) << " after " << Text(*acked);
        EXPECT_TRUE(either(&State::hearts)) << Text(stored) << " after " << Text(*acked);
        EXPECT_TRUE(either(&State::ability)) << Text(stored) << " after " << Text(*acked);
        for (size_t i = 0; i < stored.bought.size(); ++i)
            EXPECT_TRUE(stored.bought[i] == acked->bought[i] || (trying && stored.bought[i] == trying->bought[i]))
                << Text(stored) << " after " << Text(*acked);
        left = stored;
    }
    EXPECT_GT(left->coins + left->ability + static_cast<int>(left->bought.find('1') != std::string::npos), 0); // it did play
}

} // namespace
} // namespace rk::test
