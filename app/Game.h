#pragma once
// The executable's body: builds the engine services around one World, loads the first
// scene, runs the frame loop (window or headless) and reports.
#include "app/Options.h"

namespace app {

// Runs the game as the options say; returns the process exit status.
int run(const Options& options);

}  // namespace app
