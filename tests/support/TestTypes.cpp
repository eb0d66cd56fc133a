/*
 * Lists the fields and callable methods of the test classes under the names that content and wired
 * events use, and registers the component and asset classes with a registry. It also holds the one
 * log pointer shared by every Recorder.
 */
#include "support/TestTypes.h"

#include "platform/data/TypeDescription.h"

namespace rk::test {

std::vector<std::string>*& RecorderLog() {
    // Starts null, and Recorder::Write then drops its lines. The list belongs to the test that
    // assigns it, so it must be reset before that list goes away.
    static std::vector<std::string>* log = nullptr;
    return log;
}

void Recorder::Describe(TypeBuilder<Recorder>& t) {
    t.Field("label", &Recorder::label).Field("recordFrames", &Recorder::recordFrames).Field("recordSteps", &Recorder::recordSteps);
}

void Phrase::Describe(TypeBuilder<Phrase>& t) { t.Field("text", &Phrase::text).Field("weight", &Phrase::weight); }

void Tuning::Describe(TypeBuilder<Tuning>& t) {
    t.Field("speed", &Tuning::speed)
        .Field("count", &Tuning::count)
        .Field("flag", &Tuning::flag)
        .Field("key", &Tuning::key)
        .Field("direction", &Tuning::direction)
        .Field("tint", &Tuning::tint)
        .Field("mood", &Tuning::mood)
        .Field("phrases", &Tuning::phrases)
        .Field("next", &Tuning::next)
        .Field("spawn", &Tuning::spawn);
}

void Counter::Describe(TypeBuilder<Counter>& t) {
    // lastText has no entry here; SetText is what fills it.
    t.Field("total", &Counter::total)
        .Field("buddy", &Counter::buddy)
        .Field("recorder", &Counter::recorder)
        .Field("tuning", &Counter::tuning)
        .Method("Add", &Counter::Add)
        .Method("AddAmount", &Counter::AddAmount)
        .Method("SetText", &Counter::SetText);
}

void Trigger::Describe(TypeBuilder<Trigger>& t) {
    t.Field("onFire", &Trigger::onFire).Field("onAmount", &Trigger::onAmount).Field("onText", &Trigger::onText);
}

void RegisterTestTypes(TypeRegistry& registry) {
    registry.Component<Recorder>();
    registry.Component<Counter>();
    registry.Component<Trigger>();
    // Phrase, a plain struct, is reached through Tuning::phrases instead.
    registry.Asset<Tuning>();
}

} // namespace rk::test
