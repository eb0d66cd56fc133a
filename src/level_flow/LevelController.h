#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/input/KeyCode.h"

#include <string>
#include <vector>

namespace rk {

namespace ui {
class Canvas;
class Image;
} // namespace ui
class UIArrayAlphaController;

/// The load screen of a scene: hides every other canvas, fades itself in and shows the
/// loading progress on its bar.
class LoadScreen : public Component {
public:
    Ref<ui::Image> progress; ///< bar whose fill amount shows the progress
    std::vector<Ref<ui::Canvas>> otherCanvases; ///< every active canvas of the scene, found at creation
    Ref<ui::Canvas> current; ///< the load screen's own canvas, found at creation

    void OnCreate() override;
    /// Deactivates the objects of the other canvases that still exist, then fades this screen in.
    void Show();
    /// Undoes Show after a load that failed: the canvases it hid come back, this screen fades out.
    void Hide();
    /// Sets the bar's fill amount to `amount`.
    void SetProgress(float amount);

    static void Describe(TypeBuilder<LoadScreen>& t);

private:
    std::vector<Ref<ui::Canvas>> hidden_;
};

/// Switches scenes: reloads this one, loads the next in the scene list, or one by index
/// (through the load screen) or by name (directly). Bound to buttons and events in scene data.
///
/// A load that cannot happen (no scene after the last one, an index or name not in the list,
/// a scene whose content is refused) loads nothing and says so on screen: the authored message
/// group fades in for a few seconds, and the reason goes to the log.
class LevelController : public Component {
public:
    Ref<LoadScreen> ui; ///< the load screen of this scene
    /// authored: the message shown when there is no scene after this one (N on the last level)
    Ref<UIArrayAlphaController> noNextScene;
    /// authored: the message shown when any other load cannot happen
    Ref<UIArrayAlphaController> cannotLoad;
    float messageSeconds = 3; ///< authored: how long a message stays up, seconds of game time

    /// Loads the active scene again by its index, directly (the switch happens at the next frame).
    void ReloadScene();
    /// Loads the scene after the active one in the list, through the load screen.
    void LoadNextScene();
    /// Loads scene `sceneIndex` through the load screen.
    void LoadScene(int sceneIndex);
    /// Loads the scene named `sceneName` directly, without the load screen.
    void LoadScene(std::string sceneName);
    /// Ends the game (the windowed run closes after this frame; a headless run stops).
    void Quit();

    static void Describe(TypeBuilder<LevelController>& t);

private:
    TimedRoutine LoadThroughScreen(int sceneIndex);
    void CannotLoad(UIArrayAlphaController* message, const std::string& reason);
    TimedRoutine ShowMessage(Ref<UIArrayAlphaController> message);
};

/// Two keys beside a LevelController: one reloads the level, the other loads the next scene.
/// Each is a fixed authored key, or None (the default) for the player's bindings of the restart
/// and next-level actions (R and N, the gamepad's Back and right shoulder, unless rebound).
class InutpLevelController : public Component {
public:
    KeyCode reloadSceneKey = KeyCode::None;
    KeyCode loadNextSceneKey = KeyCode::None;
    Ref<LevelController> levelController; ///< found on its own object at creation

    void OnCreate() override;
    void OnFrame() override;

    static void Describe(TypeBuilder<InutpLevelController>& t);
};

/// The start-up scene's loader: before its first frame it starts loading `sceneId` and shows
/// the progress on its bar every frame until the load is done.
class SceneLoadingUI : public Component {
public:
    int sceneId = 0; ///< scene index to load
    float amount = 0; ///< last progress read, 0..1
    Ref<ui::Image> progress; ///< the progress bar

    void OnStart() override;

    static void Describe(TypeBuilder<SceneLoadingUI>& t);

private:
    TimedRoutine Load();
};

} // namespace rk
