#pragma once

#include "platform/core/Component.h"

#include <string>

namespace rk {

class SaveSystem;

template <class T>
class TypeBuilder;

/// The player-name input: shows the stored name in the input field of its own object at
/// creation, and stores a confirmed name (SetName, bound in scene data to the field's events).
class PlayerName : public Component {
public:
    /// The name every reader uses when none has been stored.
    static constexpr const char* kDefaultName = "Player";

    void OnCreate() override; // puts the stored name (or "Player") in the input field

    /// Logs "NAME <name>" and stores `name` under "PlayerName". An empty name is not stored
    /// (the service takes no empty name): the previous one, or "Player", stays in use.
    void SetName(std::string name);
    /// SetName with the field's current text, edited or not: bound to an OK button, so that
    /// a player who keeps the name shown has it stored too.
    void Confirm();

    /// The stored player name, or "Player" when none has been stored.
    static std::string StoredName(const SaveSystem& save);
    /// True once a name has been stored.
    static bool HasStoredName(const SaveSystem& save);

    static void Describe(TypeBuilder<PlayerName>& t);
};

} // namespace rk
