#pragma once

#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"

#include <string>

namespace rk {

template <class T>
class TypeBuilder;

/// Submits the level's run time: turns the scene's Timer into a score (hundredths of a second)
/// and raises OnScoreSumbited with the player's name and that score. Scene data binds the
/// event to Leaderbord.SetLeaderbordEntry, which uploads it.
class ScoreManager : public Component {
public:
    std::string playerName; ///< the player's name; replaced at creation by the stored one ("Player" when none)
    /// Raised by SubmitScore with the player's name and the score; listeners are authored.
    WiredEvent<const std::string&, int> OnScoreSumbited;

    void OnCreate() override; // reads the player's name and logs "NAME <name>"

    /// Stops the scene's active Timer, takes its time and raises OnScoreSumbited. Without a
    /// Timer nothing is submitted. Called once per completed level.
    void SubmitScore();

    static void Describe(TypeBuilder<ScoreManager>& t);
};

} // namespace rk
