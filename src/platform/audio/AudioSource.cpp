/*
 * Turns a component's settings into calls on one mixer channel, which carries the main clip and
 * the one-shots alike. The channel is taken in OnCreate, or by a later play if there was no audio
 * system then, and closed in OnDestroy. Volume, attenuation and pan are stored apart and meet in
 * ApplyGains, so changing one keeps the others. While there is no channel, the setters only store
 * their values.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioCodecs.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioScene.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"

#include <algorithm>
#include <cmath>

namespace rk {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnEnable", &AudioSource::playOnEnable_)
        .Field("output", &AudioSource::output_)
        .Field("spatialBlend", &AudioSource::spatialBlend_)
        .Field("minDistance", &AudioSource::minDistance_)
        .Field("maxDistance", &AudioSource::maxDistance_)
        .Field("rolloff", &AudioSource::rolloff_)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("SetVolume", &AudioSource::SetVolume)
        .Method("PlayOneShot", static_cast<void (AudioSource::*)(const Ref<AudioClip>&)>(&AudioSource::PlayOneShot));
}

// mixer_ is set together with channel_, so a non-null mixer_ means the channel is open. The stored
// output and gains are sent at once, because the setters could not reach the mixer before.
bool AudioSource::EnsureChannel() {
    if (mixer_) return true;
    if (!Owner().GetScene()) return false;
    scene_ = GetScene().GetSystem<AudioScene>();
    if (!scene_) return false;
    mixer_ = &scene_->GetMixer();
    channel_ = mixer_->OpenChannel();
    mixer_->SetChannelOutput(channel_, output_.Get());
    ApplyGains();
    return true;
}

void AudioSource::OnCreate() {
    // Describe exposes the fields themselves, so loaded values skip the setters; their ranges are
    // enforced here, before the first gains are sent.
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    spatialBlend_ = std::clamp(spatialBlend_, 0.0f, 1.0f);
    SetDistances(minDistance_, maxDistance_);
    EnsureChannel();
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    minDistance_ = std::max(minDistance, 0.01f);
    // Compares with the minimum just clamped: 0 and 0 become 0.01 and 0.01, which keeps
    // UpdateSpatial from dividing by a zero distance.
    maxDistance_ = std::max(maxDistance, minDistance_);
}

void AudioSource::OnEnable() {
    if (scene_) scene_->Add(*this);
    if (playOnEnable_) Play();
}

void AudioSource::OnDisable() {
    if (scene_) scene_->Remove(*this);
    if (mixer_) mixer_->StopChannel(channel_);
}

void AudioSource::OnDestroy() {
    if (mixer_) mixer_->CloseChannel(channel_);
    mixer_ = nullptr;
    scene_ = nullptr;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGains();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (mixer_) mixer_->SetLoop(main_, loop);
}

void AudioSource::SetOutput(Ref<MixerGroup> group) {
    output_ = std::move(group);
    if (mixer_) mixer_->SetChannelOutput(channel_, output_.Get());
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
    // AudioScene skips sources with a blend of 0, so the last placement would stay in the gains if
    // it were not cleared here.
    if (spatialBlend_ == 0) {
        attenuation_ = 1;
        pan_ = 0;
    }
    ApplyGains();
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || !EnsureChannel()) return;
    mixer_->Stop(main_);
    main_ = {};
    if (AudioClip* clip = clip_.Get()) main_ = mixer_->Play(channel_, *clip, 1.0f, loop_);
}

void AudioSource::Stop() {
    if (mixer_) mixer_->StopChannel(channel_);
    main_ = {};
}

bool AudioSource::IsPlaying() const { return mixer_ && mixer_->IsPlaying(main_); }

double AudioSource::PlaybackSeconds() const { return mixer_ ? mixer_->PositionSeconds(main_) : 0.0; }

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled() || !EnsureChannel()) return;
    // The handle is dropped, so a one-shot can only be stopped through its channel, together with
    // everything else on it.
    mixer_->Play(channel_, *clip, std::clamp(volumeScale, 0.0f, 1.0f), false);
}

void AudioSource::UpdateSpatial(const AudioListener* listener) {
    float attenuation = 1, pan = 0;
    if (listener && spatialBlend_ > 0) {
        const Vec3 offset = Owner().Position() - listener->Owner().Position();
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        const float d = std::clamp(distance, minDistance_, maxDistance_);
        // With distances 1 and 50, a sound 4 away gets 1 / 4 = 0.25 when logarithmic, and one 25.5
        // away gets 0.5 when linear. Equal distances would make the linear case divide by zero, so
        // it gives full volume instead.
        float placed = rolloff_ == AudioRolloff::Linear
            ? (maxDistance_ > minDistance_ ? 1.0f - (d - minDistance_) / (maxDistance_ - minDistance_) : 1.0f)
            : minDistance_ / d;
        // The blend moves the gain from 1 towards the placed one: 0.25 at a blend of 0.5 becomes
        // 0.625.
        attenuation = 1.0f + (placed - 1.0f) * spatialBlend_;
        if (distance > 1e-4f) {
            const Vec3 right = listener->Owner().Right();
            pan = (offset.x * right.x + offset.y * right.y + offset.z * right.z) / distance * spatialBlend_;
        }
    }
    attenuation_ = attenuation;
    pan_ = pan;
    ApplyGains();
}

void AudioSource::ApplyGains() {
    if (!mixer_) return;
    // Pan only lowers the far side: volume 0.8, attenuation 0.5 and pan 0.5 give g = 0.4, so 0.2
    // on the left and 0.4 on the right.
    const float g = volume_ * attenuation_;
    mixer_->SetChannelGains(channel_, g * std::min(1.0f, 1.0f - pan_), g * std::min(1.0f, 1.0f + pan_));
}

} // namespace rk
