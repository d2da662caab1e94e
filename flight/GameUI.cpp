/*
 * Draws the flight's HUD and its menus, and drives pausing from the same pass. onGUI looks at Mode
 * each time: playing draws the figures and hands the player control, while the two menu modes take
 * control away and draw a title and buttons over a dimmed game. Other components change what is
 * shown just by setting Mode, as GameManager does at game over, and the next pass acts on it. The
 * button actions put the time scale back to 1, undoing the 0 that the paused mode writes in every
 * pass.
 */
#include "flight/GameUI.h"

#include <cmath>

#include "combat/DamageManager.h"
#include "flight/GameManager.h"
#include "flight/PlayerController.h"
#include "platform/core/World.h"
#include "platform/flight/TargetIndicator.h"
#include "platform/flight/Weapons.h"
#include "platform/input/Input.h"

namespace flight {

using platform::Gui;

namespace {
constexpr const char* kMenuScene = "Mainmenu";

// Works on a copy of the current skin's label style, so the skin itself stays as it was; call it
// after onGUI has set the skin.
platform::GuiStyle textStyle(platform::TextAnchor align, int size) {
    platform::GuiStyle s = Gui::skin().label;
    s.alignment = align;
    s.fontSize = size;
    return s;
}
}  // namespace

void GameUI::describe(platform::ClassBuilder<GameUI>& c) {
    c.field("skin", &GameUI::skin)
        .field("Logo", &GameUI::Logo)
        .field("Mode", &GameUI::Mode)
        .field("TouchControls", &GameUI::TouchControls)
        .op("Restart", &GameUI::Restart)
        .op("MainMenu", &GameUI::MainMenu)
        .op("Resume", &GameUI::Resume)
        .op("Pause", &GameUI::Pause);
}

void GameUI::Restart() {
    // Game over may have come while paused: the new run must not start frozen.
    world().time().timeScale = 1;
    world().loadScene(world().activeSceneName());
}

// Mode leaves kPaused here because a further paused pass before the scene changes would set the
// time scale to 0 again.
void GameUI::MainMenu() {
    world().time().timeScale = 1;
    Mode = kPlaying;
    world().loadScene(kMenuScene);
}

void GameUI::Resume() {
    Mode = kPlaying;
    world().time().timeScale = 1;
}

// Only the mode changes here; the next onGUI pass stops the time. During game over the call is
// ignored, so the game-over menu cannot be swapped for one with Resume.
void GameUI::Pause() {
    if (Mode == kPlaying) Mode = kPaused;
}

void GameUI::onGUI() {
    if (!Gui::inPass()) return;  // a world with no GUI (a tool, a test) has no HUD to show
    auto* player = world().findObjectOfType<PlayerController>();
    if (auto* s = skin.get()) Gui::setSkin(&s->skin());
    if (auto* controls = TouchControls.get();
        controls && controls->activeSelf() != (Mode == kPlaying))
        controls->setActive(Mode == kPlaying);
    // The target marks belong to the flight, not to the menus over it.
    if (player)
        if (auto* marks =
                player->gameObject().getComponentInChildren<platform::flight::TargetIndicator>())
            marks->ShowMarks = Mode == kPlaying;
    switch (Mode) {
        case kPlaying:
            // Escape takes effect in the next pass: this one still draws the playing HUD, and the
            // clock stops when the kPaused case first runs.
            if (auto* input = world().service<platform::Input>();
                input && input->getKeyDown("escape"))
                Mode = kPaused;
            drawPlaying(player);
            break;
        case kGameOver:
            if (player) player->Active = false;
            drawMenu("Game Over", player);
            if (Gui::button(
                    {Gui::screenWidth() / 2.0f - 150, Gui::screenHeight() / 2.0f + 50, 300, 40},
                    "Restart"))
                Restart();
            if (Gui::button(
                    {Gui::screenWidth() / 2.0f - 150, Gui::screenHeight() / 2.0f + 100, 300, 40},
                    "Main menu"))
                MainMenu();
            break;
        case kPaused:
            if (player) player->Active = false;
            // Written before the buttons are drawn, so that a Resume or Main menu clicked in this
            // pass has the last word with its 1.
            world().time().timeScale = 0;
            drawMenu("Pause", player);
            if (Gui::button(
                    {Gui::screenWidth() / 2.0f - 150, Gui::screenHeight() / 2.0f + 50, 300, 40},
                    "Resume"))
                Resume();
            if (Gui::button(
                    {Gui::screenWidth() / 2.0f - 150, Gui::screenHeight() / 2.0f + 100, 300, 40},
                    "Main menu"))
                MainMenu();
            break;
        default:
            break;
    }
}

void GameUI::drawPlaying(PlayerController* player) {
    const float W = static_cast<float>(Gui::screenWidth());
    const float H = static_cast<float>(Gui::screenHeight());
    // Gives control back after a pause; Resume does not touch the player itself.
    if (player) player->Active = true;
    if (auto* manager = world().findObjectOfType<GameManager>()) {
        Gui::label({20, 20, 200, 30}, "Killed " + std::to_string(manager->Killed));
        Gui::label({20, 50, 200, 30}, "Score " + std::to_string(manager->Score));
    }
    if (!player) return;  // shot down: no armour or weapons to show
    if (auto* armour = player->getComponent<combat::DamageManager>())
        Gui::label({W - 220, 20, 200, 30}, "ARMOR " + std::to_string(armour->HP));
    if (auto* weapons = player->getComponent<platform::flight::WeaponController>())
        if (auto* weapon = weapons->current()) {
            if (!weapon->Icon.empty())
                Gui::drawTexture({W - 100, H - 100, 80, 80}, weapon->Icon.name);
            const auto right = textStyle(platform::TextAnchor::UpperRight, 0);
            const float progress = weapon->reloadProgress();
            Gui::label({W - 330, H - 150, 300, 26}, weapon->WeaponName, right);
            // An empty weapon whose reload progress is still 0 falls to the next branch and shows
            // its count; one with InfinityAmmo shows neither.
            if (weapon->Ammo <= 0 && progress > 0 && !weapon->InfinityAmmo) {
                // The figure counts down as progress grows: at 0.25 it reads 75%, and the bar
                // below starts 30 units in and is 90 wide, its right end staying put.
                const int left = static_cast<int>(std::floor((1 - progress) * 100));
                Gui::label({W - 230, H - 120, 200, 30}, "Reloading " + std::to_string(left) + "%",
                           right);
                // The reload bar drains with the figure beside it, to empty when ready.
                platform::GuiStyle back, fill;
                back.normal.backgroundColor = {0, 0, 0, 0.5f};
                fill.normal.backgroundColor = {1.0f, 0.75f, 0.2f, 0.9f};
                Gui::box({W - 230, H - 86, 120, 8}, {}, back);
                Gui::box({W - 230 + 120 * progress, H - 86, 120 * (1 - progress), 8}, {}, fill);
            } else if (!weapon->InfinityAmmo) {
                Gui::label({W - 230, H - 120, 200, 30}, std::to_string(weapon->Ammo), right);
            }
        }
    Gui::label({20, H - 50, 250, 30}, "R : Switch Guns C : Change Camera");
}

void GameUI::drawMenu(const char* title, PlayerController*) {
    const float W = static_cast<float>(Gui::screenWidth());
    const float H = static_cast<float>(Gui::screenHeight());
    // The game behind the menu is dimmed, so the menu reads over any sky.
    platform::GuiStyle veil;
    veil.normal.backgroundColor = {0.02f, 0.03f, 0.05f, 0.55f};
    Gui::box({0, 0, W, H}, {}, veil);
    Gui::label({0, H / 2 + 10, W, 30}, title, textStyle(platform::TextAnchor::UpperCenter, 28));
    if (auto* manager = world().findObjectOfType<GameManager>())
        Gui::label({0, H / 2 + 155, W, 30},
                   "Killed " + std::to_string(manager->Killed) + "   Score " +
                       std::to_string(manager->Score),
                   textStyle(platform::TextAnchor::UpperCenter, 0));
    if (!Logo.empty()) {
        // A texture with no width is not drawn. One 400 wide on a 1280 screen starts at 640 - 200
        // = 440, with its top 150 above the middle.
        const glm::vec2 size = Gui::textureSize(Logo.name);
        if (size.x > 0)
            Gui::drawTexture({W / 2 - size.x / 2, H / 2 - 150, size.x, size.y}, Logo.name);
    }
}

}  // namespace flight
