#include "economy/Coin.h"

#include "economy/Wallet.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>

namespace rk {

void Coin::Describe(TypeBuilder<Coin>& t) { t.Field("parrent", &Coin::parrent).Method("OnPlayerEnter", &Coin::OnPlayerEnter); }

void Coin::OnCreate() {
    if (Collider* collider = GetComponent<Collider>()) collider->SetTrigger(true);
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
