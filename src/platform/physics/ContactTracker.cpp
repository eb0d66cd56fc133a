#include "ContactTracker.h"

#include "BulletConvert.h"
#include "BulletWorld.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactInfo.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace rk {

namespace {

// The objects whose components hear about a collider: its own, and its Body's when the
// collider sits on a child of the Body's object.
template <class F>
void ForEachReceiver(Collider& collider, Body* body, Hook hook, F&& call) {
    SceneObject* objects[2] = {&collider.Owner(), body && &body->Owner() != &collider.Owner() ? &body->Owner() : nullptr};
    for (SceneObject* object : objects) {
        if (!object) continue;
        // Index loop: a handler may add components.
        for (size_t i = 0; i < object->ComponentCount(); ++i) {
            Component& c = object->ComponentAt(i);
            if (HasHook(c.Type().hooks, hook) && c.IsActiveAndEnabled()) call(c);
        }
    }
}

} // namespace

bool ContactTracker::TouchingPair(const btPersistentManifold& manifold, const BulletDynamics& dynamics, Found& pair) const {
    if (manifold.getNumContacts() == 0 || dynamics.IsPredictive(&manifold)) return false;
    const auto* r0 = static_cast<const WorldObject*>(manifold.getBody0()->getUserPointer());
    const auto* r1 = static_cast<const WorldObject*>(manifold.getBody1()->getUserPointer());
    if (!r0 || !r1) return false;
    const btManifoldPoint& point = manifold.getContactPoint(0);
    Collider* c0 = r0->ColliderAt(point.m_index0);
    Collider* c1 = r1->ColliderAt(point.m_index1);
    if (!c0 || !c1 || c0 == c1) return false;
    // A single collider's id is in its record: no look at the collider itself.
    const std::uint32_t id0 = r0->collider ? r0->colliderId : world_.IdOf(*c0);
    const std::uint32_t id1 = r1->collider ? r1->colliderId : world_.IdOf(*c1);
    if (id0 == 0 || id1 == 0) return false;
    const bool firstIsA = id0 < id1;
    pair = {static_cast<std::uint64_t>(std::min(id0, id1)) << 32 | std::max(id0, id1),
            firstIsA ? c0 : c1,
            firstIsA ? c1 : c0,
            &manifold,
            r0->IsTrigger() || r1->IsTrigger(),
            firstIsA};
    return true;
}

bool ContactTracker::OnlyTouchedAsBefore(const TouchDispatcher& dispatcher, const BulletDynamics& dynamics) const {
    // The manifold list as the last step's look left it: every manifold in its place, and
    // those the step did not test as that step left them.
    if (dispatcher.overflow || dispatcher.changes != lastChanges_ || live_.size() != lastDistinct_) return false;
    if (static_cast<size_t>(dispatcher.getNumManifolds()) != lastSeen_.size()) return false;
    for (const btPersistentManifold* manifold : dispatcher.touched) {
        const auto at = static_cast<size_t>(manifold->m_index1a);
        if (at >= lastSeen_.size() || lastSeen_[at].manifold != manifold) return false;
        const std::int64_t last = lastSeen_[at].found;
        Found now;
        const bool touching = TouchingPair(*manifold, dynamics, now);
        if (touching != (last >= 0)) return false;
        if (touching && lastFound_[static_cast<size_t>(last)].key != now.key) return false;
    }
    return true;
}

void ContactTracker::Update(TouchDispatcher& dispatcher, const BulletDynamics& dynamics) {
    dynamics.NotePredictive(dispatcher);
    // The tested manifolds give the touching pairs they gave in the last step, and no other
    // manifold changed: the same pairs as in the last step, and nothing to write.
    const bool same = OnlyTouchedAsBefore(dispatcher, dynamics);
    lastChanges_ = dispatcher.changes;
    if (same) return;
    found_.clear();
    seen_.clear();
    // The manifolds this step touched, when few: any other one in the same place as in the
    // last step is that step's, as it left it, without a look at its objects.
    std::vector<const btPersistentManifold*>& touched = dispatcher.touched;
    const bool knowTouched = !dispatcher.overflow;
    if (knowTouched) std::sort(touched.begin(), touched.end());
    const auto leftAsItWas = [&](size_t at, const btPersistentManifold* manifold) {
        if (at >= lastSeen_.size() || lastSeen_[at].manifold != manifold) return false;
        if (knowTouched) return !std::binary_search(touched.begin(), touched.end(), manifold);
        const Seen& last = lastSeen_[at];
        return last.body0 == manifold->getBody0() && last.body1 == manifold->getBody1() &&
            PairLeftAsItWas(*manifold->getBody0(), *manifold->getBody1());
    };
    // While the manifolds give what they gave in the last step, in the same places, found_ and
    // seen_ stay unwritten: their first entries would be the last step's. `sameFound` of the
    // last step's pairs came from those manifolds.
    bool copied = false;
    size_t sameFound = 0;
    const auto copyLast = [&](size_t manifolds) {
        seen_.assign(lastSeen_.begin(), lastSeen_.begin() + static_cast<std::ptrdiff_t>(manifolds));
        found_.assign(lastFound_.begin(), lastFound_.begin() + static_cast<std::ptrdiff_t>(sameFound));
        copied = true;
    };
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const auto at = static_cast<size_t>(i);
        if (leftAsItWas(at, manifold)) {
            const Seen& last = lastSeen_[at];
            if (!copied) {
                if (last.found >= 0) ++sameFound;
                continue;
            }
            std::int64_t index = -1;
            if (last.found >= 0) {
                index = static_cast<std::int64_t>(found_.size());
                found_.push_back(lastFound_[static_cast<size_t>(last.found)]);
            }
            seen_.push_back({manifold, last.body0, last.body1, index});
            continue;
        }
        if (!copied) copyLast(at);
        seen_.push_back({manifold, manifold->getBody0(), manifold->getBody1(), -1});
        Found pair;
        if (!TouchingPair(*manifold, dynamics, pair)) continue;
        seen_.back().found = static_cast<std::int64_t>(found_.size());
        found_.push_back(pair);
    }
    if (!copied) {
        // Every manifold as in the last step: the same pairs, unless manifolds went away.
        if (static_cast<size_t>(count) == lastSeen_.size() && live_.size() == lastDistinct_) return;
        copyLast(static_cast<size_t>(count));
    }
    lastSeen_.swap(seen_);
    // The same pairs in the same order as last step, and the live set as that step left it:
    // nothing began or ended.
    const bool unchanged = live_.size() == lastDistinct_ && found_.size() == lastFound_.size() &&
        std::equal(found_.begin(), found_.end(), lastFound_.begin(), [](const Found& x, const Found& y) { return x.key == y.key; });
    if (unchanged) {
        lastFound_.swap(found_);
        return;
    }
    // Kept unsorted, in the manifolds' order, for the next step's look-ups.
    lastFound_ = found_;
    std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
    found_.erase(std::unique(found_.begin(), found_.end(), [](const Found& x, const Found& y) { return x.key == y.key; }), found_.end());
    lastDistinct_ = found_.size();

    merged_.clear();
    notices_.clear();
    size_t i = 0, j = 0;
    while (i < live_.size() || j < found_.size()) {
        if (j == found_.size() || (i < live_.size() && live_[i].key < found_[j].key)) {
            Pair ended = live_[i++];
            ended.relativeVelocity = world_.VelocityOf(*ended.a, false) - world_.VelocityOf(*ended.b, false);
            ended.point = ended.normal = {0, 0, 0};
            if (ended.announced) notices_.push_back({ended, false});
        } else if (i == live_.size() || found_[j].key < live_[i].key) {
            const Found& f = found_[j++];
            Pair began;
            began.key = f.key;
            began.a = f.a;
            began.b = f.b;
            began.trigger = f.trigger;
            began.relativeVelocity = world_.VelocityOf(*began.a, true) - world_.VelocityOf(*began.b, true);
            const btManifoldPoint& point = f.manifold->getContactPoint(0);
            began.point = (ToVec3(point.getPositionWorldOnA()) + ToVec3(point.getPositionWorldOnB())) * 0.5f;
            // Bullet's normal on B points from B toward A (body 0).
            const Vec3 normal = ToVec3(point.m_normalWorldOnB);
            began.normal = f.aIsBody0 ? normal : -normal;
            merged_.push_back(began);
            notices_.push_back({began, true});
        } else {
            merged_.push_back(live_[i++]);
            ++j;
        }
    }
    live_.swap(merged_);

    // Leaves and ends first, then enters and begins. Index loops: handlers never add notices
    // here, but they may take pairs out of the live set (a collider disabled by a handler).
    for (size_t n = 0; n < notices_.size(); ++n)
        if (!notices_[n].begin) Raise(notices_[n].pair, false);
    for (size_t n = 0; n < notices_.size(); ++n) {
        if (!notices_[n].begin) continue;
        const Pair pair = notices_[n].pair;
        Pair* live = FindLive(pair.key);
        if (!live || live->announced) continue; // one side left the world meanwhile
        live->announced = true;
        Raise(pair, true);
    }
}

void ContactTracker::TakePairsOf(std::uint32_t colliderId, std::vector<Pair>& ended) {
    auto involves = [colliderId](const Pair& p) {
        return static_cast<std::uint32_t>(p.key >> 32) == colliderId || static_cast<std::uint32_t>(p.key) == colliderId;
    };
    for (Pair& p : live_) {
        if (!involves(p) || !p.announced) continue;
        Pair copy = p;
        copy.relativeVelocity = world_.VelocityOf(*p.a, false) - world_.VelocityOf(*p.b, false);
        copy.point = copy.normal = {0, 0, 0};
        ended.push_back(copy);
    }
    live_.erase(std::remove_if(live_.begin(), live_.end(), involves), live_.end());
}

void ContactTracker::RaiseEnds(const std::vector<Pair>& ended) {
    for (const Pair& p : ended) Raise(p, false);
}

ContactTracker::Pair* ContactTracker::FindLive(std::uint64_t key) {
    auto it = std::lower_bound(live_.begin(), live_.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != live_.end() && it->key == key ? &*it : nullptr;
}

void ContactTracker::Raise(const Pair& pair, bool begin) {
    if (!world_.NoticesEnabled()) return;
    Collider& a = *pair.a;
    Collider& b = *pair.b;
    Body* bodyA = world_.BodyOf(a);
    Body* bodyB = world_.BodyOf(b);
    if (pair.trigger) {
        const Hook hook = begin ? Hook::TriggerEnter : Hook::TriggerExit;
        auto tell = [begin](Collider& other) {
            return [begin, &other](Component& c) {
                if (begin) c.OnTriggerEnter(other);
                else c.OnTriggerExit(other);
            };
        };
        ForEachReceiver(a, bodyA, hook, tell(b));
        // Should a handler have taken the pair out (and so raised its end), the other side
        // hears nothing more of it rather than an enter after its leave.
        if (begin && !FindLive(pair.key)) return;
        ForEachReceiver(b, bodyB, hook, tell(a));
        return;
    }
    const Hook hook = begin ? Hook::Contact : Hook::ContactEnd;
    ContactInfo forA{pair.relativeVelocity, pair.point, pair.normal, &a, &b, &b.Owner(), bodyB};
    ContactInfo forB{-pair.relativeVelocity, pair.point, -pair.normal, &b, &a, &a.Owner(), bodyA};
    auto tell = [begin](const ContactInfo& info) {
        return [begin, &info](Component& c) {
            if (begin) c.OnContact(info);
            else c.OnContactEnd(info);
        };
    };
    ForEachReceiver(a, bodyA, hook, tell(forA));
    if (begin && !FindLive(pair.key)) return;
    ForEachReceiver(b, bodyB, hook, tell(forB));
}

} // namespace rk
