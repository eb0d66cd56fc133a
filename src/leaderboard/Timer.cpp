#include "leaderboard/Timer.h"

#include "leaderboard/RunTime.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"

namespace rk {

void Timer::Describe(TypeBuilder<Timer>& t) { t.Field("seconds", &Timer::seconds).Field("text", &Timer::text); }

void Timer::OnFrame() {
    seconds += Component::GetTime().DeltaTime();
    if (!text) return;
    // The same truncation as the score, so the HUD's last reading is the time submitted.
    // Short enough for the string's own buffer: no allocation per frame.
    RunTime::WriteClock(RunTime::Truncate(seconds * 100.0f), text->text);
}

int Timer::GetTime() {
    SetEnabled(false);
    return RunTime::Truncate(seconds * 100.0f);
}

} // namespace rk
