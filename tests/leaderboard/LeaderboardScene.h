#pragma once

#include "support/TestScene.h"

#include "board/BoardServer.h"
#include "board/BoardStore.h"
#include "leaderboard/InputNameCanvas.h"
#include "leaderboard/LeaderboardTypes.h"
#include "leaderboard/Leaderbord.h"
#include "leaderboard/LeaderbordUI.h"
#include "leaderboard/PlayerName.h"
#include "leaderboard/ScoreManager.h"
#include "leaderboard/Timer.h"
#include "platform/core/Scene.h"
#include "platform/data/ContentLibrary.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LeaderboardClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/setup/NetModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "save/SaveKeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rk::test {

/// The board the test scenes show (a public key of the service's shape).
inline constexpr const char* kBoardKey = "5a1e0c0ffee0123456789abcdef0123456789abcdef0123456789abcdef01234";
/// Colours the scene authors for the player's rows and for everyone else's.
inline constexpr Rgba kPlayerColour{1, 0.8f, 0, 1};
inline constexpr Rgba kOtherColour{0.9f, 0.9f, 0.9f, 1};

/// Sets an environment variable (or removes it, for nullopt) while it lives.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value) setenv(name_.c_str(), value->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

/// The real leaderboard service, in this process, on a loopback port, over a database file of
/// its own; it can be stopped and started again on the same port and file.
class LiveBoard {
public:
    ~LiveBoard() { Stop(); }

    /// Starts serving on `port` (0 = any free port).
    void Start(int port = 0) {
        std::string error;
        if (!store_) store_ = BoardStore::Open(dir_.File("board.sqlite"), error);
        ASSERT_TRUE(store_) << error;
        server_ = std::make_unique<BoardServer>(*store_);
        ASSERT_TRUE(server_->Bind("127.0.0.1", port, error)) << error;
        port_ = server_->Port();
        server_->ServeInBackground();
    }
    /// Stops serving; the port stays this board's address.
    void Stop() { server_.reset(); }

    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }
    /// Puts an entry of a new player on the game's board.
    void Add(const std::string& username, int score) { store_->Upload(kBoardKey, store_->IssueUserGuid(), username, score, " "); }
    BoardStore& Store() { return *store_; }

private:
    TempDir dir_;
    std::unique_ptr<BoardStore> store_;
    std::unique_ptr<BoardServer> server_;
    int port_ = 0;
};

/// What a leaderboard test scene holds.
struct LeaderboardSceneOptions {
    int rows = 10; ///< rows of the table
    bool viewActive = true; ///< the board panel is up from the start
    std::optional<std::string> service; ///< the service's base address; none: the board is off
    std::optional<std::string> storedName; ///< "PlayerName" in the store before the scene loads
    float timerSeconds = 0; ///< the Timer's authored start
};

/// A level's leaderboard parts in a real headless scene loaded from content: the Timer and its
/// text, the ScoreManager whose OnScoreSumbited is bound in scene data to the board's
/// SetLeaderbordEntry, the board table under a win canvas with its LeaderbordUI, and the
/// name-entry screen with its PlayerName field (one more PlayerName field sits on the HUD).
/// With a service, the engine's network module talks to it. Nothing has run a frame yet.
class LeaderboardScene {
public:
    explicit LeaderboardScene(LeaderboardSceneOptions options = {}) : options_(std::move(options)) {
        Write("scenes.json", R"({ "scenes": ["Level"] })");
        Write("settings.json", std::string(R"({ "leaderboard": { "publicKey": ")") + kBoardKey + R"(" } })");
        Write("scenes/Level.json", SceneJson());
        scene_ = std::make_unique<TestScene>(TestSceneOptions{.assetsDir = content_.Path().string()});
        if (!scene_->Types().Find("Leaderbord")) RegisterLeaderboardTypes(scene_->Types());
        if (options_.service) {
            ScopedEnv base(ContentLibrary::SettingVariable("leaderboard.baseAddress"), options_.service);
            net_ = static_cast<NetModule*>(&scene_->GetEngine().AddModule(std::make_unique<NetModule>()));
        }
        if (options_.storedName) scene_->GetEngine().Prefs().SetString(SaveKeys::kPlayerName, *options_.storedName);
        ScopedEnv key(ContentLibrary::SettingVariable("leaderboard.publicKey"), kBoardKey);
        const auto error = scene_->Load("Level");
        EXPECT_EQ(error, std::nullopt);
    }

    TestScene& Test() { return *scene_; }
    Scene& GetScene() { return scene_->GetScene(); }
    NetModule* Net() { return net_; }
    LeaderboardClient* Client() { return net_ ? net_->Leaderboard() : nullptr; }

    template <class T>
    T& At(const std::string& path) {
        return scene_->At<T>(path);
    }
    SceneObject& Object(const std::string& path) { return *GetScene().FindObject(path); }

    Timer& GetTimer() { return At<Timer>("/Level"); }
    ScoreManager& Score() { return At<ScoreManager>("/Level"); }
    Leaderbord& Board() { return At<Leaderbord>("/Win/View/Board"); }
    LeaderbordUI& BoardUI() { return At<LeaderbordUI>("/Win"); }
    ui::Text& TimerText() { return At<ui::Text>("/Hud/Time"); }
    ui::Text& Name(int row) { return At<ui::Text>("/Win/View/Board/Row" + std::to_string(row) + "/Name"); }
    ui::Text& Time(int row) { return At<ui::Text>("/Win/View/Board/Row" + std::to_string(row) + "/Time"); }
    SceneObject& YourScore() { return Object("/Win/View/YourScore"); }
    ui::Text& YourScoreText() { return At<ui::Text>("/Win/View/YourScore"); }

    /// Gives every row a recognisable text and colour, to tell a table left alone from one redrawn.
    void MarkRows() {
        for (int row = 0; row < options_.rows; ++row) {
            Name(row).text = "old name " + std::to_string(row);
            Name(row).color = Rgba{0.1f, 0.2f, 0.3f, 1};
            Time(row).text = "old time " + std::to_string(row);
        }
    }
    bool RowsMarked() {
        for (int row = 0; row < options_.rows; ++row) {
            if (Name(row).text != "old name " + std::to_string(row) || Time(row).text != "old time " + std::to_string(row)) return false;
            if (!(Name(row).color == Rgba{0.1f, 0.2f, 0.3f, 1})) return false;
        }
        return true;
    }

    /// Runs frames of 0.02 s (waiting a little on the network in between) until `done` holds.
    /// A guard of 20 s of wall time ends a hung wait with a test failure; it is no speed requirement.
    bool StepUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "gave up waiting for the leaderboard";
                return false;
            }
            if (net_) net_->Http().WaitForActivity(std::chrono::milliseconds(5));
            scene_->Step(1);
        }
        return true;
    }

private:
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((content_.Path() / name).parent_path());
        std::ofstream(content_.Path() / name) << text;
    }

    std::string SceneJson() const {
        std::string names, scores, rows;
        for (int row = 0; row < options_.rows; ++row) {
            const std::string path = "/Win/View/Board/Row" + std::to_string(row);
            const std::string comma = row ? ", " : "";
            names += comma + "\"" + path + "/Name:Text\"";
            scores += comma + "\"" + path + "/Time:Text\"";
            rows += comma + R"({ "name": "Row)" + std::to_string(row) + R"(", "children": [
                { "name": "Name", "components": [ { "type": "Text" } ] },
                { "name": "Time", "components": [ { "type": "Text" } ] } ] })";
        }
        return R"({ "objects": [
  { "name": "Level", "components": [
      { "type": "Timer", "seconds": )" +
            std::to_string(options_.timerSeconds) + R"(, "text": "/Hud/Time:Text" },
      { "type": "ScoreManager", "playerName": "authored",
        "OnScoreSumbited": [ { "target": "/Win/View/Board:Leaderbord", "call": "SetLeaderbordEntry" } ] } ] },
  { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Time", "components": [ { "type": "Text" } ] },
      { "name": "NameField", "components": [ { "type": "InputField" }, { "type": "PlayerName" } ] },
      { "name": "MobileInput" } ] },
  { "name": "Win", "components": [
      { "type": "Canvas" },
      { "type": "LeaderbordUI", "mobileInput": "/Hud/MobileInput", "Close": "/Win/Close:Button", "LeaderbordView": "/Win/View" } ],
    "children": [
      { "name": "View", "active": )" +
            std::string(options_.viewActive ? "true" : "false") + R"(, "children": [
          { "name": "Board", "components": [
              { "type": "Leaderbord", "names": [ )" +
            names + R"( ], "scores": [ )" + scores + R"( ],
                "yourScore": "/Win/View/YourScore", "yourScoreText": "/Win/View/YourScore:Text",
                "player": [1, 0.8, 0, 1], "other": [0.9, 0.9, 0.9, 1], "publicLeaderbordKey": "setting:leaderboard.publicKey" } ],
            "children": [ )" +
            rows + R"( ] },
          { "name": "YourScore", "active": false, "components": [ { "type": "Text" } ] } ] },
      { "name": "Close", "active": false, "components": [ { "type": "Button" } ] } ] },
  { "name": "NameEntry", "components": [
      { "type": "Canvas" }, { "type": "InputNameCanvas", "canvases": ["/Hud:Canvas", "/Win:Canvas"] } ],
    "children": [
      { "name": "Field", "components": [
          { "type": "InputField", "onEndEdit": [ { "target": "/NameEntry/Field:PlayerName", "call": "SetName" } ] },
          { "type": "PlayerName" } ] } ] }
] })";
    }

    LeaderboardSceneOptions options_;
    TempDir content_;
    std::unique_ptr<TestScene> scene_;
    NetModule* net_ = nullptr;
};

} // namespace rk::test
