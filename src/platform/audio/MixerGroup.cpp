/*
 * Keeps a group's parent as an index into the mixer's list and looks it up on demand, a negative
 * index marking the master group; volumes are clamped both at construction and on every later
 * change.
 */
#include "platform/audio/MixerGroup.h"

#include "platform/audio/AudioFormat.h"
#include "platform/audio/Mixer.h"

#include <algorithm>

namespace rk {

MixerGroup::MixerGroup(Mixer& mixer, int index, int parent, std::string name, std::string volumeParameter, float volumeDecibels)
    : mixer_(&mixer),
      index_(index),
      parent_(parent),
      name_(std::move(name)),
      volumeParameter_(std::move(volumeParameter)),
      volumeDecibels_(std::clamp(volumeDecibels, kSilentDecibels, kMaxDecibels)) {}

MixerGroup* MixerGroup::Parent() const { return parent_ < 0 ? nullptr : &mixer_->Group(static_cast<size_t>(parent_)); }

void MixerGroup::SetVolumeDecibels(float decibels) { volumeDecibels_ = std::clamp(decibels, kSilentDecibels, kMaxDecibels); }

} // namespace rk
