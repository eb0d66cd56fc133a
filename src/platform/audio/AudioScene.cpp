/*
 * Keeps an unordered list of the enabled sources, each storing its own index in it, so a source
 * can leave without a search.
 */
#include "platform/audio/AudioScene.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace rk {

AudioScene::AudioScene(Scene& scene, Mixer& mixer) : scene_(scene), mixer_(mixer) { sources_.reserve(64); }

void AudioScene::UpdateSpatial() {
    const AudioListener* listener = scene_.Find<AudioListener>();
    for (AudioSource* s : sources_)
        if (s->SpatialBlend() > 0) s->UpdateSpatial(listener);
}

void AudioScene::Add(AudioSource& source) {
    if (source.listed_) return;
    source.listed_ = true;
    source.listIndex_ = sources_.size();
    sources_.push_back(&source);
}

void AudioScene::Remove(AudioSource& source) {
    if (!source.listed_) return;
    const size_t i = source.listIndex_;
    // The last source fills the gap: removing A from A, B, C leaves C, B, with C's index now 0.
    // Removing the last one just drops it.
    sources_[i] = sources_.back();
    sources_[i]->listIndex_ = i;
    sources_.pop_back();
    source.listed_ = false;
}

} // namespace rk
