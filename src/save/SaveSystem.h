#pragma once

#include "platform/core/Math.h"

#include <string>
#include <string_view>

namespace rk {

class Component;
class PrefsStore;

/// Trouble that keeps the store from writing to its file for a while (a full disk, an I/O
/// error, no file descriptors, no permission, another program's lock): the values are kept in
/// memory meanwhile and written out when it passes.
struct SaveTrouble {
    std::string message; ///< what goes wrong, as logged; "" while saving works
    unsigned changes = 0; ///< goes up when a trouble starts and when it ends (odd while one lasts)
};

/// What the player has not been told yet about saving, given once by TakeTroubleNews.
enum class SaveTroubleNews : int { None = 0, Started = 1, Ended = 2 };

/// The typed layer over one engine's preference store, and the one path from game code to it:
/// the game's booleans and colours in their one saved encoding, and plain ints, floats and
/// texts. It holds nothing but the store it writes to; every save is in the store, and so on
/// disk, when the call returns. A component takes the layer of its own engine with Of(*this).
class SaveSystem {
public:
    /// The layer over `store`, which must outlive it.
    explicit SaveSystem(PrefsStore& store) : store_(&store) {}
    /// The layer over the store of the engine that runs `component`'s scene.
    static SaveSystem Of(const Component& component);

    /// Stores the integer 1 for true, 0 for false.
    void SaveBool(std::string_view name, bool data) const;
    /// True only when the key holds exactly the integer 1; absent, 0, 2 or another type read false.
    bool LoadBool(std::string_view name) const;

    /// Stores the integer as it is.
    void SaveInt(std::string_view name, int data) const;
    /// The stored integer; 0 when absent or not an integer.
    int LoadInt(std::string_view name) const;

    /// Stores the float as it is.
    void SaveFloat(std::string_view name, float data) const;
    /// The stored float; 0 when absent or not a float.
    float LoadFloat(std::string_view name) const;

    /// Stores the text as it is.
    void SaveString(std::string_view name, std::string_view data) const;
    /// The stored text; "" when absent or not a text.
    std::string LoadString(std::string_view name) const;

    /// Stores the four float keys name+"r", name+"g", name+"b", name+"a", in that order; no
    /// key under the bare name.
    void SaveColor(std::string_view name, Rgba color) const;
    /// Reads the four component keys; an absent component reads 0, so a colour never saved
    /// reads (0, 0, 0, 0).
    Rgba LoadColor(std::string_view name) const;

    /// True when the key holds a value of any type (keys whose absence means a default).
    bool HasKey(std::string_view name) const;
    /// Goes up with every save to the store: a value loaded earlier is still the saved one
    /// while it stays the same (what a component that reads a setting every frame keeps).
    unsigned long Revision() const;

    /// The store's current trouble; an empty message while every save reaches the file.
    SaveTrouble Trouble() const;
    /// Started the first time it is asked after a trouble begins, Ended the first time after a
    /// trouble that was told about ends, None otherwise (also for a trouble that began and ended
    /// between two calls). What was told is kept with the engine's store, so each news is given
    /// once per run, whichever scene asks.
    SaveTroubleNews TakeTroubleNews() const;

private:
    PrefsStore* store_;
};

} // namespace rk
