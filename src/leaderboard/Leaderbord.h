#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace rk {

template <class T>
class TypeBuilder;

class LeaderboardClient;
struct LeaderboardEntry;

/// The online leaderboard table: uploads submitted scores and fills its rows with the board's
/// best entries, best first, as "<rank>. <name>" and "<minutes>:<seconds>"; the current player's
/// rows take the `player` colour (under the colour-safe palette also the marks "> " and " <")
/// and their place is repeated in the `yourScore` line.
///
/// The service answers later, on the frame loop; an answer that comes after this component is
/// gone is dropped. A failed fetch leaves the table as it was. Without a configured service
/// (no base address) it logs once and does nothing.
class Leaderbord : public Component {
public:
    std::vector<Ref<ui::Text>> names; ///< authored: the name cell of each row, top first; its length is the number of rows
    std::vector<Ref<ui::Text>> scores; ///< authored: the time cell of each row (a missing one is skipped)
    Ref<SceneObject> yourScore; ///< authored: the line repeating the player's place; shown when the player is in the table
    Ref<ui::Text> yourScoreText; ///< authored: the text of that line
    Rgba player; ///< authored: colour of a name cell holding the current player's entry
    Rgba other; ///< authored: colour of every other filled name cell
    /// Authored, from the deployment settings: the board's public key (64 lowercase hex digits).
    std::string publicLeaderbordKey;

    /// GetLeaderbord("") — or, when a score was submitted before the board's first frame (a
    /// win screen reveals the board after the upload), with the submitter's name, so that this
    /// later fetch does not take the colour off the player's rows.
    void OnStart() override;

    /// Logs "Name<username> : <score>" and uploads −score under `username`; once the upload has
    /// finished, successfully or not, refreshes the table for `username`. Bound in scene data to
    /// ScoreManager.OnScoreSumbited.
    void SetLeaderbordEntry(std::string username, int score);
    /// Fetches the board and, when the entries arrive, fills the table, marking the rows whose
    /// name equals `currentPlayer` exactly.
    void GetLeaderbord(std::string currentPlayer);

    static void Describe(TypeBuilder<Leaderbord>& t);

private:
    /// The service client, or nullptr (logged once) when the board is off.
    LeaderboardClient* Client();
    void FillTable(const std::vector<LeaderboardEntry>& entries, const std::string& currentPlayer);

    bool reportedOff_ = false;
    std::string submitted_; ///< the name of the last SetLeaderbordEntry
};

} // namespace rk
