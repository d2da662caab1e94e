/*
 * Checks how the profile's keys are spelled, how their values are encoded and which rounds and
 * sums are derived beside them. Each profile test starts from an empty in-memory Prefs, so an
 * entry it does not store is absent. One table puts raw entries in under literal names and reads
 * them through the game's functions; a later test goes the other way, writing through the game's
 * functions and reading the raw strings back. Together they pin both sides of each encoding, so a
 * reader and its writer cannot drift apart in step. The last tests use no profile: they call the
 * rounds table and the saturating sum directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "game/ProfileKeys.h"

using namespace game;
namespace K = game::ProfileKeys;

namespace {

// The names are the saved-data contract: a profile written by one build is read by the next.
TEST(ProfileKeys, NamesAreSpelledAsTheSavedDataHasThem) {
    // Fixed keys are converted to strings, while numbered ones are built from an index, so
    // gunBought(3) must give "Gun3Bought". Names differ by case alone in places: "SoundOn" and
    // "soundOn" are separate entries. The two cash keys share one name on purpose, as they are two
    // typed views of a single balance.
    const std::pair<std::string, std::string> cases[] = {
        {std::string(K::SoundOn), "SoundOn"},
        {std::string(K::MusicOn), "MusicOn"},
        {std::string(K::TotalCash), "TotalCash"},
        {std::string(K::TotalBullets), "TotalBullets"},
        {std::string(K::TotalHealthKits), "TotalHealthKits"},
        {std::string(K::GunEquipped), "GunEquipped"},
        {std::string(K::ArmourEquipped), "ArmourEquipped"},
        {std::string(K::FirstTime), "FirstTime"},
        {std::string(K::sound), "sound"},
        {std::string(K::cash), "cash"},
        {std::string(K::frameworkCash), "cash"},
        {std::string(K::URL_PREFIX), "URL_PREFIX"},
        {std::string(K::privacyAccepted), "privacyAccepted"},
        {std::string(K::frameworkSoundOn), "soundOn"},
        {std::string(K::frameworkMusicOn), "musicOn"},
        {std::string(K::currentControlType), "currentControlType"},
        {K::gunBought(3), "Gun3Bought"},
        {K::gunBought(0), "Gun0Bought"},
        {K::armourBought(4), "Armour4Bought"},
        {K::healthKitBought(0), "HealthKit0Bought"},
        {K::bulletsBought(12), "Bullets12Bought"},
        {K::gunEquippedFlag(2), "Gun2Equipped"},
        {K::armourEquippedFlag(1), "Armour1Equipped"},
        {K::levelClear(7), "level7Clear"},
        {K::highestUnlockedLevel(0), "highestUnlockedLevel0"},
        {K::currentSelectedLevel(10), "currentSelectedLevel10"},
    };
    for (auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

// One stored entry (or none) and what the game makes of it.
struct EncodingCase {
    const char* name;
    // Fills the empty profile before the reading is taken; it may store nothing, which makes the
    // absent case.
    std::function<void(Prefs&)> store;
    // Holds either a reader such as soundOn itself or a lambda that fixes the key or level number
    // first.
    std::function<bool(const Prefs&)> reading;
    bool expected;
};

// Has no members of its own; it ties the test body to the parameter type, so a new encoding case
// is just another row in the table.
class ProfileEncodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(ProfileEncodings, ReadAsThePlayerExpects) {
    auto prefs = Prefs::inMemory();
    GetParam().store(*prefs);
    EXPECT_EQ(GetParam().reading(*prefs), GetParam().expected);
}

// Captures by value because the returned function outlives this call: it is kept in the test
// parameter and run later, when the parameters of str are gone.
auto str(std::string key, std::string value) {
    return [=](Prefs& p) { p.setString(key, value); };
}
auto num(std::string key, int value) {
    return [=](Prefs& p) { p.setInt(key, value); };
}
void nothing(Prefs&) {}

// Three encodings are told apart here. Item and sound flags are on for exactly "True", level flags
// for exactly "true", and switches for the integer 1, so 2 reads as off. A value of the wrong type
// reads as off too: the integer 1 under "SoundOn" and the string "1" under "soundOn" both give
// false.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileEncodings,
    ::testing::Values(
        EncodingCase{"SoundTrue", str("SoundOn", "True"), soundOn, true},
        EncodingCase{"SoundLowerTrueIsOff", str("SoundOn", "true"), soundOn, false},
        EncodingCase{"SoundUpperIsOff", str("SoundOn", "TRUE"), soundOn, false},
        EncodingCase{"SoundTrailingSpaceIsOff", str("SoundOn", "True "), soundOn, false},
        EncodingCase{"SoundAbsentIsOff", nothing, soundOn, false},
        EncodingCase{"SoundAsIntIsOff", num("SoundOn", 1), soundOn, false},
        EncodingCase{"FrameworkSwitchIsAnotherKey", num("soundOn", 1), soundOn, false},
        EncodingCase{"MusicTrue", str("MusicOn", "True"), musicOn, true},
        EncodingCase{"MusicFalse", str("MusicOn", "False"), musicOn, false},
        EncodingCase{"ItemFlagTrue", str("Gun2Bought", "True"),
                     [](const Prefs& p) { return isFlagSet(p, K::gunBought(2)); }, true},
        EncodingCase{"ItemFlagFalse", str("HealthKit1Bought", "False"),
                     [](const Prefs& p) { return isFlagSet(p, K::healthKitBought(1)); }, false},
        EncodingCase{"LevelLowerTrueIsCleared", str("level3Clear", "true"),
                     [](const Prefs& p) { return isLevelCleared(p, 3); }, true},
        EncodingCase{"LevelCapitalTrueIsNotCleared", str("level3Clear", "True"),
                     [](const Prefs& p) { return isLevelCleared(p, 3); }, false},
        EncodingCase{"LevelAbsentIsNotCleared", nothing,
                     [](const Prefs& p) { return isLevelCleared(p, 3); }, false},
        EncodingCase{"LevelOtherMissionDoesNotCount", str("level3Clear", "true"),
                     [](const Prefs& p) { return isLevelCleared(p, 4); }, false},
        EncodingCase{"SwitchOne", num("privacyAccepted", 1),
                     [](const Prefs& p) { return isSwitchOn(p, K::privacyAccepted); }, true},
        EncodingCase{"SwitchTwoIsOff", num("musicOn", 2),
                     [](const Prefs& p) { return isSwitchOn(p, K::frameworkMusicOn); }, false},
        EncodingCase{"SwitchAbsentIsOff", nothing,
                     [](const Prefs& p) { return isSwitchOn(p, K::frameworkSoundOn); }, false},
        EncodingCase{"SwitchAsStringIsOff", str("soundOn", "1"),
                     [](const Prefs& p) { return isSwitchOn(p, K::frameworkSoundOn); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads back with literal names and the plain getters, since the game's own readers could hide a
// wrong spelling by sharing it. Note the case: setFlag stores "True" where setLevelCleared stores
// "true", and swapping them would make saved progress read as not cleared.
TEST(ProfileKeys, WritersUseTheEncodingOfTheirKey) {
    auto p = Prefs::inMemory();
    setFlag(*p, K::SoundOn, true);
    setFlag(*p, K::armourBought(1), false);
    setLevelCleared(*p, 7, true);
    setLevelCleared(*p, 8, false);
    setSwitch(*p, K::frameworkMusicOn, true);
    EXPECT_EQ(p->getString("SoundOn"), "True");
    EXPECT_EQ(p->getString("Armour1Bought"), "False");
    EXPECT_EQ(p->getString("level7Clear"), "true");
    EXPECT_EQ(p->getString("level8Clear"), "false");
    EXPECT_EQ(p->getInt("musicOn"), 1);
}

// The defaults differ from key to key: sound reads 1 while absent, but the SoundOn string reads
// empty, which counts as off.
TEST(ProfileKeys, AbsentKeysReadAsTheirFirstLaunchValues) {
    auto p = Prefs::inMemory();
    EXPECT_EQ(read(*p, K::ArmourEquipped), 0)
        << "before the store has run, armour 0 counts as worn";
    EXPECT_EQ(read(*p, K::sound), 1) << "targets play their hit sound until told otherwise";
    EXPECT_EQ(read(*p, K::TotalBullets), 0);
    EXPECT_EQ(read(*p, K::SoundOn), "");
    EXPECT_EQ(read(*p, K::frameworkCash), 0.f);

    p->setInt(K::cash, 30);  // the game's integer coins; the framework reads them as a float
    EXPECT_EQ(read(*p, K::cash), 30);
    EXPECT_EQ(read(*p, K::frameworkCash), 30.f);
    // Wearing nothing has to be stored as 10, because an absent entry reads 0 and that means
    // armour 0.
    p->setInt(K::ArmourEquipped, kNoArmour);
    EXPECT_EQ(read(*p, K::ArmourEquipped), 10);
}

struct RoundsCase {
    const char* scene;
    int rifle;
    // Empty means that no minimum applies, which is different from a minimum of zero.
    std::optional<int> expected;
};

class MinimumRounds : public ::testing::TestWithParam<RoundsCase> {};

TEST_P(MinimumRounds, ByMissionAndRifle) {
    const auto& c = GetParam();
    EXPECT_EQ(minimumRounds(c.scene, c.rifle), c.expected) << c.scene << " rifle " << c.rifle;
}

// Both the scene and the rifle choose the number: in Level1 rifle 0 gets 20, rifles 1 and 3 get 15
// and rifle 4 gets 10. Scene names must match exactly, so "level1" gives no minimum.
INSTANTIATE_TEST_SUITE_P(
    Table, MinimumRounds,
    ::testing::Values(
        RoundsCase{"Level1", 0, 20}, RoundsCase{"Level1", 1, 15}, RoundsCase{"Level1", 3, 15},
        RoundsCase{"Level1", 4, 10}, RoundsCase{"Level2", 2, 19}, RoundsCase{"Level3", 4, 12},
        RoundsCase{"Level4", 1, 28}, RoundsCase{"Level5", 1, 29}, RoundsCase{"Level5", 4, 17},
        RoundsCase{"Level6", 0, 50}, RoundsCase{"Level7", 2, 39}, RoundsCase{"Level8", 4, 26},
        RoundsCase{"Level9", 0, 60}, RoundsCase{"Level9", 3, 42},
        // A rifle index outside 0..4 leaves the rifle's own default.
        RoundsCase{"Level4", -1, std::nullopt}, RoundsCase{"Level4", 5, std::nullopt},
        RoundsCase{"Level4", 10, std::nullopt},
        // Only mission scenes have a minimum.
        RoundsCase{"Store", 0, std::nullopt}, RoundsCase{"Level10", 0, std::nullopt},
        RoundsCase{"Level0", 0, std::nullopt}, RoundsCase{"level1", 0, std::nullopt}));

TEST(ProfileKeys, SumsOfCountsSaturate) {
    // The minimum is written as a subtraction because 2147483648 does not fit in an int, so it
    // cannot be negated as an int literal.
    constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
    // 2147483600 + 420 would be 2147484020, which is 373 past the largest int, so the sum is held
    // at 2147483647. The two extremes added together give -1, which fits and must come out
    // unclamped.
    const int cases[][3] = {{2147483600, 420, kMax}, {kMax, 1, kMax},  {kMax, kMax, kMax},
                            {100, 25, 125},          {kMin, -1, kMin}, {kMin, kMax, -1}};
    for (auto& c : cases) EXPECT_EQ(addSaturated(c[0], c[1]), c[2]) << c[0] << " + " << c[1];
}

}  // namespace
