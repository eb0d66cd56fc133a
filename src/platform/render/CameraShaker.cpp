#include "platform/render/CameraShaker.h"

#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace rk {

namespace {

Ref<CameraShaker>& Shared() {
    static Ref<CameraShaker> instance;
    return instance;
}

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
    t = t * t * (3 - 2 * t);
    const float a = Lattice(i), b = Lattice(i + 1);
    return (a + (b - a) * t) * 2 - 1;
}

} // namespace

CameraShaker* CameraShaker::Instance() { return Shared().Get(); }

void CameraShaker::OnCreate() {
    shakes_.reserve(16);
    random_.Seed(GetScene().HasEngine() ? GetEngine().Config().seed * 7919u + 17u : 17u);
}

void CameraShaker::OnEnable() { Shared() = Ref<CameraShaker>(this); }

void CameraShaker::OnDisable() {
    if (Shared().Get() == this) Shared().Reset();
}

void CameraShaker::OnLateFrame() { Advance(GetTime().DeltaTime()); }

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    Shake s;
    s.magnitude = magnitude;
    s.roughness = roughness;
    s.fadeInTime = std::max(0.0f, fadeInTime);
    s.fadeOutTime = std::max(0.0f, fadeOutTime);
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
