#pragma once

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/WiredEvent.h"
#include "platform/data/DataAsset.h"
#include "platform/data/EnumEntries.h"
#include "platform/data/TypeRegistry.h"

#include <string>
#include <vector>

namespace rk::test {

/// Where Recorder components write "label:Hook" lines; tests point it at their own list.
std::vector<std::string>*& RecorderLog();

/// Records its lifecycle calls (and, when asked, its per-frame calls) to RecorderLog().
class Recorder : public Component {
public:
    std::string label = "R";
    bool recordFrames = true;
    bool recordSteps = false;

    void OnCreate() override { Write("Create"); }
    void OnEnable() override { Write("Enable"); }
    void OnStart() override { Write("Start"); }
    void OnFrame() override {
        if (recordFrames) Write("Frame");
    }
    void OnPhysicsStep() override {
        if (recordSteps) Write("Step");
    }
    void OnLateFrame() override {
        if (recordFrames) Write("Late");
    }
    void OnDisable() override { Write("Disable"); }
    void OnDestroy() override { Write("Destroy"); }

    static void Describe(TypeBuilder<Recorder>& t);

private:
    void Write(const char* hook) {
        if (RecorderLog()) RecorderLog()->push_back(label + ":" + hook);
    }
};

enum class Mood : int { Calm = 0, Angry = 2 };
inline constexpr EnumEntry<Mood> kMoodNames[] = {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}};
constexpr std::span<const EnumEntry<Mood>> EnumEntries(Mood) { return kMoodNames; }

/// An authored structure used in lists.
struct Phrase {
    std::string text;
    int weight = 1;
    static void Describe(TypeBuilder<Phrase>& t);
};

/// A data asset with one of every kind of field.
class Tuning : public DataAsset {
public:
    float speed = 2.5f;
    int count = 0;
    bool flag = false;
    std::string key;
    Vec3 direction{0, 1, 0};
    Rgba tint{1, 1, 1, 1};
    Mood mood = Mood::Calm;
    std::vector<Phrase> phrases;
    Tuning* next = nullptr;
    const ObjectTemplate* spawn = nullptr;
    static void Describe(TypeBuilder<Tuning>& t);
};

/// Receives wired calls and counts them.
class Counter : public Component {
public:
    int total = 0;
    std::string lastText;
    Ref<SceneObject> buddy;
    Ref<Recorder> recorder;
    Tuning* tuning = nullptr;

    void Add() { ++total; }
    void AddAmount(int amount) { total += amount; }
    void SetText(std::string text) { lastText = std::move(text); }

    static void Describe(TypeBuilder<Counter>& t);
};

/// Fires its wired events when told to.
class Trigger : public Component {
public:
    WiredEvent<> onFire;
    WiredIntEvent onAmount;
    WiredStringEvent onText;
    static void Describe(TypeBuilder<Trigger>& t);
};

/// Registers the test classes above.
void RegisterTestTypes(TypeRegistry& registry);

} // namespace rk::test
