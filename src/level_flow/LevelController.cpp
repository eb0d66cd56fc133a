#include "level_flow/LevelController.h"

#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/input/InputCodecs.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiCodecs.h"
#include "settings_ui/UIArrayAlphaController.h"

namespace rk {

void LoadScreen::Describe(TypeBuilder<LoadScreen>& t) { t.Field("progress", &LoadScreen::progress).Method("Show", &LoadScreen::Show).Method("SetProgress", &LoadScreen::SetProgress); }

void LoadScreen::OnCreate() {
    for (ui::Canvas* canvas : GetScene().FindAll<ui::Canvas>()) otherCanvases.emplace_back(canvas);
    current = Ref<ui::Canvas>(GetComponent<ui::Canvas>());
}

void LoadScreen::Show() {
    for (const Ref<ui::Canvas>& canvas : otherCanvases)
        if (canvas && canvas != current) canvas->Owner().SetActive(false);
    if (auto* group = GetComponent<UIArrayAlphaController>()) group->SetArrayAlpha(1);
}

void LoadScreen::SetProgress(float amount) {
    if (ui::Image* bar = progress.Get()) bar->fillAmount = amount;
}

void LevelController::Describe(TypeBuilder<LevelController>& t) {
    t.Field("ui", &LevelController::ui)
        .Method("ReloadScene", &LevelController::ReloadScene)
        .Method("LoadNextScene", &LevelController::LoadNextScene)
        .Method("LoadScene", static_cast<void (LevelController::*)(int)>(&LevelController::LoadScene))
        .Method("LoadScene", static_cast<void (LevelController::*)(std::string)>(&LevelController::LoadScene));
}

void LevelController::ReloadScene() { GetServices().Scenes().LoadScene(GetScene().BuildIndex()); }

void LevelController::LoadNextScene() { LoadScene(GetScene().BuildIndex() + 1); }

void LevelController::LoadScene(int sceneIndex) { StartRoutine(LoadThroughScreen(sceneIndex)); }

void LevelController::LoadScene(std::string sceneName) { GetServices().Scenes().LoadScene(sceneName); }

TimedRoutine LevelController::LoadThroughScreen(int sceneIndex) {
    if (LoadScreen* screen = ui.Get()) screen->Show();
    co_await WaitSeconds(1.75f);
    // The new scene replaces this one once loaded, ending this routine with it.
    std::shared_ptr<AsyncSceneLoad> load = GetServices().Scenes().LoadSceneAsync(sceneIndex);
    while (!load->IsDone()) {
        if (LoadScreen* screen = ui.Get()) screen->SetProgress(load->Progress());
        co_await NextFrame();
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
    auto pressed = [&input](KeyCode fixed, InputAction action) { return fixed == KeyCode::None ? input.GetActionDown(action) : input.GetKeyDown(fixed); };
    if (pressed(reloadSceneKey, InputAction::Restart)) controller->ReloadScene();
    if (pressed(loadNextSceneKey, InputAction::NextLevel)) controller->LoadNextScene();
}

void SceneLoadingUI::Describe(TypeBuilder<SceneLoadingUI>& t) {
    t.Field("sceneId", &SceneLoadingUI::sceneId).Field("amount", &SceneLoadingUI::amount).Field("progress", &SceneLoadingUI::progress);
}

void SceneLoadingUI::OnStart() { StartRoutine(Load()); }

TimedRoutine SceneLoadingUI::Load() {
    std::shared_ptr<AsyncSceneLoad> load = GetServices().Scenes().LoadSceneAsync(sceneId);
    while (!load->IsDone()) {
        amount = load->Progress();
        if (ui::Image* bar = progress.Get()) bar->fillAmount = amount;
        co_await NextFrame();
    }
}

} // namespace rk
