#pragma once
// A korvane-bench command: `korvane-bench <name> [options]`. Define one per cmd_<name>.cpp:
//   static bench::Command patrol{"patrol", "usage text", [](std::vector<std::string> args) { ...;
//   return 0; }};
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct CommandEntry {
    std::string usage;
    CommandFn run;
};

// Filled before main by the Command objects of the linked cmd_*.cpp files.
std::map<std::string, CommandEntry>& commands();

struct Command {
    Command(const std::string& name, std::string usage, CommandFn fn) {
        commands()[name] = {std::move(usage), std::move(fn)};
    }
};

// "--n 100" style options: the value after `flag`, or `fallback`.
std::string option(const std::vector<std::string>& args, const std::string& flag,
                   const std::string& fallback);
bool hasFlag(const std::vector<std::string>& args, const std::string& flag);
// An option's value as a whole number >= 0; throws std::invalid_argument naming --what.
int wholeNumber(const std::string& s, const char* what);

}  // namespace bench
