#pragma once

#include "platform/core/Ref.h"

#include <string>

namespace rk {

class Mixer;

/// A group of the mixer's tree: every sound routed to it, and to the groups below it, is
/// scaled by its volume (in decibels) and then by its parent's, up to the master group.
/// Its volume may be exposed under a parameter name that settings controls set.
class MixerGroup : public Object {
public:
    /// Made by its mixer (Mixer::AddGroup, Mixer::LoadLayout), which owns it.
    MixerGroup(Mixer& mixer, int index, int parent, std::string name, std::string volumeParameter, float volumeDecibels);

    /// The mixer this group belongs to (its exposed parameters are set through it).
    Mixer& GetMixer() const { return *mixer_; }
    const std::string& Name() const { return name_; }
    /// The exposed parameter that sets this group's volume ("" when not exposed).
    const std::string& VolumeParameter() const { return volumeParameter_; }
    /// The group above this one, nullptr for the master group.
    MixerGroup* Parent() const;
    /// Position in the mixer's list; a parent always comes before its children.
    int Index() const { return index_; }

    /// Volume in decibels, in [kSilentDecibels, kMaxDecibels]; kSilentDecibels is silence.
    float VolumeDecibels() const { return volumeDecibels_; }
    /// Sets the volume, clamped to [kSilentDecibels, kMaxDecibels]; heard from the next block rendered.
    void SetVolumeDecibels(float decibels);
    /// Loudest boost a group allows.
    static constexpr float kMaxDecibels = 20.0f;

private:
    Mixer* mixer_;
    int index_;
    int parent_;
    std::string name_;
    std::string volumeParameter_;
    float volumeDecibels_;
};

} // namespace rk
