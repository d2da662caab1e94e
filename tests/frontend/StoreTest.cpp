// The store: first-visit defaults, paging, tabs, buying and equipping.
#include "tests/frontend/FrontendFixture.h"

namespace frontend::test {
namespace {

namespace keys = game::ProfileKeys;

// Plays the store as a player would: a balance is stored, the scene loads, buttons are clicked by
// their canvas path, and the outcome is read from both the profile and the screen. Owned items are
// kept as "True" strings, the equipped rifle and armour as indexes, and kits and bullets as
// counts. Paging has to wait out the slide, since a press during it is dropped. The last tests
// replay recorded input files against the same scene and check the same profile keys.
struct Store : FrontendFixture {
    void open(int cash = 0) {
        // Replaces any balance stored earlier, with 0 unless told otherwise. Other keys seeded
        // before open(), such as "Gun2Bought", are left for the store to find.
        prefs->setInt(keys::TotalCash, cash);
        load("Store");
        frames(2);
    }
    StoreController& store() { return component<StoreController>("StoreController"); }
    void next() {
        click("Canvas/NextButton");
        seconds(1.1);  // the slide runs 1 s; the picture changes half way
    }
    void tab(const char* name) { click(std::string("Canvas/Tabs/") + name); }
    void buy() { click("Canvas/Details/BuyButton"); }
};

TEST_F(Store, FirstVisitShowsTheStartingRifleOwnedAndEquippedAndWritesDefaults) {
    open();
    EXPECT_EQ(prefString("Gun0Bought"), "True");
    EXPECT_EQ(prefInt(keys::GunEquipped), 0);
    EXPECT_EQ(prefInt(keys::ArmourEquipped), game::kNoArmour);
    EXPECT_EQ(prefInt(keys::TotalBullets), 25);
    EXPECT_EQ(prefInt(keys::TotalHealthKits), 10);
    EXPECT_TRUE(shown("Canvas/Details/EquippedTag"));
    // An owned rifle has no price, buy button or lock, and the first one has no previous arrow.
    for (auto* hidden : {"Canvas/Details/BuyButton", "Canvas/Details/PricePlate", "Canvas/Lock",
                         "Canvas/PreviousButton"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_TRUE(shown("Canvas/NextButton"));
    EXPECT_EQ(text("Canvas/TopBar/Coins/Value"), "0");
    EXPECT_EQ(text("Canvas/TopBar/Bullets/Value"), "25");
    EXPECT_EQ(text("Canvas/TopBar/Kits/Value"), "10");
    EXPECT_EQ(text("Canvas/ItemName"), "Scout .308");
    // Rifle 0's ratings: 2, 2, 2, 2, 3 stars.
    for (int row = 0; row < 5; ++row)
        for (int star = 0; star < 5; ++star)
            EXPECT_EQ(shown("Canvas/Groups/RifleGroup/Specs/Row" + std::to_string(row) + "/Star" +
                            std::to_string(star) + "/On"),
                      star < (row == 4 ? 3 : 2))
                << row << "/" << star;
    EXPECT_EQ(errorText(), "");
}

TEST_F(Store, PagingShowsEachRifleAndHidesTheArrowAtEitherEnd) {
    open();
    const char* names[] = {"Scout .308", "Ranger M24", "Marksman SR-25", "Longbow AWP",
                           "Thunder .50"};
    const char* prices[] = {"0", "1500", "2800", "4200", "6500"};
    // Starts at 1 because opening already shows rifle 0. The balance is 0 here, yet the buy button
    // shows for each rifle: coins are checked on the press, not when the button is drawn.
    for (int i = 1; i < 5; ++i) {
        next();
        EXPECT_EQ(text("Canvas/ItemName"), names[i]);
        EXPECT_EQ(text("Canvas/Details/PricePlate/Price"), prices[i]);
        EXPECT_TRUE(shown("Canvas/Details/BuyButton"));
        EXPECT_TRUE(shown("Canvas/Lock"));
        EXPECT_TRUE(shown("Canvas/PreviousButton"));
    }
    EXPECT_FALSE(shown("Canvas/NextButton")) << "the last rifle has no next arrow";
    EXPECT_EQ(component<platform::MeshRenderer>("Canvas/Groups/RifleGroup/GunPlane").texture.name,
              "fe_rifle_4");
}

TEST_F(Store, ASecondPressDuringTheSlideIsIgnored) {
    open();
    click("Canvas/NextButton");
    click("Canvas/NextButton");
    seconds(1.2);
    // The counter starts at 0, so 1 means that only the first click moved it; had both counted, it
    // would read 2.
    EXPECT_EQ(store().counter(StoreController::Category::Weapons), 1);
    EXPECT_EQ(text("Canvas/ItemName"), "Ranger M24");
}

// Affordability at the edge: a balance equal to the price buys, one coin less does not.
struct Affordability {
    // Coins held before trying rifle 1, which costs 1500.
    int balance;
    // Whether the purchase goes through; if not, the dialogue opens and nothing in the profile
    // changes.
    bool buys;
};
struct StoreAffordability : Store, ::testing::WithParamInterface<Affordability> {};

TEST_P(StoreAffordability, RifleAtExactBalance) {
    const auto p = GetParam();
    open(p.balance);
    next();  // rifle 1, 1500 coins
    buy();
    if (p.buys) {
        // A balance of 1500 ends at 0 and one of 5000 at 3500.
        EXPECT_EQ(prefInt(keys::TotalCash), p.balance - 1500);
        EXPECT_EQ(prefString("Gun1Bought"), "True");
        EXPECT_EQ(prefInt(keys::GunEquipped), 1);
        // The equipped rifle is stored twice, as the GunEquipped index and as a flag per rifle.
        // Both have to move together, so the old rifle's flag turns "False".
        EXPECT_EQ(prefString("Gun1Equipped"), "True");
        EXPECT_EQ(prefString("Gun0Equipped"), "False");
        EXPECT_TRUE(shown("Canvas/Details/EquippedTag"));
        EXPECT_FALSE(shown("Canvas/BuyDialogue"));
    } else {
        EXPECT_TRUE(shown("Canvas/BuyDialogue"));
        EXPECT_EQ(prefInt(keys::TotalCash), p.balance);
        // A refused purchase leaves the key unwritten, so it reads as empty rather than "False".
        EXPECT_EQ(prefString("Gun1Bought"), "");
        EXPECT_EQ(prefInt(keys::GunEquipped), 0);
        click("Canvas/BuyDialogue/Box/CancelBtn");
        EXPECT_FALSE(shown("Canvas/BuyDialogue"));
    }
    // Holds after either branch: the coin label follows the stored balance.
    EXPECT_EQ(text("Canvas/TopBar/Coins/Value"), std::to_string(prefInt(keys::TotalCash)));
}
INSTANTIATE_TEST_SUITE_P(Edge, StoreAffordability,
                         ::testing::Values(Affordability{1500, true}, Affordability{1499, false},
                                           Affordability{5000, true}, Affordability{0, false}));

TEST_F(Store, PaymentAndGrantLandInTheSameFrame) {
    open(5000);
    next();
    auto& r = component<platform::RectTransform>("Canvas/Details/BuyButton");
    // Sent straight to the input, so the frames that follow can be stepped and checked one by one.
    input.click(r.screenRect().center());
    // Every frame the profile commits sees both writes or neither.
    for (int i = 0; i < 4; ++i) {
        frames(1);
        // Before the press takes effect both are false (5000 coins, no flag), afterwards both are
        // true (3500 and "True"). A frame with only one of them would commit a payment without the
        // rifle, or a rifle without the payment.
        const bool paid = prefInt(keys::TotalCash) == 3500,
                   granted = prefString("Gun1Bought") == "True";
        EXPECT_EQ(paid, granted) << "frame " << i;
        EXPECT_FALSE(prefs->dirty()) << "committed at the end of the frame";
    }
    // Without this the loop would also pass if the purchase never happened, as both sides would
    // stay false.
    EXPECT_EQ(prefInt(keys::TotalCash), 3500);
}

TEST_F(Store, ArmourReplacesNoArmourAndConsumablesAddTheirAmount) {
    open(5000);
    tab("ArmourTab");
    EXPECT_TRUE(shown("Canvas/Groups/ArmourGroup"));
    EXPECT_FALSE(shown("Canvas/Groups/RifleGroup"));
    EXPECT_TRUE(shown("Canvas/Tabs/ArmourTab/Selected"));
    EXPECT_FALSE(shown("Canvas/Tabs/RiflesTab/Selected"));
    next();
    next();
    buy();
    // Two steps from armour 0 lead to armour 2, at 1400 coins. One press both buys and equips it.
    EXPECT_EQ(prefInt(keys::ArmourEquipped), 2);
    EXPECT_EQ(prefString("Armour2Bought"), "True");
    EXPECT_EQ(prefInt(keys::TotalCash), 5000 - 1400);

    tab("HealthKitsTab");
    buy();
    // A pack adds 3 kits to the default 10 and costs 200 coins.
    EXPECT_EQ(prefInt(keys::TotalHealthKits), 13);
    EXPECT_EQ(text("Canvas/TopBar/Kits/Value"), "13");
    EXPECT_TRUE(shown("Canvas/Details/PurchasedTag"));
    EXPECT_FALSE(shown("Canvas/Details/BuyButton"))
        << "a second pack waits until the pack is shown again";
    // Choosing the tab again, even the one already open, shows the pack anew and brings the buy
    // button back.
    tab("HealthKitsTab");
    EXPECT_TRUE(shown("Canvas/Details/BuyButton"));
    buy();
    EXPECT_EQ(prefInt(keys::TotalHealthKits), 16);

    tab("BulletsTab");
    buy();
    // The default 25 bullets plus a pack of 25, for 150 coins.
    EXPECT_EQ(prefInt(keys::TotalBullets), 50);
    // One armour, two kit packs and one bullet pack leave 3050.
    EXPECT_EQ(prefInt(keys::TotalCash), 5000 - 1400 - 200 - 200 - 150);
    EXPECT_EQ(prefInt(keys::GunEquipped), 0) << "buying armour or packs leaves the rifle alone";
}

TEST_F(Store, EquippingAnOwnedRifleMovesTheTag) {
    // Stored before the scene loads, so the store finds rifle 2 already owned. The balance is 0,
    // which shows that equipping costs nothing.
    prefs->setString("Gun2Bought", "True");
    open();
    next();
    next();
    EXPECT_TRUE(shown("Canvas/Details/EquipButton")) << "owned, not equipped";
    click("Canvas/Details/EquipButton");
    EXPECT_EQ(prefInt(keys::GunEquipped), 2);
    EXPECT_TRUE(shown("Canvas/Details/EquippedTag"));
    click("Canvas/PreviousButton");
    seconds(1.1);
    click("Canvas/PreviousButton");
    seconds(1.1);
    EXPECT_TRUE(shown("Canvas/Details/EquipButton")) << "rifle 0 is owned and no longer equipped";
    EXPECT_FALSE(shown("Canvas/Details/EquippedTag"));
}

TEST_F(Store, ReturningToTheRifleTabShowsTheSameRifle) {
    open();
    next();
    tab("ArmourTab");
    tab("RiflesTab");
    // Visiting another tab does not reset the rifle position; a reset would show rifle 0, "Scout
    // .308".
    EXPECT_EQ(text("Canvas/ItemName"), "Ranger M24");
    EXPECT_EQ(text("Canvas/Details/PricePlate/Price"), "1500");
    EXPECT_FALSE(component<platform::Text>("Canvas/Details/DetailText").enabled());
}

TEST_F(Store, PlayAndBackLeaveTheStore) {
    open();
    click("Canvas/PlayButton");
    EXPECT_TRUE(shown("Canvas/FadeOut"));
    seconds(1.1);
    EXPECT_EQ(scene(), "MissionSelection");
    load("Store");
    frames(2);
    // Escape goes to the main menu, while the play button goes on to mission selection.
    pressEscape();
    EXPECT_EQ(scene(), "MainMenu_New");
}

}  // namespace
}  // namespace frontend::test

namespace frontend::test {
namespace {

// The input scripts handed to `korvane --input` play the same here.
struct StoreScripts : FrontendFixture {
    void play(const char* file, int cash, double seconds) {
        prefs->setInt(game::ProfileKeys::TotalCash, cash);
        std::string error;
        auto script = platform::ScriptedInput::load(
            (repoRoot() / "tests/frontend/scripts" / file).string(), &error);
        ASSERT_TRUE(script) << error;
        load("Store");
        input.play(*script);
        // The parameter hides the fixture's method of the same name, hence this->. The time given
        // has to cover the part of the script being checked.
        this->seconds(seconds);
    }
};

TEST_F(StoreScripts, BuyAndEquip) {
    play("store-buy-and-equip.input", 5000, 11);
    namespace keys = game::ProfileKeys;
    // Rifle 1, armour 2, one kit pack and one bullet pack, which leaves 1750.
    EXPECT_EQ(prefInt(keys::TotalCash), 5000 - 1500 - 1400 - 200 - 150);
    EXPECT_EQ(prefInt(keys::GunEquipped), 1);
    EXPECT_EQ(prefInt(keys::ArmourEquipped), 2);
    EXPECT_EQ(prefString("Gun1Bought"), "True");
    EXPECT_EQ(prefString("Armour2Bought"), "True");
    EXPECT_EQ(prefInt(keys::TotalHealthKits), 13);
    EXPECT_EQ(prefInt(keys::TotalBullets), 50);
}

TEST_F(StoreScripts, ShortOfCoins) {
    // Stops at 3.5 s, while the dialogue is still open; one more second of the run sees it closed
    // with the 100 coins untouched.
    play("store-short-of-coins.input", 100, 3.5);
    EXPECT_TRUE(shown("Canvas/BuyDialogue"));
    seconds(1);
    EXPECT_FALSE(shown("Canvas/BuyDialogue"));
    EXPECT_EQ(prefInt(game::ProfileKeys::TotalCash), 100);
    EXPECT_EQ(prefString("Gun1Bought"), "");
    EXPECT_EQ(prefInt(game::ProfileKeys::GunEquipped), 0);
}

}  // namespace
}  // namespace frontend::test
