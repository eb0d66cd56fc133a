/*
 * Connects the audio types to content loading: it registers the components and turns prefixed
 * strings in content into clip and mixer group references. Both readers take null as no reference,
 * check the type and prefix, cut the prefix off and look the name up in the AudioContent shared by
 * the library being read, so the result belongs to that library's own sounds.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioCodecs.h"
#include "platform/audio/AudioContent.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Mixer.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodecs.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Component<AudioSource>();
    registry.Component<AudioListener>();
}

void FieldCodec<Ref<AudioClip>>::Read(const Json& value, Ref<AudioClip>& out, ReadContext& context) {
    if (value.is_null()) {
        out.Reset();
        return;
    }
    constexpr std::string_view kPrefix = "clip:";
    // The type is tested first because get_ref on a value that is not a string throws the JSON
    // library's own error instead of giving this message.
    if (!value.is_string() || !value.get_ref<const std::string&>().starts_with(kPrefix))
        context.Fail("a clip reference such as \"clip:Coin\"", value);
    // From "clip:Coin" this leaves "Coin", a view into the JSON string.
    const std::string_view name = std::string_view(value.get_ref<const std::string&>()).substr(kPrefix.size());
    std::string error;
    AudioClip* clip = context.Library().Shared<AudioContent>().Clips().Get(name, context.Library(), error);
    if (!clip) context.FailWith(error);
    out = Ref<AudioClip>(clip);
}

void FieldCodec<Ref<MixerGroup>>::Read(const Json& value, Ref<MixerGroup>& out, ReadContext& context) {
    if (value.is_null()) {
        out.Reset();
        return;
    }
    constexpr std::string_view kPrefix = "mixer:";
    if (!value.is_string() || !value.get_ref<const std::string&>().starts_with(kPrefix))
        context.Fail("a mixer group reference such as \"mixer:Music\"", value);
    const std::string_view name = std::string_view(value.get_ref<const std::string&>()).substr(kPrefix.size());
    Mixer& mixer = context.Library().Shared<AudioContent>().GetMixer();
    MixerGroup* group = mixer.FindGroup(name);
    if (!group) {
        std::string known;
        // The comma goes in from the second name on, giving for example "Master, Music".
        for (size_t i = 0; i < mixer.GroupCount(); ++i) known += (known.empty() ? "" : ", ") + mixer.Group(i).Name();
        context.FailWith("no mixer group \"" + std::string(name) + "\" (the mixer has " + known + ")");
    }
    out = Ref<MixerGroup>(group);
}

} // namespace rk
