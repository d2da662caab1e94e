// Key bindings: each action's own key while absent, a chosen key under "Bind.<action>",
// a key another action has swaps the two, and the input reads actions through them.
#include <gtest/gtest.h>

#include "frontend/BindingsText.h"
#include "game/Bindings.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"

using namespace game;

namespace {

// Covers the path from a stored key choice to live input: reading and swapping bindings in a
// profile, resetting them, then pressing real keys, mouse buttons and an on-screen button in a
// small world. actionDown() looks the key up in the profile it is given, so a new binding counts
// at once. Named buttons such as "Fire1" hold their own configuration and follow only when
// applyButtonBindings() runs again after a bind or reset.
TEST(Bindings, EveryActionHasItsOwnKeyWhileAbsent) {
    auto prefs = Prefs::inMemory();
    // "q", "r" and "left shift" each appear twice, once for the sniper and once for the flight.
    // The two groups are separate, so sharing a key between them is no conflict.
    const std::pair<const char*, const char*> cases[] = {
        {"Fire", "mouse 0"},     {"Scope", "mouse 1"},
        {"Reload", "r"},         {"NextRifle", "q"},
        {"HealthKit", "h"},      {"HoldBreath", "left shift"},
        {"Pause", "escape"},     {"FlightLeft", "q"},
        {"FlightRight", "e"},    {"FlightBoost", "left shift"},
        {"FlightFire", "space"}, {"FlightWeapon", "r"},
    };
    for (const auto& [id, key] : cases) EXPECT_EQ(bindingOf(*prefs, id), key) << id;
    prefs->setString("Bind.Reload", "");  // empty, or not a string: still the own key
    prefs->setInt("Bind.NextRifle", 3);
    EXPECT_EQ(bindingOf(*prefs, "Reload"), "r");
    EXPECT_EQ(bindingOf(*prefs, "NextRifle"), "q");
    EXPECT_EQ(bindingOf(*prefs, "NoSuchAction"), "");
    // The two entries are the ones written just above; the lookups, even of an unknown action, add
    // none.
    EXPECT_EQ(prefs->size(), 2u) << "reading writes nothing";
}

TEST(Bindings, AKeyTakenByAnotherActionSwapsBoth) {
    struct Case {
        // other is the action already holding the key, or null if it is free, and otherGets is
        // what that action holds after the swap. Reload taking "q" from NextRifle hands it
        // Reload's old "r".
        const char *action, *key, *other, *otherGets;
    } cases[] = {
        {"Fire", "space", nullptr, nullptr},  // free: no question
        {"Reload", "q", "NextRifle", "r"},
        {"Fire", "mouse 1", "Scope", "mouse 0"},
        {"HoldBreath", "Esc", "Pause", "left shift"},  // names fold as the input files them
        {"FlightFire", "r", "FlightWeapon", "space"},
        {"Reload", "e", nullptr, nullptr},  // the flight's "e" is not the sniper's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " <- " + c.key);
        auto prefs = Prefs::inMemory();
        const std::string key = platform::normalizeKeyName(c.key);
        // boundElsewhere() gets the folded name, so "Esc" is looked up as "escape" and finds
        // Pause. It has to be asked before bind(), as after the swap the other action no longer
        // has the key.
        const Action* other = boundElsewhere(*prefs, c.action, key);
        if (!c.other) {
            EXPECT_EQ(other, nullptr);
        } else {
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(other->id, c.other);
        }
        // Gets the name as typed, so bind() has to fold it itself; the stored value checked below
        // is "escape", not "Esc".
        bind(*prefs, c.action, c.key);
        EXPECT_EQ(bindingOf(*prefs, c.action), key);
        EXPECT_EQ(prefs->getString("Bind." + std::string(c.action)), key);
        if (c.other) {
            EXPECT_EQ(bindingOf(*prefs, c.other), c.otherGets);
        }
    }
}

TEST(Bindings, ResetAndTheAboutText) {
    auto prefs = Prefs::inMemory();
    bind(*prefs, "Fire", "space");
    EXPECT_NE(bindingsText(*prefs).find("FIRE: SPACE\n"), std::string::npos);
    resetBindings(*prefs);
    // A reset removes the entries instead of storing the own keys, so the profile is as empty as
    // before any choice.
    EXPECT_EQ(prefs->size(), 0u);
    EXPECT_NE(bindingsText(*prefs).find("FIRE: LEFT MOUSE\nSCOPE: RIGHT MOUSE\n"),
              std::string::npos);
}

struct InputWorld : ::testing::Test {
    platform::Log log;
    platform::World world{log};
    platform::Input input{log};
    std::unique_ptr<Prefs> prefs = Prefs::inMemory();
    InputWorld() { input.attach(world); }
    // The destructor body runs before the members are destroyed, so the input lets go of the world
    // while it still exists.
    ~InputWorld() override { input.detach(); }
    void frame() { world.frame(1.0 / 60); }
};

TEST_F(InputWorld, FireBoundToTheSpaceBarPressesFire1AndResetGivesTheMouseBack) {
    applyButtonBindings(input, *prefs);
    ASSERT_TRUE(input.buttonConfig("Fire1"));
    // A copy, so that applying the new binding below can't change what the reset is compared with.
    const auto own = *input.buttonConfig("Fire1");
    bind(*prefs, "Fire", "space");
    applyButtonBindings(input, *prefs);
    input.pressKey("space");
    frame();
    // The same press is read in two ways: through the button's applied configuration and through
    // the profile.
    EXPECT_TRUE(input.getButtonDown("Fire1"));
    EXPECT_TRUE(actionDown(input, prefs.get(), "Fire"));
    input.releaseKey("space");
    input.mouseButton(platform::MouseButton::Left, true);
    frame();
    EXPECT_FALSE(input.getButton("Fire1")) << "the mouse no longer fires";
    input.mouseButton(platform::MouseButton::Left, false);
    frame();

    resetBindings(*prefs);
    applyButtonBindings(input, *prefs);
    EXPECT_EQ(input.buttonConfig("Fire1")->keys, own.keys);
    input.mouseButton(platform::MouseButton::Left, true);
    frame();
    EXPECT_TRUE(input.getButton("Fire1"));
}

TEST_F(InputWorld, ActionsAndTheKeyPressedNowReadThroughTheBindings) {
    bind(*prefs, "Reload", "f");
    input.pressKey("f");
    frame();
    EXPECT_TRUE(actionDown(input, prefs.get(), "Reload"));
    EXPECT_EQ(keyPressedNow(input), "f");
    // Asked in the same frame, with "f" still newly pressed, so only the missing profile makes the
    // difference.
    EXPECT_FALSE(actionDown(input, nullptr, "Reload")) << "no profile: the own key, r";
    input.releaseKey("f");
    input.mouseButton(platform::MouseButton::Right, true);
    frame();
    EXPECT_EQ(keyPressedNow(input), "mouse 1");
    frame();
    EXPECT_EQ(keyPressedNow(input), "") << "held is not pressed";
}

TEST(Bindings, TheOnScreenControlsShowAShortForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"mouse 0", "click"}, {"mouse 1", "right"}, {"mouse 2", "middle"},        {"r", "R"},
        {"escape", "Esc"},    {"space", "Space"},   {"left shift", "Left Shift"},
    };
    for (const auto& [key, shown] : cases) EXPECT_EQ(shortKeyLabel(key), shown) << key;
}

// After a swap the on-screen RELOAD button shows and presses reload's new key: a touch on it
// reloads, it never changes the rifle (which took its old key).
TEST_F(InputWorld, AnOnScreenButtonFollowsItsActionsBinding) {
    // Nothing else here hands the profile to the KeyHint, which has to find it through the world.
    world.setService(prefs.get());
    auto& o = world.createObject("ReloadButton");
    auto& button = o.addComponent<platform::VirtualButton>();
    button.buttonName = "Reload";
    button.key = "r";
    button.label = "RELOAD\n[R]";
    auto& hint = o.addComponent<frontend::KeyHint>();
    hint.action = "Reload";
    hint.format = "RELOAD\n[{key}]";
    frame();
    EXPECT_EQ(button.label, "RELOAD\n[R]") << "as laid out while nothing is bound";

    struct Case {
        const char* key;
        const char* label;
    } cases[] = {{"q", "RELOAD\n[Q]"}, {"mouse 2", "RELOAD\n[middle]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The first case swaps, so NextRifle now has "r", the key the button was laid out with; a
        // button still sending "r" would change the rifle. The second takes a free key and leaves
        // NextRifle on "r".
        bind(*prefs, "Reload", c.key);
        frame();
        EXPECT_EQ(button.label, c.label);
        const glm::vec2 at = button.screenRect(input.screen()).center();
        input.touch(0, platform::TouchPhase::Began, at);
        input.touch(0, platform::TouchPhase::Ended, at);  // a tap within one frame
        frame();
        EXPECT_TRUE(actionDown(input, prefs.get(), "Reload"));
        EXPECT_FALSE(actionDown(input, prefs.get(), "NextRifle"));
        // Lets the tap pass, so the next case starts with nothing newly pressed.
        frame();
    }
}

}  // namespace
