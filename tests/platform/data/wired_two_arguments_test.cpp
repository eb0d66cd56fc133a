/*
 * Checks how listeners written in a scene file bind to events that pass two arguments. PairSender
 * holds the events and PairReceiver records what reaches it; each test writes a scene with one
 * object of each, "Source" and "Sink", and loads it. Where the binding fits, the test raises the
 * event from code and reads the receiver's record. Where it does not, Load must return the exact
 * refusal. Both types have to be registered between building the TestScene and loading.
 */
#include "support/TestScene.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/WiredEvent.h"
#include "platform/data/TypeDescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace rk::test {

/// Raises events of two arguments (and one of one argument) whose listeners the scene authors.
class PairSender : public Component {
public:
    // A text passed by reference and one passed by value must both bind to Take, whose own
    // parameter is a plain std::string. The refusals call either form "a text".
    WiredEvent<const std::string&, int> onNamedScore;
    WiredEvent<std::string, int> onNamedScoreByValue;
    WiredEvent<int, int> onTwoNumbers;
    WiredStringEvent onName;

    static void Describe(TypeBuilder<PairSender>& t) {
        // The names given here are the keys a scene uses for its listener lists, and the refusals
        // repeat them, as in "PairSender.onNamedScore".
        t.Field("onNamedScore", &PairSender::onNamedScore)
            .Field("onNamedScoreByValue", &PairSender::onNamedScoreByValue)
            .Field("onTwoNumbers", &PairSender::onTwoNumbers)
            .Field("onName", &PairSender::onName);
    }
};

/// Keeps what its bindable methods received.
class PairReceiver : public Component {
public:
    std::vector<std::pair<std::string, int>> received;
    int pokes = 0;
    std::vector<std::string> names;

    // Takes its own copy of the text and moves it into the list, so the record stays valid after
    // the caller's string is gone.
    void Take(std::string name, int score) { received.emplace_back(std::move(name), score); }
    void Poke() { ++pokes; }
    void TakeName(const std::string& name) { names.push_back(name); }

    static void Describe(TypeBuilder<PairReceiver>& t) {
        // A listener's "call" names one of these entries.
        t.Method("Take", &PairReceiver::Take).Method("Poke", &PairReceiver::Poke).Method("TakeName", &PairReceiver::TakeName);
    }
};

namespace {

namespace fs = std::filesystem;

/// A content folder holding the one scene "S" made of `objects`.
struct PairContent {
    TempDir dir;
    explicit PairContent(const std::string& objects) {
        Write("scenes.json", R"({ "scenes": ["S"] })");
        Write("scenes/S.json", R"({ "objects": [ )" + objects + " ] }");
    }
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((dir.Path() / name).parent_path());
        std::ofstream(dir.Path() / name) << text;
    }
};

// Call it before Load, since the scene refers to both component types by name.
void RegisterPairTypes(TestScene& t) {
    t.Types().Component<PairSender>();
    t.Types().Component<PairReceiver>();
}

// `event` becomes a JSON key and `listener` the single entry of its list: Sender("onName", L)
// gives the PairSender "onName": [ L ]. The target is always the object "Sink", so listeners
// address it as "/Sink:PairReceiver".
std::string Sender(const std::string& event, const std::string& listener) {
    return R"({ "name": "Sink", "components": [ { "type": "PairReceiver" } ] },
              { "name": "Source", "components": [ { "type": "PairSender", ")" +
        event + R"(": [ )" + listener + " ] } ] }";
}

TEST(WiredTwoArguments, AnAuthoredListenerReceivesBothArgumentsOfTheEvent) {
    PairContent content(R"({ "name": "Sink", "components": [ { "type": "PairReceiver" } ] },
        { "name": "Source", "components": [ { "type": "PairSender",
            "onNamedScore": [ { "target": "/Sink:PairReceiver", "call": "Take" }, { "target": "/Sink:PairReceiver", "call": "Poke" } ],
            "onNamedScoreByValue": [ { "target": "/Sink:PairReceiver", "call": "Take" } ] } ] })");
    TestScene t({.assetsDir = content.dir.Path().string()});
    RegisterPairTypes(t);
    // Stops here if the scene was refused, as the lines below use the loaded objects without
    // checking them.
    ASSERT_EQ(t.Load("S"), std::nullopt);

    auto* source = t.GetScene().FindObject("/Source")->GetComponent<PairSender>();
    auto* sink = t.GetScene().FindObject("/Sink")->GetComponent<PairReceiver>();
    const std::string name = "Ann";
    source->onNamedScore.Invoke(name, 8345);
    source->onNamedScoreByValue.Invoke("Bob", -12);

    const std::vector<std::pair<std::string, int>> expected = {{"Ann", 8345}, {"Bob", -12}};
    // Order counts too: "Ann" was raised first. Poke is bound to onNamedScore only, so two events
    // leave two entries but a single poke.
    EXPECT_EQ(sink->received, expected);
    EXPECT_EQ(sink->pokes, 1); // a method without argument binds to a two-argument event too
}

TEST(WiredTwoArguments, ABindingThatDoesNotFitIsRefusedWithItsMessage) {
    struct Case {
        const char* name;
        std::string event;
        std::string listener;
        std::string message; ///< what follows "<file>: "
    };
    // Without "arg", a method with parameters must match the event in number and type. TakeName is
    // refused on a text and an integer even though the first argument alone would fit: surplus
    // arguments are not dropped. With "arg", the one fixed value can feed only one parameter, so
    // Take is refused although the event passes exactly what it needs.
    const Case cases[] = {
        {"a fixed argument for two", "onNamedScore", R"({ "target": "/Sink:PairReceiver", "call": "Take", "arg": "Ann" })",
         "/Source PairSender.onNamedScore: PairReceiver.Take takes a text and an integer, which one fixed \"arg\" cannot give; "
         "bind it to an event that passes them"},
        {"an event of one argument", "onName", R"({ "target": "/Sink:PairReceiver", "call": "Take" })",
         "/Source PairSender.onName: PairReceiver.Take takes a text and an integer, but the event passes a text; bind another method"},
        {"arguments of other types", "onTwoNumbers", R"({ "target": "/Sink:PairReceiver", "call": "Take" })",
         "/Source PairSender.onTwoNumbers: PairReceiver.Take takes a text and an integer, but the event passes an integer and "
         "an integer; bind another method"},
        {"one argument for an event of two", "onNamedScore", R"({ "target": "/Sink:PairReceiver", "call": "TakeName" })",
         "/Source PairSender.onNamedScore: PairReceiver.TakeName takes a text, but the event passes a text and an integer; give "
         "a fixed \"arg\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairContent content(Sender(c.event, c.listener));
        TestScene t({.assetsDir = content.dir.Path().string()});
        RegisterPairTypes(t);
        const auto error = t.Load("S");
        ASSERT_TRUE(error.has_value());
        // The refusal names the scene file, not the receiver's type alone, and is compared whole.
        EXPECT_EQ(*error, (content.dir.Path() / "scenes/S.json").generic_string() + ": " + c.message);
    }
}

// The counterpart of the last refusal above: with a fixed "arg", TakeName may listen to an event
// of two arguments. The "Ann" and 1 passed by the event are ignored, and the record holds "fixed"
// once.
TEST(WiredTwoArguments, AFixedArgumentStillFeedsAOneArgumentMethodOnATwoArgumentEvent) {
    PairContent content(Sender("onNamedScore", R"({ "target": "/Sink:PairReceiver", "call": "TakeName", "arg": "fixed" })"));
    TestScene t({.assetsDir = content.dir.Path().string()});
    RegisterPairTypes(t);
    ASSERT_EQ(t.Load("S"), std::nullopt);
    t.GetScene().FindObject("/Source")->GetComponent<PairSender>()->onNamedScore.Invoke("Ann", 1);
    EXPECT_EQ(t.GetScene().FindObject("/Sink")->GetComponent<PairReceiver>()->names, std::vector<std::string>{"fixed"});
}

} // namespace
} // namespace rk::test
