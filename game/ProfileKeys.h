#pragma once
// Every key the game keeps in the profile store, with its type and the value a read gives
// while it is absent, and the three yes/no encodings the saved data uses. Nothing else in
// the game spells a key. There is no cache: each read goes to the store, so a write by one
// component is seen by the next read anywhere in the same frame.
//
//   if (game::soundOn(prefs)) ...
//   prefs.setInt(ProfileKeys::TotalBullets, game::read(prefs, ProfileKeys::TotalBullets) - 1);
//   game::setLevelCleared(prefs, 3, true);
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/Prefs.h"

namespace game {

using platform::Prefs;

// A key of fixed name; `absent` is what a read gives while the store has no entry for it.
// Converts to its name, so it can be handed to the store directly.
template <class T>
struct Key {
    std::string_view name;
    T absent;
    constexpr operator std::string_view() const { return name; }
};
using IntKey = Key<int>;
using FloatKey = Key<float>;
using StringKey = Key<std::string_view>;

// For "cash" alone, shared by two writers of different types, a read of the other numeric
// type gives the stored value converted (a float read as an integer truncates toward zero).
int read(const Prefs& prefs, const IntKey& key);
float read(const Prefs& prefs, const FloatKey& key);
std::string read(const Prefs& prefs, const StringKey& key);
// `total + amount`, held inside the 32-bit range the store keeps: a count a player has built
// up (coins, rounds, kits) stops at the largest value instead of wrapping to a debt.
int addSaturated(int total, int amount);

namespace ProfileKeys {

// --- The game's keys ---------------------------------------------------------------------
inline constexpr StringKey SoundOn{"SoundOn", ""};        // CapitalFlag; the sound-effect gate
inline constexpr StringKey MusicOn{"MusicOn", ""};        // CapitalFlag; the music gate
inline constexpr IntKey TotalCash{"TotalCash", 0};        // coins
inline constexpr IntKey TotalBullets{"TotalBullets", 0};  // reserve of rounds, never below 0
inline constexpr IntKey TotalHealthKits{"TotalHealthKits", 0};
inline constexpr IntKey GunEquipped{"GunEquipped", 0};        // rifle 0..4
inline constexpr IntKey ArmourEquipped{"ArmourEquipped", 0};  // armour 0..4, or kNoArmour
inline constexpr StringKey FirstTime{"FirstTime", ""};        // only its presence counts
inline constexpr IntKey sound{"sound", 1};                    // 1 = targets play their hit sound
inline constexpr std::string_view kCashName = "cash";  // shared by the game and the menu framework
inline constexpr IntKey cash{kCashName, 0};            // coins for destroyed targets
inline constexpr StringKey URL_PREFIX{"URL_PREFIX", ""};

// --- Player settings (game/Settings.h reads them clamped; absent = the game as it was) ---
inline constexpr FloatKey MouseSensitivity{"MouseSensitivity", 1.f};    // 0.1..5
inline constexpr FloatKey ScopedSensitivity{"ScopedSensitivity", 1.f};  // 0.2..2, x the zoom's
inline constexpr StringKey InvertY{"InvertY", ""};                      // CapitalFlag
inline constexpr FloatKey MasterVolume{"MasterVolume", 100.f};          // percent 0..100
inline constexpr FloatKey MusicVolume{"MusicVolume", 100.f};
inline constexpr FloatKey EffectsVolume{"EffectsVolume", 100.f};
inline constexpr FloatKey FieldOfView{"FieldOfView", 0.f};  // 60..100 degrees; 0 the scene's
inline constexpr StringKey FullScreen{"FullScreen", ""};    // CapitalFlag; "" the command line's
inline constexpr IntKey WindowWidth{"WindowWidth", 0};      // 0 the command line's
inline constexpr IntKey WindowHeight{"WindowHeight", 0};
inline constexpr IntKey FrameCap{"FrameCap", -1};  // 30, 60, 120, 0 = off; -1 the game's own
inline constexpr FloatKey TouchControlsSize{"TouchControlsSize", 100.f};        // 80..140 %
inline constexpr FloatKey TouchControlsOpacity{"TouchControlsOpacity", 100.f};  // 40..100 %

// Indexed keys: the index in decimal, no sign or leading zeros. All are strings that read
// "" while absent.
std::string gunBought(int rifle);       // "Gun<i>Bought", CapitalFlag
std::string armourBought(int armour);   // "Armour<i>Bought", CapitalFlag
std::string healthKitBought(int pack);  // "HealthKit<i>Bought", CapitalFlag
std::string bulletsBought(int pack);    // "Bullets<i>Bought", CapitalFlag
std::string gunEquippedFlag(
    int rifle);  // "Gun<i>Equipped", CapitalFlag (the int GunEquipped rules)
std::string armourEquippedFlag(int armour);    // "Armour<i>Equipped", CapitalFlag
std::string levelClear(int mission);           // "level<n>Clear", n = 1..9, LowerFlag
std::string binding(std::string_view action);  // "Bind.<action>", a key name; "" the default

// --- The menu framework's own keys (IntSwitch where they are switches) -------------------
inline constexpr IntKey privacyAccepted{"privacyAccepted", 0};
inline constexpr IntKey frameworkSoundOn{"soundOn", 0};  // not the game's "SoundOn"
inline constexpr IntKey frameworkMusicOn{"musicOn", 0};  // not the game's "MusicOn"
inline constexpr IntKey currentControlType{"currentControlType", 0};
inline constexpr FloatKey frameworkCash{kCashName,
                                        0.f};  // the same entry as `cash`, read as a float
std::string highestUnlockedLevel(int mode);    // "highestUnlockedLevel<mode>", int, absent 0
std::string currentSelectedLevel(int mode);    // "currentSelectedLevel<mode>", int, absent 0

}  // namespace ProfileKeys

// --- Item indices --------------------------------------------------------------------------
inline constexpr int kRifleCount = 5;    // rifles 0..4; rifle 0 is always owned
inline constexpr int kArmourCount = 5;   // armour 0..4
inline constexpr int kNoArmour = 10;     // "ArmourEquipped" when no armour is worn
inline constexpr int kMissionCount = 9;  // Level1..Level9

// --- Yes/no encodings, kept exactly as the saved data has them -----------------------------
// Sound and music switches and the store's item flags: set only when exactly "True".
namespace CapitalFlag {
inline constexpr std::string_view kTrue = "True", kFalse = "False";
constexpr bool isSet(std::string_view stored) {
    return stored == kTrue;
}
constexpr std::string_view text(bool on) {
    return on ? kTrue : kFalse;
}
}  // namespace CapitalFlag

// Mission-cleared flags: cleared only when exactly "true".
namespace LowerFlag {
inline constexpr std::string_view kTrue = "true", kFalse = "false";
constexpr bool isSet(std::string_view stored) {
    return stored == kTrue;
}
constexpr std::string_view text(bool on) {
    return on ? kTrue : kFalse;
}
}  // namespace LowerFlag

// The menu framework's integer switches: on only when exactly 1.
namespace IntSwitch {
constexpr bool isOn(int stored) {
    return stored == 1;
}
constexpr int value(bool on) {
    return on ? 1 : 0;
}
}  // namespace IntSwitch

bool isFlagSet(const Prefs& prefs, std::string_view key);  // CapitalFlag
void setFlag(Prefs& prefs, std::string_view key, bool on);
// The sound and music gates, read at the moment something would play.
bool soundOn(const Prefs& prefs);
bool musicOn(const Prefs& prefs);
bool isLevelCleared(const Prefs& prefs, int mission);  // LowerFlag of "level<n>Clear"
void setLevelCleared(Prefs& prefs, int mission, bool cleared);
bool isSwitchOn(const Prefs& prefs, std::string_view key);  // IntSwitch
void setSwitch(Prefs& prefs, std::string_view key, bool on);

// --- Minimum rounds ------------------------------------------------------------------------
// The reserve a rifle guarantees when it starts in a mission scene. Empty for a scene that
// is not Level1..Level9 or a rifle index outside 0..4: the rifle keeps its own default then.
std::optional<int> minimumRounds(std::string_view scene, int gunEquipped);
// 1..9 for "Level1".."Level9", otherwise 0.
int missionNumber(std::string_view scene);

}  // namespace game
