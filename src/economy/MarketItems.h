#pragma once

#include "economy/MarketItem.h"

namespace rk {

class Material;

/// Sells a ball material; applied, the display ball wears it.
class MarketBallMaterial : public MarketItem {
public:
    Ref<Material> material; ///< authored: the material sold

    static void Describe(TypeBuilder<MarketBallMaterial>& t);

protected:
    std::string_view KeyPrefix() const override { return "MarketBallMaterial"; }
    std::string_view Question() const override { return "Do you want to buy {0} color for {1} coins?"; }
    void Apply(Market& market) override;
    void SaveBought() const override;
};

/// Sells a colour for the ball's particles: the colour of the item's own image.
class MarketParticlesColor : public MarketItem {
public:
    static void Describe(TypeBuilder<MarketParticlesColor>& t);

protected:
    std::string_view KeyPrefix() const override { return "MarketParticlesColor"; }
    std::string_view Question() const override { return "Do you want to buy {0} particles for {1} coins?"; }
    void Apply(Market& market) override;
};

/// Sells a colour for the ball's trail: the colour of the item's own image. It asks the same
/// question as the particle colour, word for word.
class MarketTrailColor : public MarketItem {
public:
    static void Describe(TypeBuilder<MarketTrailColor>& t);

protected:
    std::string_view KeyPrefix() const override { return "MarketTrailColor"; }
    std::string_view Question() const override { return "Do you want to buy {0} particles for {1} coins?"; }
    void Apply(Market& market) override;
};

/// Sells an ability; applied, the scene's AbilitySaver stores `id` as the ability the ball
/// carries in the levels (replacing the one stored before).
class MarketAbility : public MarketItem {
public:
    int id = 0; ///< authored: 1 slow motion, 2 higher jump, 3 speed boost

    static void Describe(TypeBuilder<MarketAbility>& t);

protected:
    std::string_view KeyPrefix() const override { return "MarketAbility"; }
    std::string_view Question() const override { return "Do you want to buy {0} ability for {1} coins?"; }
    void Apply(Market& market) override;
};

} // namespace rk
