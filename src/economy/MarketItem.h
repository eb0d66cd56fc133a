#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <string>
#include <string_view>

namespace rk {

class Market;
template <class T>
class TypeBuilder;
namespace ui {
class Image;
}

/// What the four kinds of market item share: one item button that sells one thing for
/// `price` coins. Locked, a click asks to buy it; bought, a click applies it. A purchase is
/// saved as 1 under the kind's prefix joined to the item's object name, so two buttons of one
/// kind and name share it, and lasts for good. Unlocking does not apply; the next click does.
class MarketItem : public Component {
public:
    bool isBought = false; ///< authored true: bought whatever the store says (nothing is saved for it)
    int price = 100; ///< coins
    Ref<ui::Image> lockedImgage; ///< authored: the lock mark, disabled once bought

    /// Reads the purchase, finds the scene's market and listens to its own button.
    void OnCreate() override;

    /// The click: applies when bought, otherwise opens the purchase question.
    void Click();

protected:
    /// The save key's fixed part ("MarketTrailColor").
    virtual std::string_view KeyPrefix() const = 0;
    /// The question's format: "{0}" the item's object name, "{1}" its price.
    virtual std::string_view Question() const = 0;
    /// What a click on a bought item does.
    virtual void Apply(Market& market) = 0;
    /// Saves the purchase (the ball material writes it as a boolean; the stored value is the same).
    virtual void SaveBought() const;
    /// The key of this item's purchase.
    std::string Key() const;

    template <class T>
    static void DescribeItem(TypeBuilder<T>& t);

private:
    void Unlock();
    bool SavedAsBought() const;

    Ref<Market> market_;
    Subscription click_;
};

} // namespace rk
