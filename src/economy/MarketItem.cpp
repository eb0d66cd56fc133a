/*
 * Carries an item from locked to bought. Creation reads the stored purchase; a click then either
 * applies the item or hands the market a question and a callback that unlocks it. The subclasses
 * supply the key prefix, the wording and the effect, while the order of steps stays here.
 */
#include "economy/MarketItem.h"

#include "economy/Market.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

namespace rk {

namespace {

std::string Format(std::string_view pattern, std::string_view first, std::string_view second) {
    std::string out(pattern);
    auto put = [&out](std::string_view mark, std::string_view value) {
        // The search resumes behind the inserted value, so a value containing its own mark cannot
        // loop forever. "buy {0} for {1}" with "Red" and "100" gives "buy Red for 100".
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + value.size()))
            out.replace(at, mark.size(), value);
    };
    put("{0}", first);
    put("{1}", second);
    return out;
}

} // namespace

std::string MarketItem::Key() const { return SaveKeys::Join(KeyPrefix(), Owner().Name()); }

bool MarketItem::SavedAsBought() const { return SaveSystem::Of(*this).LoadInt(Key()) == 1; }

void MarketItem::SaveBought() const { SaveSystem::Of(*this).SaveInt(Key(), 1); }

void MarketItem::OnCreate() {
    // An authored true skips the store, so it cannot be undone by a missing entry.
    if (!isBought) isBought = SavedAsBought();
    if (Market* market = GetScene().Find<Market>()) market_ = Ref<Market>(market);
    if (ui::Button* button = GetComponent<ui::Button>()) click_ = button->SubscribeClick([this] { Click(); });
    if (isBought)
        if (ui::Image* lock = lockedImgage.Get()) lock->SetEnabled(false);
}

void MarketItem::Click() {
    // Another button of the same kind and name may have been bought since this one was made.
    if (!isBought && SavedAsBought()) {
        isBought = true;
        if (ui::Image* lock = lockedImgage.Get()) lock->SetEnabled(false);
    }
    Market* market = market_.Get();
    if (!market) return;
    if (isBought) {
        Apply(*market);
        return;
    }
    // The dialog may outlast this item, so the callback holds a Ref and checks it before
    // unlocking.
    market->CreatePayPanel(Format(Question(), Owner().Name(), std::to_string(price)), price, [self = Ref<MarketItem>(this)] {
        if (MarketItem* item = self.Get()) item->Unlock();
    });
}

void MarketItem::Unlock() {
    if (ui::Image* lock = lockedImgage.Get()) lock->SetEnabled(false);
    isBought = true;
    // Virtual, so a kind can choose how it writes the value, but SavedAsBought must read it back
    // as 1.
    SaveBought();
}

} // namespace rk
