/*
 * Notes the start time before parsing, then returns the parser's exit code or the run's.
 */
#include "app/Game.h"
#include "app/Options.h"

#include <chrono>

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    int code = 0;
    auto options = app::parseOptions(argc, argv, code);
    if (!options) return code;
    options->startedAt = started;
    return app::run(*options);
}
