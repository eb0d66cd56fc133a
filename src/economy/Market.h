#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <functional>
#include <string>

namespace rk {

class BallView;
class MassagePanel;
class Material;
class ObjectTemplate;
class Wallet;
template <class T>
class TypeBuilder;

/// The market screen's purchase logic: asks before every purchase in a dialog copied from
/// `massagePanel`, takes the coins from the scene's wallet on a confirmed purchase, and shows
/// bought looks on the display ball (a colour makes it hop, at most once every 2 seconds).
class Market : public Component {
public:
    Ref<BallView> ball; ///< authored: the display ball (its object carries a Body)
    const ObjectTemplate* massagePanel = nullptr; ///< authored: the dialog template (a MassagePanel at its root)
    float upForce = 350; ///< upward force of a hop, for one physics step

    /// Finds the scene's wallet.
    void OnCreate() override;

    /// The display ball wears `material`; no hop.
    void SetBallMaterial(const Material& material);
    /// The display ball hops (unless it did in the last 2 s) and its particles take `color`.
    void SetParticlesColor(Rgba color);
    /// The display ball hops (unless it did in the last 2 s) and its trail takes `color`.
    void SetTrail(Rgba color);
    /// Asks `massage` in a new dialog. The coins are compared with `price` now: with enough,
    /// confirming runs `onBought` (may be empty), takes `price` coins, closes and lets the
    /// scene's SkippedAndroid show an interstitial advertisement by chance; with too few,
    /// confirming replaces the question with "Insufficient funds". Cancelling closes.
    void CreatePayPanel(const std::string& massage, int price, std::function<void()> onBought);

    /// True during the 2 seconds after a hop.
    bool ForceAdded() const { return forceAdded_; }

    static void Describe(TypeBuilder<Market>& t);

private:
    void TryAddForce();
    void InsufficientFunds();
    MassagePanel* OpenDialog();

    Ref<Wallet> wallet_;
    bool forceAdded_ = false;
};

} // namespace rk
