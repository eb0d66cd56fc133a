#pragma once

#include "app/AppOptions.h"

namespace rk {

/// Plays the game in a window: scene `options.scene` (default 0) until the window is closed, or,
/// with --screenshot, until frame --frames is saved. Without a display it says so in one line,
/// points to --headless and returns 1.
int RunWindowed(const AppOptions& options);

} // namespace rk
