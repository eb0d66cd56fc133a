#include "economy/Wallet.h"

#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

#include <algorithm>
#include <climits>

namespace rk {

void Wallet::Describe(TypeBuilder<Wallet>& t) {
    t.Field("infinityCoins", &Wallet::infinityCoins)
        .Method("IncreaseCoins", &Wallet::IncreaseCoins)
        .Method("DecreaseCoins", &Wallet::DecreaseCoins);
}

void Wallet::OnCreate() { coins_ = infinityCoins ? INT_MAX : SaveSystem::Of(*this).LoadInt(SaveKeys::kCoins); }

void Wallet::IncreaseCoins(int amount) { Change(amount); }

void Wallet::DecreaseCoins(int amount) { Change(-static_cast<long long>(amount)); }

void Wallet::Change(long long delta) {
    // Saturating: a balance at the maximum (infinite coins) must not wrap to a debt.
    coins_ = static_cast<int>(
        std::clamp(static_cast<long long>(coins_) + delta, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
    if (OnCoinsIncreased.HasSubscribers()) OnCoinsIncreased.Raise(coins_);
    // Saved after the listeners ran, with the balance as it is then.
    SaveSystem::Of(*this).SaveInt(SaveKeys::kCoins, coins_);
}

} // namespace rk
