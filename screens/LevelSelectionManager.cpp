/*
 * Prepares the level buttons of one mode and turns a pressed button into a running level. start()
 * labels the buttons and opens the unlocked ones; setCurrentLevel() then parses the number,
 * publishes mode, level and level count in statics, and asks the menu manager for a loading run
 * that ends in loadGamePlay(). The statics must be set before the scene changes, because the
 * gameplay scene reads them after this component's scene is left.
 */
#include "screens/LevelSelectionManager.h"

#include <charconv>
#include <stdexcept>

#include "game/SceneHelpers.h"
#include "platform/core/World.h"
#include "screens/MenuManager.h"
#include "screens/PrefsManager.h"

namespace Qor {

namespace {
constexpr float kGamePlayLoadingSeconds = 1.5f;
}

void LevelSelectionManager::describe(platform::ClassBuilder<LevelSelectionManager>& c) {
    using M = LevelSelectionManager;
    c.field("currentMode", &M::currentMode)
        .field("levelSelectionButtons", &M::levelSelectionButtons)
        .field("levelSelectionLocks", &M::levelSelectionLocks);
    // The setCurrentLevel operation points at the Value overload, so a scene may write its
    // argument as a number or as text.
    c.op("setLevelSelectionButtons", &M::setLevelSelectionButtons)
        .op("setLevelSelectionButtonsLocks", &M::setLevelSelectionButtonsLocks)
        .op("selectMode", &M::selectMode)
        .op("setCurrentLevel", &M::setCurrentLevelBound)
        .op("loadGamePlay", &M::loadGamePlay);
}

void LevelSelectionManager::start() {
    setLevelSelectionButtons();
    setLevelSelectionButtonsLocks();
}

void LevelSelectionManager::setLevelSelectionButtons() {
    for (size_t i = 0; i < levelSelectionButtons.size(); ++i) {
        auto* button = levelSelectionButtons[i].get();
        // A skipped button still uses up its number: the third button reads 3 even if the second
        // has no label.
        if (!button || button->gameObject().children().empty()) continue;
        game::setText(button->gameObject().children().front(), std::to_string(i + 1));
    }
}

void LevelSelectionManager::setLevelSelectionButtonsLocks() {
    auto* prefs = game::prefsOf(world());
    const int highest =
        prefs ? PrefsManager::GetHighestUnlockedLevelOfCurrentMode(*prefs, currentMode) : 0;
    try {
        // The bound is inclusive because highest is a 0-based index: 2 opens the buttons labelled
        // 1, 2 and 3. Without prefs highest is 0 and the first level still opens. Buttons above it
        // are not locked here; they keep the state the scene gave them.
        for (int i = 0; i <= highest; ++i) {
            world().log().info("i = " + std::to_string(i));
            // A stored level past the last button stops here, as the engine's range check would.
            if (static_cast<size_t>(i) >= levelSelectionButtons.size())
                throw std::out_of_range("level " + std::to_string(i) + " has no button (" +
                                        std::to_string(levelSelectionButtons.size()) + " buttons)");
            levelSelectionButtons[static_cast<size_t>(i)]->interactable = true;
        }
    } catch (const std::exception& e) {
        // Buttons opened before the throw stay open: with 5 buttons and a stored 7, all five open
        // and i = 5 ends the loop.
        world().log().info(std::string("exception: ") + e.what());
    }
}

void LevelSelectionManager::selectMode() {
    world().log().info("Select Mode");
    _CurrentMode = currentMode;
    _TotalLevels = static_cast<int>(levelSelectionButtons.size());
    world().log().info("_CurrentMode: " + std::to_string(_CurrentMode));
}

void LevelSelectionManager::setCurrentLevel(const std::string& levelNumberText) {
    int number = 0;
    const char* first = levelNumberText.data();
    const char* last = first + levelNumberText.size();
    const auto [end, err] = std::from_chars(first, last, number);
    // The end check rejects trailing characters: "3a" parses as 3 but stops at the a. A rejected
    // text leaves the statics as they were.
    if (err != std::errc() || end != last) {
        world().log().error("setCurrentLevel: '" + levelNumberText + "' is not a level number");
        return;
    }
    selectMode();
    // The label counts from 1 and the index from 0, so "12" becomes 11.
    _CurrentLevel = number - 1;
    auto* manager = MenuManager::Instance.get();
    if (!manager) {
        world().log().info("No menu manager: loading GamePlay directly");
        loadGamePlay();
        return;
    }
    // The callback runs only after the loading time, when this screen may be gone; the Ref then
    // yields null and nothing loads.
    platform::Ref<LevelSelectionManager> self(this);
    manager->enableLoading(
        [self] {
            if (auto* s = self.get()) s->loadGamePlay();
        },
        kGamePlayLoadingSeconds);
}

void LevelSelectionManager::setCurrentLevelBound(const platform::Value& text) {
    // A binding's "(3)" arrives as a number, "('3')" as text: both name the level.
    if (const auto* i = std::get_if<int>(&text.v))
        setCurrentLevel(std::to_string(*i));
    else
        setCurrentLevel(text.asString());
}

void LevelSelectionManager::loadGamePlay() {
    world().loadScene("GamePlay");
}

}  // namespace Qor
