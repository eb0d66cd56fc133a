/*
 * Moves the game between scenes. LevelController checks a request against the scene list; a load
 * by index runs behind the LoadScreen in a routine that polls an asynchronous load, while a reload
 * or a load by name goes straight to the scene loader. Refused and failed loads meet in
 * CannotLoad, which logs the reason and shows a timed message. InutpLevelController turns key
 * presses into these calls, and SceneLoadingUI runs a load of its own with a progress bar.
 */
#include "level_flow/LevelController.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/Input.h"
#include "platform/input/InputCodecs.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiCodecs.h"
#include "settings_ui/UIArrayAlphaController.h"

namespace rk {

void LoadScreen::Describe(TypeBuilder<LoadScreen>& t) {
    t.Field("progress", &LoadScreen::progress).Method("Show", &LoadScreen::Show).Method("SetProgress", &LoadScreen::SetProgress);
}

// The canvases are gathered once, so one added later is not hidden by Show. The screen's own
// canvas may be among them; current is kept so that Show can leave it out.
void LoadScreen::OnCreate() {
    for (ui::Canvas* canvas : GetScene().FindAll<ui::Canvas>()) otherCanvases.emplace_back(canvas);
    current = Ref<ui::Canvas>(GetComponent<ui::Canvas>());
}

void LoadScreen::Show() {
    for (const Ref<ui::Canvas>& canvas : otherCanvases)
        if (canvas && canvas != current && canvas->Owner().ActiveSelf()) {
            canvas->Owner().SetActive(false);
            // Remembers just the canvases switched off here, so that Hide does not turn on one
            // that was inactive before. A repeated Show finds them inactive and adds no
            // duplicates.
            hidden_.push_back(canvas);
        }
    if (auto* group = GetComponent<UIArrayAlphaController>()) group->SetArrayAlpha(1);
}

void LoadScreen::Hide() {
    for (const Ref<ui::Canvas>& canvas : hidden_)
        if (canvas) canvas->Owner().SetActive(true);
    // Without this, a later Hide would also activate canvases left over from this round.
    hidden_.clear();
    if (auto* group = GetComponent<UIArrayAlphaController>()) group->SetArrayAlpha(0);
    // Empties the bar, so that the next Show does not start with the amount of the failed load.
    SetProgress(0);
}

void LoadScreen::SetProgress(float amount) {
    if (ui::Image* bar = progress.Get()) bar->fillAmount = amount;
}

// LoadScene is overloaded, so each binding needs a cast to pick one; both go under the same name.
void LevelController::Describe(TypeBuilder<LevelController>& t) {
    t.Field("ui", &LevelController::ui)
        .Field("noNextScene", &LevelController::noNextScene)
        .Field("cannotLoad", &LevelController::cannotLoad)
        .Field("messageSeconds", &LevelController::messageSeconds)
        .Method("ReloadScene", &LevelController::ReloadScene)
        .Method("LoadNextScene", &LevelController::LoadNextScene)
        .Method("LoadScene", static_cast<void (LevelController::*)(int)>(&LevelController::LoadScene))
        .Method("LoadScene", static_cast<void (LevelController::*)(std::string)>(&LevelController::LoadScene))
        .Method("Quit", &LevelController::Quit);
}

void LevelController::ReloadScene() { GetServices().Scenes().LoadScene(GetScene().BuildIndex()); }

void LevelController::LoadNextScene() {
    const int next = GetScene().BuildIndex() + 1;
    // Valid indices run from 0 to SceneCount() - 1: with 5 scenes, the one at index 4 gives next =
    // 5, which is refused. LoadScene would refuse it too, but with the cannotLoad message instead
    // of noNextScene.
    if (next >= GetServices().Scenes().SceneCount()) {
        CannotLoad(noNextScene.Get(), "there is no scene after " + GetScene().Name());
        return;
    }
    LoadScene(next);
}

void LevelController::LoadScene(int sceneIndex) {
    if (sceneIndex < 0 || sceneIndex >= GetServices().Scenes().SceneCount()) {
        CannotLoad(cannotLoad.Get(), "no scene at index " + std::to_string(sceneIndex) + " in the scene list");
        return;
    }
    StartRoutine(LoadThroughScreen(sceneIndex));
}

void LevelController::LoadScene(std::string sceneName) {
    if (GetServices().Scenes().IndexOf(sceneName) < 0) {
        CannotLoad(cannotLoad.Get(), "no scene named \"" + sceneName + "\" in the scene list");
        return;
    }
    GetServices().Scenes().LoadScene(sceneName);
}

void LevelController::Quit() { GetServices().RequestQuit(); }

void LevelController::CannotLoad(UIArrayAlphaController* message, const std::string& reason) {
    Log::Info("cannot load: " + reason);
    // The message is optional; without one the reason is still logged.
    if (message) StartRoutine(ShowMessage(Ref<UIArrayAlphaController>(message)));
}

TimedRoutine LevelController::ShowMessage(Ref<UIArrayAlphaController> message) {
    // CannotLoad passes only a message that exists, so the first use needs no check. After the
    // wait the Ref is tested, because the message may be gone by then.
    message->SetArrayAlpha(1);
    co_await WaitSeconds(messageSeconds);
    if (message) message->SetArrayAlpha(0);
}

TimedRoutine LevelController::LoadThroughScreen(int sceneIndex) {
    // The screen is fetched from ui again at each use, since it may disappear while the routine is
    // suspended.
    if (LoadScreen* screen = ui.Get()) screen->Show();
    // The load starts only after this wait, so a switch by index takes at least 1.75 seconds,
    // however fast the load is.
    co_await WaitSeconds(1.75f);
    // The new scene replaces this one once loaded, ending this routine with it.
    std::shared_ptr<AsyncSceneLoad> load = GetServices().Scenes().LoadSceneAsync(sceneIndex);
    while (!load->IsDone()) {
        if (LoadScreen* screen = ui.Get()) screen->SetProgress(load->Progress());
        co_await NextFrame();
    }
    // Still here: the load failed and switched nothing (its reason is in the log).
    if (load->Error()) {
        // Brings back the canvases that Show switched off before the message starts, as a message
        // on one of them could not be seen otherwise.
        if (LoadScreen* screen = ui.Get()) screen->Hide();
        CannotLoad(cannotLoad.Get(), "scene " + std::to_string(sceneIndex) + " could not be loaded");
    }
}

void InutpLevelController::Describe(TypeBuilder<InutpLevelController>& t) {
    t.Field("reloadSceneKey", &InutpLevelController::reloadSceneKey).Field("loadNextSceneKey", &InutpLevelController::loadNextSceneKey);
}

void InutpLevelController::OnCreate() { levelController = Ref<LevelController>(GetComponent<LevelController>()); }

void InutpLevelController::OnFrame() {
    LevelController* controller = levelController.Get();
    if (!controller) return;
    const Input& input = GetInput(*this);
    // A key set in the field replaces the action; KeyCode::None falls back on the action, so
    // reloadSceneKey left at None listens to Restart.
    auto pressed = [&input](KeyCode fixed, InputAction action) {
        return fixed == KeyCode::None ? input.GetActionDown(action) : input.GetKeyDown(fixed);
    };
    if (pressed(reloadSceneKey, InputAction::Restart)) controller->ReloadScene();
    if (pressed(loadNextSceneKey, InputAction::NextLevel)) controller->LoadNextScene();
}

void SceneLoadingUI::Describe(TypeBuilder<SceneLoadingUI>& t) {
    t.Field("sceneId", &SceneLoadingUI::sceneId).Field("amount", &SceneLoadingUI::amount).Field("progress", &SceneLoadingUI::progress);
}

void SceneLoadingUI::OnStart() { StartRoutine(Load()); }

// Starts loading at once, with no wait and no LoadScreen. The field amount follows the progress
// even when no bar is set.
TimedRoutine SceneLoadingUI::Load() {
    std::shared_ptr<AsyncSceneLoad> load = GetServices().Scenes().LoadSceneAsync(sceneId);
    while (!load->IsDone()) {
        amount = load->Progress();
        if (ui::Image* bar = progress.Get()) bar->fillAmount = amount;
        co_await NextFrame();
    }
}

} // namespace rk
