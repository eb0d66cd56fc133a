#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace rk {

template <class T>
class TypeBuilder;

/// The level's goal: when the ball reaches it (scene data binds OnPlayerEnter to the ball-entry
/// event of its trigger relay) it tells its listeners and removes its own object, so it
/// completes a level once.
class Key : public Component {
public:
    /// Raised once, when the ball reaches the key.
    Event<> OnPlayerEntered;

    /// Raises OnPlayerEntered, then destroys the key's object at the end of the frame; later
    /// notices before then are ignored.
    void OnPlayerEnter();

    static void Describe(TypeBuilder<Key>& t);

private:
    bool reached_ = false;
};

} // namespace rk
