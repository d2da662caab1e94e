/*
 * Reads and writes the profile store through typed keys, builds the names of indexed keys, and
 * answers two lookups about mission scenes. A flag read fetches the raw value and hands it to one
 * of the three encodings, which accepts a single exact value; the matching setter writes through
 * the same encoding, so a key must keep to one pair. Both numeric reads look at the stored type
 * first when the key is the shared cash entry. The rounds lookup relies on the scene name parser
 * to keep its row index inside the table.
 */
#include "game/ProfileKeys.h"

#include <algorithm>
#include <limits>

#include <array>
#include <cmath>
#include <limits>

namespace game {

namespace {
// The result is the saved spelling itself: indexed("Gun", 3, "Bought") gives "Gun3Bought".
// Changing a prefix or suffix would leave entries already stored under a name that is no longer
// read.
std::string indexed(std::string_view prefix, int index, std::string_view suffix) {
    std::string key(prefix);
    key += std::to_string(index);
    key += suffix;
    return key;
}
}  // namespace

int addSaturated(int total, int amount) {
    // Two ints cannot overflow a 64-bit sum, so the clamp sees the true total: 2147483647 + 5 is
    // 2147483652 here and comes back as 2147483647.
    const long long sum = static_cast<long long>(total) + amount;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

int read(const Prefs& prefs, const IntKey& key) {
    // "cash" is written as an integer by the game and as a float by the menu framework: each
    // reads the other's balance instead of its default, so neither writer wipes the other's.
    if (key.name == ProfileKeys::kCashName && prefs.typeOf(key.name) == Prefs::Type::Float) {
        const float f = prefs.getFloat(key.name, 0.f);
        // NaN fails both range comparisons below and would reach the cast, so it is caught first.
        // Converting a float outside the int range is undefined behaviour.
        if (std::isnan(f)) return 0;
        if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
        // 2147483647 has no exact float; the next one up, 2147483648, is the first value that must
        // not be cast, hence >= here.
        if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
        return static_cast<int>(f);  // toward zero
    }
    return prefs.getInt(key.name, key.absent);
}
float read(const Prefs& prefs, const FloatKey& key) {
    // Whole numbers beyond 16777216 may round on the way to float: 16777217 reads as 16777216.
    if (key.name == ProfileKeys::kCashName && prefs.typeOf(key.name) == Prefs::Type::Int)
        return static_cast<float>(prefs.getInt(key.name, 0));
    return prefs.getFloat(key.name, key.absent);
}
std::string read(const Prefs& prefs, const StringKey& key) {
    return prefs.getString(key.name, key.absent);
}

namespace ProfileKeys {
std::string gunBought(int rifle) {
    return indexed("Gun", rifle, "Bought");
}
std::string armourBought(int armour) {
    return indexed("Armour", armour, "Bought");
}
std::string healthKitBought(int pack) {
    return indexed("HealthKit", pack, "Bought");
}
std::string bulletsBought(int pack) {
    return indexed("Bullets", pack, "Bought");
}
std::string gunEquippedFlag(int rifle) {
    return indexed("Gun", rifle, "Equipped");
}
std::string armourEquippedFlag(int armour) {
    return indexed("Armour", armour, "Equipped");
}
std::string levelClear(int mission) {
    return indexed("level", mission, "Clear");
}
std::string binding(std::string_view action) {
    return "Bind." + std::string(action);
}
std::string highestUnlockedLevel(int mode) {
    return indexed("highestUnlockedLevel", mode, "");
}
std::string currentSelectedLevel(int mode) {
    return indexed("currentSelectedLevel", mode, "");
}
}  // namespace ProfileKeys

bool isFlagSet(const Prefs& prefs, std::string_view key) {
    return CapitalFlag::isSet(prefs.getString(key));
}
void setFlag(Prefs& prefs, std::string_view key, bool on) {
    // Off is stored as text, not by removing the entry, so savedFullscreen can tell a chosen
    // "False" from no choice.
    prefs.setString(key, CapitalFlag::text(on));
}
bool soundOn(const Prefs& prefs) {
    return isFlagSet(prefs, ProfileKeys::SoundOn);
}
bool musicOn(const Prefs& prefs) {
    return isFlagSet(prefs, ProfileKeys::MusicOn);
}

bool isLevelCleared(const Prefs& prefs, int mission) {
    return LowerFlag::isSet(prefs.getString(ProfileKeys::levelClear(mission)));
}
void setLevelCleared(Prefs& prefs, int mission, bool cleared) {
    // Lower case matters: "True" written here by setFlag would read back as not cleared.
    prefs.setString(ProfileKeys::levelClear(mission), LowerFlag::text(cleared));
}

bool isSwitchOn(const Prefs& prefs, std::string_view key) {
    return IntSwitch::isOn(prefs.getInt(key));
}
void setSwitch(Prefs& prefs, std::string_view key, bool on) {
    prefs.setInt(key, IntSwitch::value(on));
}

int missionNumber(std::string_view scene) {
    constexpr std::string_view prefix = "Level";
    // The exact length rejects "Level" and "Level10", and guarantees that back() has a character
    // to read.
    if (scene.size() != prefix.size() + 1 || !scene.starts_with(prefix)) return 0;
    char d = scene.back();
    return d >= '1' && d <= '9' ? d - '0' : 0;
}

std::optional<int> minimumRounds(std::string_view scene, int gunEquipped) {
    // Per mission: rifle 0, rifles 1-3, rifle 4 (the better the rifle, the fewer rounds).
    static constexpr std::array<std::array<int, 3>, kMissionCount> table{{
        {20, 15, 10},  // Level1
        {26, 19, 12},  // Level2
        {26, 19, 12},  // Level3
        {41, 28, 15},  // Level4
        {41, 29, 17},  // Level5
        {50, 35, 20},  // Level6
        {56, 39, 22},  // Level7
        {60, 42, 26},  // Level8
        {60, 42, 26},  // Level9
    }};
    int mission = missionNumber(scene);
    // Past this check both indices are in bounds: mission is 1..9 and the rifle 0..4.
    if (mission == 0 || gunEquipped < 0 || gunEquipped >= kRifleCount) return std::nullopt;
    // "Level4" with rifle 2 takes row 3, column 1, and gives 28; rifle 4 takes column 2 and gives
    // 15.
    int column = gunEquipped == 0 ? 0 : gunEquipped == kRifleCount - 1 ? 2 : 1;
    return table[static_cast<size_t>(mission - 1)][static_cast<size_t>(column)];
}

}  // namespace game
