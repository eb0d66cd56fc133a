#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class ObjectTemplate;

/// Leaves a sound behind where its object is destroyed: a copy of a template whose object
/// carries an AudioSource, unrotated, unless the whole scene is being unloaded. The copy lives
/// on by itself.
class DestroyAudio : public Component {
public:
    const ObjectTemplate* audioSource = nullptr; ///< the sound object to leave behind

    void OnDestroy() override;

    static void Describe(TypeBuilder<DestroyAudio>& t);
};

} // namespace rk
