/*
 * Forwards each building call to the manager with the sequence's id, so the timeline itself lives
 * in the manager's record and copies of a handle build the same sequence. Calls return the handle
 * for chaining, and on a default handle they do nothing.
 */
#include "platform/tween/Sequence.h"

#include "TweenRecord.h"
#include "platform/tween/TweenManager.h"

#include <cassert>

namespace rk {
namespace {

// Ids are plain slot numbers, so an id from another manager could name an unrelated tween here.
// The void casts keep builds without asserts free of unused-parameter warnings.
void CheckSameManager(const Sequence& sequence, const Tween& tween) {
    (void)sequence;
    (void)tween;
    assert((!tween.Manager() || !sequence.Manager() || tween.Manager() == sequence.Manager()) &&
           "Sequence: a tween can only join a sequence of its own manager");
}

} // namespace

Sequence& Sequence::Append(const Tween& tween) {
    CheckSameManager(*this, tween);
    if (Manager()) Manager()->AddToSequence(Id(), tween.Id(), TweenManager::Place::Append, 0);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    CheckSameManager(*this, tween);
    if (Manager()) Manager()->AddToSequence(Id(), tween.Id(), TweenManager::Place::Join, 0);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    CheckSameManager(*this, tween);
    if (Manager()) Manager()->AddToSequence(Id(), tween.Id(), TweenManager::Place::Insert, seconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The flag means prepend here, while the flag of AddCallback means append.
    if (Manager()) Manager()->AddInterval(Id(), false, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (Manager()) Manager()->AddInterval(Id(), true, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (Manager()) Manager()->AddCallback(Id(), true, 0, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (Manager()) Manager()->AddCallback(Id(), false, seconds, std::move(callback));
    return *this;
}

float Sequence::Duration() const {
    // The length grows as entries are added, and reads 0 once the sequence has ended.
    const TweenRecord* r = Manager() ? Manager()->Resolve(Id()) : nullptr;
    return r ? static_cast<float>(r->duration) : 0;
}

} // namespace rk
