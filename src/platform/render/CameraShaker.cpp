/*
 * Turns each started shake into fading noise and sums the running shakes into one position and one
 * rotation offset. ShakeOnce only queues an entry; OnLateFrame passes the frame's game time to
 * Advance, which moves, fades, drops and sums the entries. The noise depends on position alone, so
 * shakes differ only through their random seeds and settings.
 */
#include "platform/render/CameraShaker.h"

#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"

#include <algorithm>
#include <cmath>

namespace rk {

namespace {

// Hashes a whole number to a fixed value in 0..1. The same `i` gives the same value, so
// neighbouring noise cells meet.
float Lattice(int i) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

/// Smooth noise in -1..1 along one axis.
float Noise(float x) {
    const float f = std::floor(x);
    const int i = static_cast<int>(f);
    float t = x - f;
    // Eases the blend so its slope is zero at whole numbers and the noise has no kinks there: t =
    // 0.25 becomes 0.15625.
    t = t * t * (3 - 2 * t);
    const float a = Lattice(i), b = Lattice(i + 1);
    return (a + (b - a) * t) * 2 - 1;
}

} // namespace

CameraShaker* CameraShaker::Of(const Scene& scene) {
    // The usual case is one shaker on the camera, found at once; a scene with a disabled first
    // shaker looks further.
    CameraShaker* first = scene.Find<CameraShaker>();
    if (!first || first->Enabled()) return first;
    for (CameraShaker* shaker : scene.FindAll<CameraShaker>())
        if (shaker->Enabled()) return shaker;
    return nullptr;
}

void CameraShaker::OnCreate() {
    shakes_.reserve(16);
    random_.Seed(GetScene().HasServices() ? GetScene().GetServices().Seed() * 7919u + 17u : 17u);
}

void CameraShaker::OnLateFrame() { Advance(GetTime().DeltaTime()); }

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    Shake s;
    s.magnitude = magnitude;
    s.roughness = roughness;
    s.fadeInTime = std::max(0.0f, fadeInTime);
    s.fadeOutTime = std::max(0.0f, fadeOutTime);
    // Without a fade-in the shake starts at full strength, and Advance never divides by a zero
    // `fadeInTime`.
    s.fade = s.fadeInTime > 0 ? 0.0f : 1.0f;
    s.fadingIn = s.fadeInTime > 0;
    s.seed = {random_.Range(0.0f, 1000.0f), random_.Range(0.0f, 1000.0f), random_.Range(0.0f, 1000.0f)};
    shakes_.push_back(s);
}

void CameraShaker::Advance(float dt) {
    positionOffset_ = {0, 0, 0};
    rotationOffset_ = {0, 0, 0};
    for (size_t i = 0; i < shakes_.size();) {
        Shake& s = shakes_[i];
        // At dt = 0 tick and fade hold, so the offsets come out the same.
        if (dt > 0) {
            s.tick += dt * s.roughness;
            if (s.fadingIn) {
                s.fade += dt / s.fadeInTime;
                if (s.fade >= 1) {
                    s.fade = 1;
                    s.fadingIn = false;
                }
            } else {
                s.fade = s.fadeOutTime > 0 ? s.fade - dt / s.fadeOutTime : 0;
            }
        }
        if (!s.fadingIn && s.fade <= 0) {
            // The last shake fills the gap, as order does not matter to the sum; `i` stays, so the
            // moved shake is handled next.
            shakes_[i] = shakes_.back();
            shakes_.pop_back();
            continue;
        }
        const float amount = s.magnitude * s.fade;
        const Vec3 n(Noise(s.seed.x + s.tick), Noise(s.seed.y + s.tick), Noise(s.seed.z + s.tick));
        positionOffset_ += n * amount * positionInfluence;
        rotationOffset_ += n * amount * rotationInfluence;
        ++i;
    }
}

void CameraShaker::Describe(TypeBuilder<CameraShaker>& t) {
    t.Field("positionInfluence", &CameraShaker::positionInfluence).Field("rotationInfluence", &CameraShaker::rotationInfluence);
}

} // namespace rk
