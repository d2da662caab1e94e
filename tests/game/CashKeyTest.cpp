// "cash" is shared by the game (an integer) and the menu framework (a float): each side's read
// sees the other's balance, converted, and each keeps writing its own type.
#include <gtest/gtest.h>

#include <limits>

#include "game/ProfileKeys.h"

namespace {

namespace keys = game::ProfileKeys;

TEST(CashKey, ReadsAcrossTheTwoNumericTypesBothWays) {
    auto prefs = platform::Prefs::inMemory();
    EXPECT_EQ(game::read(*prefs, keys::cash), 0);
    EXPECT_EQ(game::read(*prefs, keys::frameworkCash), 0.f);

    prefs->setFloat(keys::kCashName, 1000.75f);       // the framework paid out
    EXPECT_EQ(game::read(*prefs, keys::cash), 1000);  // toward zero
    // A destroyed target then pays into the same balance, as an integer.
    prefs->setInt(keys::cash, game::read(*prefs, keys::cash) + 250);
    EXPECT_EQ(prefs->typeOf(keys::kCashName), platform::Prefs::Type::Int);
    EXPECT_EQ(game::read(*prefs, keys::frameworkCash), 1250.f);
    prefs->setFloat(keys::frameworkCash, game::read(*prefs, keys::frameworkCash) + 1000);
    EXPECT_EQ(game::read(*prefs, keys::cash), 2250);

    prefs->setFloat(keys::kCashName, -3.9f);
    EXPECT_EQ(game::read(*prefs, keys::cash), -3);
    prefs->setFloat(keys::kCashName, 1e12f);
    EXPECT_EQ(game::read(*prefs, keys::cash), std::numeric_limits<int>::max());
}

TEST(CashKey, OtherKeysKeepTheirTypes) {
    auto prefs = platform::Prefs::inMemory();
    prefs->setFloat(keys::TotalCash, 40.f);  // a wrong type elsewhere still reads the default
    EXPECT_EQ(game::read(*prefs, keys::TotalCash), 0);
    prefs->setString(keys::kCashName, "lots");
    EXPECT_EQ(game::read(*prefs, keys::cash), 0);
}

}  // namespace
