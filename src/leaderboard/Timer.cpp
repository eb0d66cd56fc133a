#include "leaderboard/Timer.h"

#include "leaderboard/RunTime.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"

namespace rk {

void Timer::Describe(TypeBuilder<Timer>& t) { t.Field("seconds", &Timer::seconds).Field("text", &Timer::text); }

void Timer::OnFrame() {
    seconds += Component::GetTime().DeltaTime();
    if (!text) return;
    // Short enough for the string's own buffer: no allocation per frame.
    RunTime::WriteMinutesSeconds(RunTime::Truncate(seconds / 60.0f), RunTime::Truncate(std::fmod(seconds, 60.0f)), text->text);
}

int Timer::GetTime() {
    SetEnabled(false);
    return RunTime::Truncate(seconds * 100.0f);
}

} // namespace rk
