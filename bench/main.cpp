/*
 * Runs the benchmark command named by the first argument, passing it the remaining ones. The
 * helpers read options from that list, and exceptions derived from std::exception end as a message
 * and exit code 2.
 */
#include <cstdio>
#include <stdexcept>

#include "bench/Commands.h"

namespace bench {

std::map<std::string, CommandEntry>& commands() {
    // Built on the first call, so static objects in other files can use the table whatever their
    // initialisation order.
    static std::map<std::string, CommandEntry> table;
    return table;
}

std::string option(const std::vector<std::string>& args, const std::string& flag,
                   const std::string& fallback) {
    // Stops one short of the end: a flag in last place has no value and yields the fallback.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == flag) return args[i + 1];
    return fallback;
}

bool hasFlag(const std::vector<std::string>& args, const std::string& flag) {
    for (auto& a : args)
        if (a == flag) return true;
    return false;
}

int wholeNumber(const std::string& s, const char* what) {
    try {
        size_t used = 0;
        int v = std::stoi(s, &used);
        // Refuses trailing text: "12x" converts to 12 but uses two of three characters.
        if (used == s.size() && v >= 0) return v;
    } catch (const std::exception&) {
    }
    throw std::invalid_argument(std::string("--") + what + " wants a whole number >= 0, got '" + s +
                                "'");
}

}  // namespace bench

int main(int argc, char** argv) {
    auto& table = bench::commands();
    if (argc < 2 || table.find(argv[1]) == table.end()) {
        std::fprintf(stderr, "usage: korvane-bench <command> [options]\ncommands:\n");
        for (auto& [name, e] : table) std::fprintf(stderr, "  %s\n", e.usage.c_str());
        return 2;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        return table[argv[1]].run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane-bench: %s\n", e.what());
        return 2;
    }
}
