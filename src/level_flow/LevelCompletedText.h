#pragma once

#include "platform/core/Component.h"

namespace rk {

template <class T>
class TypeBuilder;

/// At creation, sets the interface text on its own object to the scene's name followed by
/// " complteted!" (nothing without a text there).
class LevelCompletedText : public Component {
public:
    void OnCreate() override;

    static void Describe(TypeBuilder<LevelCompletedText>& t);
};

} // namespace rk
