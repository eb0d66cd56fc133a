/*
 * Gives each kind of market item its effect. Ball material and colours go through the market to
 * the display ball, whereas an ability goes to the scene's AbilitySaver. MarketItem::Click calls
 * Apply only once the item is bought, so nothing here checks the purchase or price.
 */
#include "economy/MarketItems.h"

#include "economy/AbilitySaver.h"
#include "economy/Market.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/Material.h"
#include "platform/render/RenderCodecs.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiCodecs.h"
#include "save/SaveSystem.h"

namespace rk {

namespace {
// The colour a colour item sells: its own image's.
Rgba OwnColor(const Component& item) {
    const ui::Image* image = item.GetComponent<ui::Image>();
    // Without an image the item sells opaque white.
    return image ? image->color : Rgba{1, 1, 1, 1};
}
} // namespace

// The template's body lives in this source file, so the Describe functions that use it must be
// here too, below it.
template <class T>
void MarketItem::DescribeItem(TypeBuilder<T>& t) {
    t.Field("isBought", &T::isBought).Field("price", &T::price).Field("lockedImgage", &T::lockedImgage).Method("Click", &T::Click);
}

void MarketBallMaterial::Describe(TypeBuilder<MarketBallMaterial>& t) {
    DescribeItem(t);
    t.Field("material", &MarketBallMaterial::material);
}

void MarketBallMaterial::Apply(Market& market) {
    if (const Material* m = material.Get()) market.SetBallMaterial(*m);
}

// The base class reads this key as an integer and expects 1, so the boolean must be stored in that
// form.
void MarketBallMaterial::SaveBought() const { SaveSystem::Of(*this).SaveBool(Key(), true); }

void MarketParticlesColor::Describe(TypeBuilder<MarketParticlesColor>& t) { DescribeItem(t); }

void MarketParticlesColor::Apply(Market& market) { market.SetParticlesColor(OwnColor(*this)); }

void MarketTrailColor::Describe(TypeBuilder<MarketTrailColor>& t) { DescribeItem(t); }

void MarketTrailColor::Apply(Market& market) { market.SetTrail(OwnColor(*this)); }

void MarketAbility::Describe(TypeBuilder<MarketAbility>& t) {
    DescribeItem(t);
    t.Field("id", &MarketAbility::id);
}

void MarketAbility::Apply(Market& market) {
    // In a scene without an AbilitySaver the click stores nothing.
    if (AbilitySaver* saver = market.GetScene().Find<AbilitySaver>()) saver->Save(id);
}

} // namespace rk
