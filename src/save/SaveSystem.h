#pragma once

#include "platform/core/Math.h"

#include <string>
#include <string_view>

namespace rk {

/// The typed layer over the running engine's preference store (`PrefsStore::Current()`): the
/// game's booleans and colours in their one saved encoding, and plain ints, floats and texts.
/// It holds no state; every save is in the store, and so on disk, when the call returns.
/// Calling it while no store is current is a programming error and stops the program.
class SaveSystem {
public:
    SaveSystem() = delete;

    /// Stores the integer 1 for true, 0 for false.
    static void SaveBool(std::string_view name, bool data);
    /// True only when the key holds exactly the integer 1; absent, 0, 2 or another type read false.
    static bool LoadBool(std::string_view name);

    /// Stores the integer as it is.
    static void SaveInt(std::string_view name, int data);
    /// The stored integer; 0 when absent or not an integer.
    static int LoadInt(std::string_view name);

    /// Stores the float as it is.
    static void SaveFloat(std::string_view name, float data);
    /// The stored float; 0 when absent or not a float.
    static float LoadFloat(std::string_view name);

    /// Stores the text as it is.
    static void SaveString(std::string_view name, std::string_view data);
    /// The stored text; "" when absent or not a text.
    static std::string LoadString(std::string_view name);

    /// Stores the four float keys name+"r", name+"g", name+"b", name+"a", in that order; no
    /// key under the bare name.
    static void SaveColor(std::string_view name, Rgba color);
    /// Reads the four component keys; an absent component reads 0, so a colour never saved
    /// reads (0, 0, 0, 0).
    static Rgba LoadColor(std::string_view name);
};

} // namespace rk
