#pragma once
// The game's built-in sounds, synthesized (no recordings): each name is a clip in the sound
// bank (the WAV file "<name>.wav" the build writes). Deterministic: the same name always
// gives the same samples. Mono 44.1 kHz, except the music, the jingles and the wind (stereo).
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace sfxgen {

struct SoundInfo {
    const char* name;
    const char* what;
    bool loop;  // made to loop without a seam
};

// Every sound, in a fixed order:
//   rifle_shot rifle_shot_heavy rifle_shot_light rifle_shot_suppressed
//   bolt_open bolt_close reload_start reload_end empty_click
//   hit_flesh armour_hit impact_metal impact_concrete impact_wood impact_dirt impact_snow
//   explosion rocket_launch enemy_fire enemy_fire_far bullet_crack enemy_burst
//   death_cry_a death_cry_b death_cry_c death_cry_d player_hit
//   alarm siren thunder thunder_small ui_click typing typing_loop heartbeat low_health_breath
//   dog_bark heli_rotor engine_loop wind_loop music_menu mission_complete mission_failed
//   ambience_outpost ambience_valley ambience_dusk ambience_morning ambience_desert
//   ambience_night ambience_plateau ambience_fields ambience_border (each mission's bed)
const std::vector<SoundInfo>& sounds();

// The clip for `name`; an empty clip (no samples) for a name not in the list.
platform::AudioClip synthesize(const std::string& name);

// The level plan (Sounds.cpp): how loud each sound is heard, in dB of the RMS over its
// loudest 400 ms, the largest volume scale the game plays it at, and the peak it may be
// heard at.
struct LevelPlan {
    float loud;
    float scale;
    float peak;
};
std::optional<LevelPlan> planOf(const std::string& name);
// Heard peaks, under the mixer's limiter knee (0.8) with room for what sounds at once: the
// player's rifle may reach kRiflePeak, any other sound of play kHeardPeak, so the rifle and
// one other transient on the same sample stay under the knee; the menu's music, alone,
// kMenuPeak.
// The rifle's own mechanism (bolt, magazine, the empty click) sounds with every shot, so it
// stays under kFoleyPeak.
inline constexpr float kRiflePeak = 0.45f;
inline constexpr float kHeardPeak = 0.2f;
inline constexpr float kFoleyPeak = 0.12f;
inline constexpr float kMenuPeak = 0.6f;
// dB of the RMS over the clip's loudest 400 ms (the whole clip if shorter), channels averaged.
float loudness(const platform::AudioClip& clip);

}  // namespace sfxgen
