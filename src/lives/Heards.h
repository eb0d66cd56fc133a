#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <vector>

namespace rk {

class BallUserControl;
class Wallet;
template <class T>
class TypeBuilder;
namespace ui {
class Button;
class Canvas;
class Image;
} // namespace ui

/// The player's stock of hearts and its bar (one heart image per slot, the first child of each
/// image marking a heart still there), plus the refill dialog that opens when the last heart is
/// gone. The count lives in the preference store ("Heards") and is written whenever it changes
/// and whenever the bar is hidden, so neither a refill nor a death is undone by a crash.
class Heards : public Component {
public:
    /// The full stock: what a first launch starts with and what every refill gives.
    static constexpr int kFullStock = 5;

    std::vector<Ref<ui::Image>> images; ///< authored: the heart slots, in order
    Ref<ui::Canvas> canvas; ///< authored: the refill dialog
    std::vector<Ref<ui::Canvas>> others; ///< authored: canvases hidden while the dialog is up
    Ref<ui::Button> coins; ///< authored: pays `price` coins for a full stock
    Ref<ui::Button> ads; ///< authored: the advertisement refill; bound in scene data, never here
    int price = 25; ///< coins one refill costs

    /// Reads the saved count (clamped to 0..kFullStock), draws the bar, binds the coin refill
    /// and hides the bar until the first death.
    void OnCreate() override;
    /// Saves the count: the bar is hidden (after a flash, a refill, or with the scene).
    void OnDisable() override;

    /// Takes one heart (never below 0), redraws and saves; with none left stops the ball,
    /// takes the player's control and opens the refill dialog. Called at each death.
    void IncreaseCount();
    /// Closes the refill dialog, gives control back and hides the bar (saving the count).
    void AdsShowed();
    /// Sets a full stock without redrawing or saving (the advertisement refill calls
    /// AdsShowed right after it).
    void ResetCoins();

    /// Hearts left.
    int Count() const { return count_; }

    static void Describe(TypeBuilder<Heards>& t);

private:
    void UpdateUI();
    void InitializeButtons();
    void SetActiveCanvases(bool active);
    void RefillForCoins();
    void SaveCount() const;

    int count_ = kFullStock;
    Ref<Wallet> wallet_;
    Ref<BallUserControl> control_;
    Subscription coinsClick_;
};

} // namespace rk
