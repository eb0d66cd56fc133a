/*
 * Sends run times to the leaderboard service and shows the board it returns. SetLeaderbordEntry
 * uploads, its callback calls GetLeaderbord, and the callback of that fetch ends in FillTable. The
 * name to mark travels through the callbacks by value, while submitted_ keeps the last one for
 * OnStart. Both callbacks hold a Ref to the component and test it, since the answer can come after
 * the component is gone.
 */
#include "leaderboard/Leaderbord.h"

#include "leaderboard/RunTime.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/net/LeaderboardClient.h"
#include "platform/net/LeaderboardEntry.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

#include <algorithm>
#include <climits>

namespace rk {

void Leaderbord::Describe(TypeBuilder<Leaderbord>& t) {
    t.Field("names", &Leaderbord::names)
        .Field("scores", &Leaderbord::scores)
        .Field("yourScore", &Leaderbord::yourScore)
        .Field("yourScoreText", &Leaderbord::yourScoreText)
        .Field("player", &Leaderbord::player)
        .Field("other", &Leaderbord::other)
        .Field("publicLeaderbordKey", &Leaderbord::publicLeaderbordKey)
        .Method("SetLeaderbordEntry", &Leaderbord::SetLeaderbordEntry)
        .Method("GetLeaderbord", &Leaderbord::GetLeaderbord);
}

void Leaderbord::OnStart() { GetLeaderbord(submitted_); }

LeaderboardClient* Leaderbord::Client() {
    LeaderboardClient* client = GetServices().Leaderboard();
    // reportedOff_ limits the log line to the first request; later ones just get the null pointer,
    // on which both callers return.
    if (!client && !reportedOff_) {
        reportedOff_ = true;
        Log::Info("leaderboard: no leaderboard service is configured; the board on " + Owner().Path() + " stays as it is");
    }
    return client;
}

// Times go up negated, so that the shorter run has the greater score: 8345 becomes -8345, which is
// above the -9000 of a slower run.
void Leaderbord::SetLeaderbordEntry(std::string username, int score) {
    Log::Info("Name" + username + " : " + std::to_string(score));
    // Kept before the client check and the upload, so that an OnStart running later fetches with
    // this name and not with an empty one.
    submitted_ = username;
    LeaderboardClient* client = Client();
    if (!client) return;
    // INT_MIN has no negation; no run time comes near it.
    const int uploaded = score == INT_MIN ? INT_MAX : -score;
    Ref<Leaderbord> self(this);
    client->UploadEntry(publicLeaderbordKey, username, uploaded, [self, username](bool) {
        if (self) self->GetLeaderbord(username);
    });
}

void Leaderbord::GetLeaderbord(std::string currentPlayer) {
    LeaderboardClient* client = Client();
    if (!client) return;
    Ref<Leaderbord> self(this);
    client->FetchEntries(publicLeaderbordKey,
                         [self, currentPlayer = std::move(currentPlayer)](const std::vector<LeaderboardEntry>& entries) {
                             if (self) self->FillTable(entries, currentPlayer);
                         });
}

void Leaderbord::FillTable(const std::vector<LeaderboardEntry>& entries, const std::string& currentPlayer) {
    // Clears the old text first, because a shorter answer does not reach every row: with 10 name
    // cells and 3 entries, cells 4 to 10 end up blank.
    for (size_t row = 0; row < names.size(); ++row) {
        if (names[row]) names[row]->text.clear();
        if (row < scores.size() && scores[row]) scores[row]->text.clear();
    }
    // Entries past the last name cell are dropped; if the player's is among them, it does not
    // reach the yourScore line either.
    const size_t shown = std::min(entries.size(), names.size());
    const bool colourSafe = SaveSystem::Of(*this).LoadBool(SaveKeys::kColourSafePalette);
    for (size_t row = 0; row < shown; ++row) {
        // The time is cut to whole seconds: a score of -8345 gives 8345 / 100 = 83, shown as
        // "1:23".
        const LeaderboardEntry& entry = entries[row];
        // The rank is the position in the answer counted from 1, so entries with equal scores
        // still get different ranks.
        const long long rank = static_cast<long long>(row) + 1;
        const bool mine = entry.username == currentPlayer;
        // Scores are uploaded negated; widened so that any score the service sends can be negated.
        const std::string time = RunTime::FromWholeSeconds(-static_cast<long long>(entry.score) / 100);
        if (ui::Text* name = names[row].Get()) {
            name->color = mine ? player : other;
            name->text = std::to_string(rank) + ". " + entry.username;
            // Under the colour-safe palette the player's rows are marked by more than their colour.
            if (mine && colourSafe) name->text = "> " + name->text + " <";
        }
        if (row < scores.size() && scores[row]) scores[row]->text = time;
        // Several entries can match the name; each one overwrites the line, so the last matching
        // row shown is the one it keeps.
        if (mine) {
            if (yourScore) yourScore->SetActive(true);
            if (yourScoreText) yourScoreText->text = std::to_string(rank) + "st   " + time;
        }
    }
}

} // namespace rk
