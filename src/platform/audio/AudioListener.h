#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// Where the player hears 3D sounds from: usually on the camera's object. Its position sets
/// the distance of each 3D sound and its right-hand direction the side it pans to. The first
/// active listener of the scene is used; with none, 3D sounds are heard as 2D ones.
class AudioListener : public Component {
public:
    static void Describe(TypeBuilder<AudioListener>& t) { (void)t; }
};

} // namespace rk
