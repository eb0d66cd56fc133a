/*
 * Mixes playing clips into stereo blocks through emitter channels and a tree of volume groups.
 * Play puts a clip in a voice slot tied to a channel; Render cuts the request into blocks,
 * recomputes the group gains for each, and adds each active voice scaled by its own, its channel's
 * and its group's gain. Advance moves the same positions without sound. Voices refer to channels,
 * and channels to groups, by index, so closing a channel must stop its voices and replacing the
 * groups must reroute the channels. Generation counters turn handles to ended voices and closed
 * channels into harmless misses.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"
#include "platform/core/Log.h"
#include "platform/data/ContentError.h"
#include "platform/data/FieldCodecs.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>

namespace rk {

namespace {
// One group of a layout file, held as plain data until the whole file has been accepted. `parent`
// is an index into the same flat list, -1 for the top group.
struct LayoutGroup {
    std::string name, parameter;
    float volume = 0;
    int parent = -1;
};

// Appends the group and then its children, depth first, so a parent's index is smaller than its
// children's, as UpdateGroupGains needs. The two sets span the whole tree and catch duplicates
// between distant branches. Errors throw out of the entire recursion.
void ReadLayoutGroup(const Json& value, int parent, const std::string& path, const std::string& file, std::vector<LayoutGroup>& out,
                     std::set<std::string>& names, std::set<std::string>& parameters) {
    // Names the place in messages until the group's own name is known; after that `here` does, as
    // in "/Master/Music".
    const std::string nameless = path.empty() ? "the top group" : path + ": a child group";
    if (!value.is_object()) throw ContentError(file + ": " + nameless + ": expected a group object with a \"name\", got " + value.dump());
    if (!value.contains("name") || !value["name"].is_string() || value["name"].get_ref<const std::string&>().empty())
        throw ContentError(file + ": " + nameless + ": expected a \"name\" text, got " + value.value("name", Json()).dump());
    LayoutGroup group;
    group.name = value["name"].get<std::string>();
    group.parent = parent;
    const std::string here = path + "/" + group.name;
    auto fail = [&](const std::string& what) { throw ContentError(file + ": " + here + what); };
    // Unknown fields are refused, so a misspelt "volume" is reported instead of leaving the group
    // at 0 dB.
    for (const auto& [key, member] : value.items()) {
        (void)member;
        if (key != "name" && key != "volumeParameter" && key != "volume" && key != "children")
            fail(": unknown field \"" + key + "\" (a group has name, volumeParameter, volume, children)");
    }
    if (!names.insert(group.name).second) fail(": a group of this name exists already");
    if (value.contains("volumeParameter")) {
        const Json& p = value["volumeParameter"];
        if (!p.is_string()) fail(".volumeParameter: expected a text, got " + p.dump());
        group.parameter = p.get<std::string>();
        // An empty parameter means the volume is not exposed, so several groups may have one.
        if (!group.parameter.empty() && !parameters.insert(group.parameter).second)
            fail(".volumeParameter: \"" + group.parameter + "\" is exposed by another group already");
    }
    if (value.contains("volume")) {
        const Json& v = value["volume"];
        if (!v.is_number()) fail(".volume: expected a number of decibels, got " + v.dump());
        group.volume = v.get<float>();
    }
    // Children receive this index, not a reference to the entry, because the list may reallocate
    // as they are appended.
    const int index = static_cast<int>(out.size());
    out.push_back(group);
    if (value.contains("children")) {
        const Json& children = value["children"];
        if (!children.is_array()) fail(".children: expected a list of groups, got " + children.dump());
        for (const Json& child : children) ReadLayoutGroup(child, index, here, file, out, names, parameters);
    }
}
} // namespace

// At least one voice exists, and the pool is not resized later, so voice indices in handles stay
// valid. The stream buffer holds one block of stereo.
Mixer::Mixer(int voiceCount) : voices_(static_cast<size_t>(std::max(1, voiceCount))), streamed_(2 * kBlockFrames) {
    groups_.push_back(std::make_unique<MixerGroup>(*this, 0, -1, "Master", "MasterVolume", 0.0f));
    groupGains_.assign(1, 1.0f);
}

Mixer::~Mixer() = default;

// The asserts are the only checks of these preconditions and vanish in builds with NDEBUG. Groups
// are held by pointer, so the returned reference survives further additions, but not LoadLayout.
MixerGroup& Mixer::AddGroup(std::string name, MixerGroup& parent, std::string volumeParameter, float volumeDecibels) {
    assert(&parent.GetMixer() == this && "the parent group belongs to another mixer");
    assert(!FindGroup(name) && "a mixer group of this name exists already");
    assert((volumeParameter.empty() || !GetFloat(volumeParameter)) && "this mixer parameter is exposed already");
    // Appending gives the new group a higher index than its parent.
    const int index = static_cast<int>(groups_.size());
    groups_.push_back(
        std::make_unique<MixerGroup>(*this, index, parent.Index(), std::move(name), std::move(volumeParameter), volumeDecibels));
    // Keeps the gains as long as the group list; the 1 is a placeholder until the next
    // UpdateGroupGains.
    groupGains_.push_back(1.0f);
    return *groups_.back();
}

MixerGroup* Mixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->Name() == name) return g.get();
    return nullptr;
}

// Meant for a mixer that lacks these groups: a second call would trip AddGroup's uniqueness
// asserts.
void Mixer::AddDefaultGroups() {
    MixerGroup& master = Master();
    AddGroup("Music", master, "MusicVolume");
    AddGroup("Effects", master, "EffectsVolume");
    AddGroup("Interface", master, "InterfaceVolume");
}

void Mixer::LoadLayout(const Json& layout, const std::string& file) {
    std::vector<LayoutGroup> read;
    std::set<std::string> names, parameters;
    // Everything that can be wrong in the file throws here, while the mixer is still untouched.
    ReadLayoutGroup(layout, -1, "", file, read, names, parameters);
    std::vector<std::unique_ptr<MixerGroup>> groups;
    for (size_t i = 0; i < read.size(); ++i)
        groups.push_back(
            std::make_unique<MixerGroup>(*this, static_cast<int>(i), read[i].parent, read[i].name, read[i].parameter, read[i].volume));
    groups_ = std::move(groups);
    groupGains_.assign(groups_.size(), 1.0f);
    // Old indices could point past the new list or at an unrelated group, so all channels go back
    // to the top group and must be routed again. Voices keep playing.
    for (Channel& c : channels_) c.group = 0;
}

bool Mixer::SetFloat(std::string_view parameter, float value) {
    // Groups without an exposed volume have an empty parameter; without this test an empty name
    // would match the first of them.
    if (parameter.empty()) return false;
    for (auto& g : groups_)
        if (g->VolumeParameter() == parameter) {
            g->SetVolumeDecibels(value);
            return true;
        }
    return false;
}

std::optional<float> Mixer::GetFloat(std::string_view parameter) const {
    if (parameter.empty()) return std::nullopt;
    for (const auto& g : groups_)
        if (g->VolumeParameter() == parameter) return g->VolumeDecibels();
    return std::nullopt;
}

// Takes the most recently freed slot if there is one. The slot keeps the generation CloseChannel
// raised, so handles of its previous owner do not match.
ChannelHandle Mixer::OpenChannel() {
    std::uint32_t index;
    if (!freeChannels_.empty()) {
        index = freeChannels_.back();
        freeChannels_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(channels_.size());
        // Growing may move the channels in memory, so a Channel pointer must not be kept across
        // this call.
        channels_.emplace_back();
    }
    Channel& c = channels_[index];
    c.open = true;
    c.group = 0;
    c.left = c.right = 1;
    return {index, c.generation};
}

Mixer::Channel* Mixer::Find(ChannelHandle channel) {
    // An empty handle's index is the largest 32-bit value, so it fails here too.
    if (channel.index >= channels_.size()) return nullptr;
    Channel& c = channels_[channel.index];
    return c.open && c.generation == channel.generation ? &c : nullptr;
}

void Mixer::CloseChannel(ChannelHandle channel) {
    Channel* c = Find(channel);
    if (!c) return;
    // Must come before the slot is marked closed, since StopChannel looks the handle up again and
    // would find nothing.
    StopChannel(channel);
    c->open = false;
    // A second close with the same handle now fails in Find, so the slot cannot enter the free
    // list twice.
    ++c->generation;
    freeChannels_.push_back(channel.index);
}

void Mixer::SetChannelOutput(ChannelHandle channel, const MixerGroup* group) {
    // Only the index is stored, and another mixer's index would mean nothing here, so such a group
    // counts as master.
    if (Channel* c = Find(channel)) c->group = group && &group->GetMixer() == this ? group->Index() : 0;
}

// Sets the target only; voices already sounding glide to it during the next rendered block.
void Mixer::SetChannelGains(ChannelHandle channel, float left, float right) {
    if (Channel* c = Find(channel)) {
        c->left = left;
        c->right = right;
    }
}

void Mixer::StopChannel(ChannelHandle channel) {
    if (!Find(channel)) return;
    // A voice remembers the channel's index without its generation. That is enough because
    // CloseChannel ends the voices before the slot can be reused.
    for (Voice& v : voices_)
        if (v.active && v.channel == channel.index) End(v);
}

VoiceHandle Mixer::Play(ChannelHandle channel, const AudioClip& clip, float gain, bool loop) {
    // An empty clip must not start: looped, it would keep MixVoice from ever filling a block and
    // make Advance divide by zero.
    if (!Find(channel) || clip.Frames() == 0) return {};
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.active) {
            slot = &v;
            break;
        }
    if (!slot) {
        // Serials grow with each start, so the lowest is the oldest. With a loop at 7 and
        // one-shots at 9 and 12, the one at 9 is cut.
        for (Voice& v : voices_)
            if (!v.loop && (!slot || v.serial < slot->serial)) slot = &v;
        if (!slot) {
            // Logged once per mixer, as a full pool could otherwise repeat it on every call.
            if (!warnedFull_) Log::Warning("Mixer: every voice plays a looping sound; a sound was not started");
            warnedFull_ = true;
            return {};
        }
        // Ending the old sound first makes its handle stale and drops its stream, which MixVoice
        // would otherwise go on reading for the new clip.
        End(*slot);
    }
    slot->active = true;
    slot->loop = loop;
    slot->fresh = true;
    slot->clipChannels = clip.Channels();
    slot->channel = channel.index;
    slot->serial = nextSerial_++;
    slot->position = 0;
    slot->frames = clip.Frames();
    slot->gain = gain;
    // Shared ownership keeps the samples alive while the voice plays, even if the clip object goes
    // away.
    slot->data = clip.SharedData();
    return {static_cast<std::uint32_t>(slot - voices_.data()), slot->generation};
}

Mixer::Voice* Mixer::Find(VoiceHandle voice) {
    if (voice.index >= voices_.size()) return nullptr;
    Voice& v = voices_[voice.index];
    return v.active && v.generation == voice.generation ? &v : nullptr;
}

// Casting const away is sound here because the lookup changes nothing and the result is const
// again.
const Mixer::Voice* Mixer::Find(VoiceHandle voice) const { return const_cast<Mixer*>(this)->Find(voice); }

void Mixer::End(Voice& voice) {
    voice.active = false;
    // Handles given out for this sound stop matching at once, before the slot is reused.
    ++voice.generation;
    // A streamed piece's blocks and score go with the voice that played them.
    voice.stream.reset();
    voice.data.reset();
}

void Mixer::Stop(VoiceHandle voice) {
    if (Voice* v = Find(voice)) End(*v);
}

bool Mixer::IsPlaying(VoiceHandle voice) const { return Find(voice) != nullptr; }

void Mixer::SetLoop(VoiceHandle voice, bool loop) {
    // Switching looping off lets the current pass finish; the voice then ends at the clip's end.
    if (Voice* v = Find(voice)) v->loop = loop;
}

double Mixer::PositionSeconds(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    // Counts within the current pass, so a looping sound starts again from 0.
    return v ? static_cast<double>(v->position) / kAudioSampleRate : 0.0;
}

size_t Mixer::PlayingCount() const {
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::UpdateGroupGains() {
    // Parents come before their children, so one pass multiplies each chain down from master.
    for (size_t i = 0; i < groups_.size(); ++i) {
        const MixerGroup& g = *groups_[i];
        const float own = DecibelsToGain(g.VolumeDecibels());
        const MixerGroup* parent = g.Parent();
        // The parent's entry was already written in this pass. Own gains of 0.5 on both master and
        // child give the child 0.5 * 0.5 = 0.25.
        groupGains_[i] = parent ? own * groupGains_[static_cast<size_t>(parent->Index())] : own;
    }
}

namespace {

/// Adds `take` frames of `s` (mono or interleaved stereo) to `o` with gains gliding by a step
/// per frame; `scale` maps the sample type to ±1.
template <class T>
void AddFrames(const T* s, int channels, float scale, float* o, size_t take, float& gl, float& gr, float stepLeft, float stepRight) {
    // The gains are references and step after each frame, so a voice that wraps inside a block
    // continues its glide in the next call. Mono feeds both sides; stereo scales each side by its
    // own gain.
    if (channels == 1) {
        for (size_t i = 0; i < take; ++i) {
            const float v = static_cast<float>(s[i]) * scale;
            o[2 * i] += v * gl;
            o[2 * i + 1] += v * gr;
            gl += stepLeft;
            gr += stepRight;
        }
    } else {
        for (size_t i = 0; i < take; ++i) {
            o[2 * i] += static_cast<float>(s[2 * i]) * scale * gl;
            o[2 * i + 1] += static_cast<float>(s[2 * i + 1]) * scale * gr;
            gl += stepLeft;
            gr += stepRight;
        }
    }
}

} // namespace

void Mixer::MixVoice(Voice& v, float* out, size_t frames, float targetLeft, float targetRight) {
    AudioClip::Data& data = *v.data;
    // Opened at the first mix, so a streamed clip that is only advanced never opens one.
    if (data.Streamed() && !v.stream) v.stream = data.OpenStream();
    const float* floats = v.stream ? nullptr : data.Float();
    if (!floats && !v.stream) return;
    if (v.stream && v.stream->Position() != v.position) v.stream->Seek(v.position); // moved on without mixing (Advance)
    // The slot still holds the last gains of whatever played before; a new sound takes its targets
    // directly instead of gliding from those.
    if (v.fresh) {
        v.curLeft = targetLeft;
        v.curRight = targetRight;
        v.fresh = false;
    }
    // Spread over the block: going from 0 to 1 in 256 frames adds about 0.0039 per frame. `frames`
    // must not be zero, which Render's loop ensures.
    const float stepLeft = (targetLeft - v.curLeft) / static_cast<float>(frames);
    const float stepRight = (targetRight - v.curRight) / static_cast<float>(frames);
    float gl = v.curLeft, gr = v.curRight;
    const size_t stride = static_cast<size_t>(v.clipChannels);
    size_t done = 0;
    while (done < frames) {
        // Stops at the clip's end or the block's, whichever is nearer. A looping clip of 100
        // frames fills a block of 256 as 100, 100 and 56. An active voice enters with its position
        // below its length, so the subtraction cannot wrap around.
        const size_t take = std::min(frames - done, v.frames - v.position);
        float* o = out + 2 * done;
        const float* s = streamed_.data();
        if (v.stream) v.stream->Read(streamed_.data(), take); // take <= kBlockFrames, what streamed_ holds
        else s = floats + stride * v.position;
        AddFrames(s, v.clipChannels, 1.0f, o, take, gl, gr, stepLeft, stepRight);
        done += take;
        v.position += take;
        if (v.position >= v.frames) {
            // Leaves the position at the end, which tells RenderBlock to end the voice; the rest
            // of the block gets nothing from it.
            if (!v.loop) break;
            v.position = 0;
            if (v.stream) v.stream->Seek(0);
        }
    }
    // Storing the exact targets discards the rounding error of the repeated steps.
    v.curLeft = targetLeft;
    v.curRight = targetRight;
}

void Mixer::RenderBlock(float* out, size_t frames) {
    UpdateGroupGains();
    for (Voice& v : voices_) {
        if (!v.active) continue;
        // An active voice's channel is open, because closing one ends its voices first.
        const Channel& c = channels_[v.channel];
        const float g = v.gain * groupGains_[static_cast<size_t>(c.group)];
        MixVoice(v, out, frames, c.left * g, c.right * g);
        if (!v.loop && v.position >= v.frames) End(v);
    }
}

void Mixer::Render(float* interleaved, size_t frames) {
    // Voices add to the buffer, so it has to start at zero.
    std::fill(interleaved, interleaved + 2 * frames, 0.0f);
    // 600 frames become blocks of 256, 256 and 88. Gains glide over each block's actual length, so
    // the last one glides in 88 frames.
    for (size_t done = 0; done < frames; done += kBlockFrames) RenderBlock(interleaved + 2 * done, std::min(kBlockFrames, frames - done));
    // Clamping waits until all voices are summed: 0.8 and 0.7 together give 1.5, which becomes 1.
    for (size_t i = 0; i < 2 * frames; ++i) interleaved[i] = std::clamp(interleaved[i], -1.0f, 1.0f);
}

void Mixer::Advance(size_t frames) {
    UpdateGroupGains();
    for (Voice& v : voices_) {
        if (!v.active) continue;
        // The stored gains grow stale while nothing is mixed, so the next rendered block starts at
        // the current ones.
        v.fresh = true;
        // For a clip of 1000 frames at 900, advancing by 300 gives 1200: a loop continues at 200,
        // a one-shot ends. Reaching exactly 1000 also ends a one-shot. A stream is left where it
        // was and catches up by seeking in MixVoice.
        const size_t to = v.position + frames;
        if (to < v.frames) v.position = to;
        else if (v.loop) v.position = to % v.frames;
        else End(v);
    }
}

} // namespace rk
