#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// The player's coin balance in this scene: read from the preference store ("Coins") at
/// creation, written back after every change, and announced to listeners on every change.
class Wallet : public Component {
public:
    bool infinityCoins = false; ///< start at the largest balance instead of the saved one

    /// Raised after every change of the balance, increases and decreases alike, with the new balance.
    Event<int> OnCoinsIncreased;

    void OnCreate() override;

    /// The balance.
    int Coins() const { return coins_; }
    /// Adds `amount`; the balance saturates at the largest and smallest 32-bit values.
    void IncreaseCoins(int amount);
    /// Subtracts `amount` without checking the balance (callers compare Coins() with the price).
    void DecreaseCoins(int amount);

    static void Describe(TypeBuilder<Wallet>& t);

private:
    void Change(long long delta);
    int coins_ = 0;
};

} // namespace rk
