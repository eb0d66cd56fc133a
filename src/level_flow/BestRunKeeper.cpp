/*
 * Brackets the recording of a level's input between BeginRun at creation and EndRun. OnFrame polls
 * the WinController and, in the first frame it reports completion, ends the run as won; OnDestroy
 * ends it as unfinished if no completion was seen. The flag ended_ keeps the two from both closing
 * the same run.
 */
#include "level_flow/BestRunKeeper.h"

#include "leaderboard/Timer.h"
#include "level_flow/WinController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/Input.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

namespace rk {

void BestRunKeeper::Describe(TypeBuilder<BestRunKeeper>& t) { t.Field("replayLabel", &BestRunKeeper::replayLabel); }

void BestRunKeeper::OnCreate() {
    win_ = Ref<WinController>(GetScene().Find<WinController>());
    timer_ = Ref<Timer>(GetScene().Find<Timer>());
    GetServices().GetInput().BeginRun(GetScene().Name());
}

void BestRunKeeper::OnFrame() {
    Input& input = GetServices().GetInput();
    if (SceneObject* label = replayLabel.Get(); label && label->ActiveSelf() != input.WatchingRun()) label->SetActive(input.WatchingRun());
    if (ended_) return;
    const WinController* win = win_.Get();
    if (!win || !win->IsCompleted()) return;
    // Set before the check for a watched run, so that a completed replay is neither saved again
    // nor ended by OnDestroy.
    ended_ = true;
    if (input.WatchingRun()) return;
    const std::string level = GetScene().Name();
    const SaveSystem save = SaveSystem::Of(*this);
    const std::string key = SaveKeys::BestRunKey(level);
    Timer* timer = timer_.Get();
    const int time = timer ? timer->GetTime() : 0;
    // A saved time counts only together with a kept best run; if either is missing, this run
    // becomes the best. Otherwise it must be strictly faster: against a saved 8345, a run of 8300
    // is the best and one of 8345 is not.
    const bool best = !input.HasBestRun(level) || !save.HasKey(key) || time < save.LoadInt(key);
    input.EndRun(true, best);
    if (best) save.SaveInt(key, time);
}

void BestRunKeeper::OnDestroy() {
    if (!ended_) GetServices().GetInput().EndRun(false, false);
}

} // namespace rk
