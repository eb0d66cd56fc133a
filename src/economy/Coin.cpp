#include "economy/Coin.h"

#include "economy/Wallet.h"
#include "level_flow/StaticObjectSaver.h"
#include "level_flow/StatickObjectList.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>

namespace rk {

void Coin::Describe(TypeBuilder<Coin>& t) { t.Field("parrent", &Coin::parrent).Method("OnPlayerEnter", &Coin::OnPlayerEnter); }

void Coin::OnCreate() {
    if (Collider* collider = GetComponent<Collider>()) collider->SetTrigger(true);
    SceneObject* root = parrent.Get();
    const StaticObjectSaver* saver = root ? root->GetComponent<StaticObjectSaver>() : nullptr;
    // Only a listed saver has a flag of its own: every unlisted one shares position -1's.
    if (saver && saver->staticList && saver->staticList->IndexOf(*saver) >= 0 && saver->ActionDone()) {
        // Switched off rather than destroyed: what a destroyed coin leaves behind (its
        // sound, its "+1") belongs to a coin being taken, not to one taken in an earlier run.
        taken_ = true;
        root->SetActive(false);
    }
}

void Coin::OnPlayerEnter() {
    // The root goes at the end of the frame; a second notice before then must not pay twice.
    if (taken_) return;
    taken_ = true;
    if (Wallet* wallet = GetScene().Find<Wallet>()) wallet->IncreaseCoins(1);
    if (SceneObject* root = parrent.Get()) Destroy(*root);
}

void CionAnimator::Describe(TypeBuilder<CionAnimator>& t) { t.Field("speed", &CionAnimator::speed); }

void CionAnimator::OnFrame() {
    SceneObject& o = Owner();
    const float degrees = speed * GetTime().DeltaTime();
    o.SetLocalRotation(o.LocalRotation() * glm::angleAxis(glm::radians(degrees), kUp));
}

} // namespace rk
