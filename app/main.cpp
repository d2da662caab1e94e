/*
 * Parses the command line, then runs the game or exits with the parser's status.
 */
#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    int code = 0;
    auto options = app::parseOptions(argc, argv, code);
    if (!options) return code;
    return app::run(*options);
}
