/*
 * Checks the audio source every frame and starts a random clip when it is silent.
 */
#include "settings_ui/Soundtrack.h"

#include "platform/audio/AudioCodecs.h"
#include "platform/core/Random.h"
#include "platform/data/TypeDescription.h"

namespace rk {

void Soundtrack::Describe(TypeBuilder<Soundtrack>& t) { t.Field("sounds", &Soundtrack::sounds); }

void Soundtrack::OnCreate() { source_ = Ref<AudioSource>(GetComponent<AudioSource>()); }

void Soundtrack::OnFrame() {
    if (!source_ || sounds.empty() || source_->IsPlaying()) return;
    // The list is not empty here, so the range has at least one index; a single track gives 0 each
    // time.
    const int pick = GetRandom().Range(0, static_cast<int>(sounds.size()));
    source_->SetClip(sounds[static_cast<size_t>(pick)]);
    source_->Play();
}

} // namespace rk
