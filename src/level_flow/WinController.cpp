#include "level_flow/WinController.h"

#include "ball/BallUserControl.h"
#include "camera/FollowTarget.h"
#include "leaderboard/LeaderbordUI.h"
#include "leaderboard/ScoreManager.h"
#include "level_flow/Key.h"
#include "level_flow/LevelData.h"
#include "level_flow/UIController.h"
#include "level_objects/DeadZone.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsCodecs.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Button.h"
#include "save/SaveSystem.h"
#include "settings_ui/UIArrayAlphaController.h"

namespace rk {

namespace {
// The win routine's pauses, in seconds of game time.
constexpr float kBeforeWinText = 0.5f;
constexpr float kWinTextShown = 1.25f;
constexpr float kBeforeLeaderboard = 1.0f;
} // namespace

void WinController::Describe(TypeBuilder<WinController>& t) {
    t.Field("currentLevel", &WinController::currentLevel)
        .Field("canvases", &WinController::canvases)
        .Field("winText", &WinController::winText);
}

void WinController::OnCreate() {
    if (BallUserControl* control = GetScene().Find<BallUserControl>()) {
        player_ = Ref<BallUserControl>(control);
        ballStartPosition_ = control->Owner().Position();
    }
    if (Key* key = GetScene().Find<Key>()) keySubscription_ = key->OnPlayerEntered.Subscribe([this] { Complete(); });
}

void WinController::OnStart() {
    for (DeadZone* zone : GetScene().FindAll<DeadZone>())
        deadZoneSubscriptions_.push_back(zone->OnPlayerEnter.Subscribe([this] { ResetBall(); }));
}

void WinController::ResetBall() {
    BallUserControl* control = player_.Get();
    if (!control) return;
    SceneObject& ball = control->Owner();
    // The ball comes back at rest: keeping the fall's velocity and spin would roll it off again.
    if (Body* body = ball.GetComponent<Body>()) {
        body->SetPosition(ballStartPosition_);
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    } else {
        ball.SetPosition(ballStartPosition_);
    }
    // The trail would otherwise draw a streak from the fall to the start.
    if (TrailRenderer* trail = ball.GetComponentInChildren<TrailRenderer>()) trail->Clear();
    // Nor does the camera glide back across the course: it cuts to its place behind the ball.
    if (FollowTarget* camera = GetScene().Find<FollowTarget>()) camera->Cut();
}

void WinController::Complete() {
    // The routine's first step submits the run time now, while the ball still rolls.
    StartRoutine(WinRoutine());
    if (currentLevel) currentLevel->Complete(SaveSystem::Of(*this));
    if (BallUserControl* control = player_.Get()) {
        control->SetEnabled(false);
        if (Body* body = control->GetComponent<Body>()) body->SetVelocity({0, 0, 0});
    }
    for (const Ref<UIArrayAlphaController>& group : canvases)
        if (UIArrayAlphaController* g = group.Get()) g->SetArrayAlpha(0);
    isCompleted_ = true;
}

TimedRoutine WinController::WinRoutine() {
    if (ScoreManager* score = GetScene().Find<ScoreManager>()) score->SubmitScore();
    co_await WaitSeconds(kBeforeWinText);
    if (UIArrayAlphaController* text = winText.Get()) text->SetArrayAlpha(1);
    co_await WaitSeconds(kWinTextShown);
    if (UIArrayAlphaController* text = winText.Get()) text->SetArrayAlpha(0);
    co_await WaitSeconds(kBeforeLeaderboard);
    if (LeaderbordUI* board = GetScene().Find<LeaderbordUI>(FindInactive::Yes)) {
        board->Show();
        if (ui::Button* close = board->Close()) {
            close->onClick.AddListener([scene = &GetScene()] {
                if (UIController* controller = UIController::Of(*scene)) controller->ShowWinIcon();
            });
        }
    }
}

bool LevelCompleted(const Scene& scene) {
    const WinController* win = scene.Find<WinController>(FindInactive::Yes);
    return win && win->IsCompleted();
}

} // namespace rk
