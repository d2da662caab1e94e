// sfxgen: writes the game's synthesized sounds as WAV files.
//   sfxgen OUT_DIR     every sound, as OUT_DIR/<name>.wav
//   sfxgen --list      names, lengths, heard loudness against the level plan, and what each is
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/sfxgen/Sounds.h"

// Synthesizes every listed sound afresh in either mode, so the --list report needs no WAV files on
// disk. The exit code is 0 on success, 1 when the directory or a file cannot be written, and 2 for
// a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUT_DIR | --list\n");
        return 2;
    }
    const std::string arg = argv[1];
    if (arg == "--list") {
        for (const auto& s : sfxgen::sounds()) {
            const auto clip = sfxgen::synthesize(s.name);
            const auto plan = sfxgen::planOf(s.name);
            // A volume scale adds 20*log10(scale) dB: 0.5 takes off about 6 dB. Every name in
            // sounds() must have a plan.
            const float heard = sfxgen::loudness(clip) + 20 * std::log10(plan->scale);
            // The half dB is slack: planned at -20, a sound heard at -20.4 goes unmarked, one at
            // -20.6 is marked.
            const bool limited = heard < plan->loud - 0.5f;
            std::printf("%-22s %5.2f s  heard %6.1f dB (plan %6.1f%s, x%.0f)  %s%s\n", s.name,
                        clip.length(), heard, plan->loud, limited ? ", peak-limited" : "",
                        plan->scale, s.what, s.loop ? " [loop]" : "");
        }
        return 0;
    }
    std::error_code ec;
    // A directory that already exists is no error.
    std::filesystem::create_directories(arg, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", arg.c_str(), ec.message().c_str());
        return 1;
    }
    for (const auto& s : sfxgen::sounds()) {
        std::string error;
        const auto path = (std::filesystem::path(arg) / (std::string(s.name) + ".wav")).string();
        // The first failure ends the run; files written before it stay.
        if (!platform::saveWavFile(path, sfxgen::synthesize(s.name), error)) {
            std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
