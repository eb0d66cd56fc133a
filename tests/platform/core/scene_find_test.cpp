#include "support/TestScene.h"
#include "support/TestTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rk::test {
namespace {

using Names = std::vector<std::string>;

struct IScored {
    virtual ~IScored() = default;
    virtual int Score() const = 0;
};
struct Shape : Component {};
struct Square : Shape {};
struct Round : Shape, IScored {
    int Score() const override { return 1; }
};
struct Star : Shape, IScored {
    int Score() const override { return 5; }
};

template <class T>
std::string NameOf(T* found) {
    if (!found) return "none";
    return dynamic_cast<Component*>(found)->Owner().Name();
}

template <class T>
Names NamesOf(const std::vector<T*>& found) {
    Names names;
    for (T* f : found) names.push_back(NameOf(f));
    return names;
}

template <class T>
SceneObject& Add(TestScene& t, const char* name) {
    SceneObject& o = t.Create(name);
    o.AddComponent<T>();
    return o;
}

// Classes first appear in another order than their components: a query by a base class or an
// interface must answer in the order components joined the scene, not in the classes' order.
TEST(SceneFind, BaseClassAndInterfaceQueriesFollowLoadOrderAcrossClasses) {
    TestScene t;
    Add<Star>(t, "star1");
    Add<Square>(t, "square1");
    SceneObject& round1 = Add<Round>(t, "round1");
    Add<Square>(t, "square2");
    Add<Star>(t, "star2");
    Add<Round>(t, "round2");
    Scene& s = t.GetScene();

    EXPECT_EQ(NameOf(s.Find<Shape>()), "star1");
    EXPECT_EQ(NamesOf(s.FindAll<Shape>()), (Names{"star1", "square1", "round1", "square2", "star2", "round2"}));
    EXPECT_EQ(NamesOf(s.FindAll<IScored>()), (Names{"star1", "round1", "star2", "round2"}));
    EXPECT_EQ(NamesOf(s.FindAll<Component>()), NamesOf(s.FindAll<Shape>()));
    EXPECT_EQ(s.Find<IScored>()->Score(), 5);

    struct Case {
        const char* name;
        const char* deactivate;
        const char* shape;
        const char* scored;
        const char* square;
    };
    for (auto c : {Case{"first of all inactive", "star1", "square1", "round1", "square1"},
                   Case{"first of a class inactive", "square1", "round1", "round1", "square2"},
                   Case{"first scored left", "round1", "square2", "star2", "square2"},
                   Case{"no square left", "square2", "star2", "star2", "none"}}) {
        SCOPED_TRACE(c.name);
        s.FindObject(c.deactivate)->SetActive(false);
        EXPECT_EQ(NameOf(s.Find<Shape>()), c.shape);
        EXPECT_EQ(NameOf(s.Find<IScored>()), c.scored);
        EXPECT_EQ(NameOf(s.Find<Square>()), c.square);
        EXPECT_EQ(NameOf(s.Find<Shape>(FindInactive::Yes)), "star1");
    }
    EXPECT_EQ(NamesOf(s.FindAll<Shape>()), (Names{"star2", "round2"}));

    // A component added later joins the order at its end, whatever its object.
    round1.SetActive(true);
    round1.AddComponent<Square>();
    EXPECT_EQ(NamesOf(s.FindAll<Square>()), (Names{"round1"}));
    EXPECT_EQ(NamesOf(s.FindAll<Shape>()), (Names{"round1", "star2", "round2", "round1"}));
}

// Classes that appear, empty out and come back after a type was first asked for.
TEST(SceneFind, QueriesSeeClassesThatAppearAfterThem) {
    TestScene t;
    Scene& s = t.GetScene();
    EXPECT_EQ(s.Find<IScored>(), nullptr);
    Add<Square>(t, "square");
    EXPECT_EQ(NameOf(s.Find<Shape>()), "square");
    EXPECT_EQ(s.Find<IScored>(), nullptr);

    SceneObject& round = Add<Round>(t, "round");
    EXPECT_EQ(NameOf(s.Find<IScored>()), "round");
    Destroy(round);
    t.Step();
    EXPECT_EQ(s.Find<Round>(), nullptr);

    // Star's class is first seen while no query can test Round (it has no instance left).
    SceneObject& star = Add<Star>(t, "star");
    Destroy(star);
    t.Step();
    EXPECT_EQ(s.Find<IScored>(), nullptr);
    Add<Star>(t, "star again");
    Add<Round>(t, "round again");
    EXPECT_EQ(NamesOf(s.FindAll<IScored>()), (Names{"star again", "round again"}));
    EXPECT_EQ(NamesOf(s.FindAll<Shape>()), (Names{"square", "star again", "round again"}));
}

// Many components of two classes leave in an irregular pattern, some of them before they
// ever started: the survivors keep their order and are the only ones that start.
TEST(SceneFind, DestroyingManyKeepsTheOrderOfTheRest) {
    struct Spawner : Component {
        int count = 0;
        void OnFrame() override {
            if (count > 0) return;
            for (count = 0; count < 200; ++count) {
                SceneObject& o = GetScene().CreateObject("late" + std::to_string(count));
                auto& r = o.AddComponent<Recorder>();
                r.label = o.Name();
                if (count % 3 != 0) Destroy(o); // goes at the end of this frame, before its OnStart
            }
        }
    };
    std::vector<std::string> log;
    RecorderLog() = &log;
    TestScene t;
    Names expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "o" + std::to_string(i);
        SceneObject& o = i % 2 ? Add<Round>(t, name.c_str()) : Add<Square>(t, name.c_str());
        if (i % 5 == 1 || (i < 200 && i % 2 == 0 && i % 7 != 0)) Destroy(o);
        else expected.push_back(name);
    }
    t.Create("spawner").AddComponent<Spawner>();
    t.Step();
    Scene& s = t.GetScene();
    EXPECT_EQ(NamesOf(s.FindAll<Shape>()), expected);
    EXPECT_EQ(NameOf(s.Find<Shape>()), expected.front());
    EXPECT_EQ(NameOf(s.Find<Square>()), "o0");

    log.clear();
    t.Step();
    Names started;
    for (int i = 0; i < 200; i += 3) started.push_back("late" + std::to_string(i) + ":Start");
    Names starts;
    for (const std::string& line : log)
        if (line.ends_with(":Start")) starts.push_back(line);
    EXPECT_EQ(starts, started);
    EXPECT_EQ(s.FindAll<Recorder>().size(), started.size());
    RecorderLog() = nullptr;
}

} // namespace
} // namespace rk::test
