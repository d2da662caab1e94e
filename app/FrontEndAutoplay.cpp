/*
 * Plays the three front-end scenes with at most one click a frame. Each frame the scene name picks
 * a handler, which looks up the visible buttons, waits for the shared timers to allow a press,
 * then clicks and restarts the press timer. What to buy is worked out afresh from the saved
 * profile each time, so a purchase shows up as a new answer, not as stored progress. Flags carry
 * decisions between scenes: whether to shop before the next mission, and whether the store has
 * been given up. Mission results feed a tally that is printed once.
 */
#include "app/FrontEndAutoplay.h"

#include <algorithm>
#include <cstdio>

#include "app/ScreenButtons.h"
#include "frontend/SelectionLevel.h"
#include "frontend/StoreController.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiSystem.h"

namespace app {

namespace {

using Category = frontend::StoreController::Category;
namespace keys = game::ProfileKeys;

constexpr double kRead = 1.0;          // a screen is looked at this long before a press
constexpr double kPressAgain = 1.2;    // presses this far apart (a slide, a fade in between)
constexpr int kGiveUpAfterLosses = 6;  // one mission lost this often ends the campaign
constexpr double kStoreGiveUp = 40;    // seconds in the store before it stops trying to buy

// The store's prices, as the store screen shows them for the item on show.
int shownPrice(const frontend::StoreController& store) {
    const std::vector<int>* prices = nullptr;
    switch (store.category()) {
        case Category::Weapons:
            prices = &store.priceOfGunItems;
            break;
        case Category::Armour:
            prices = &store.priceOfArmourItems;
            break;
        case Category::HealthKits:
            prices = &store.priceOfHealthKitItems;
            break;
        case Category::Bullets:
            prices = &store.priceOfBulletsItems;
            break;
        case Category::None:
            break;
    }
    const int i = store.counter(store.category());
    // -1 stands for no category or an index outside the list; it can't equal the price of wanted
    // armour or a rifle, which is above 0.
    return prices && i >= 0 && static_cast<size_t>(i) < prices->size() ? (*prices)[size_t(i)] : -1;
}

const char* tabWord(Category c) {
    switch (c) {
        case Category::Weapons:
            return "RIFLES";
        case Category::Armour:
            return "ARMOUR";
        case Category::HealthKits:
            return "HEALTH";
        case Category::Bullets:
            return "BULLETS";
        case Category::None:
            break;
    }
    return "";
}

// An immediate-mode button of mission selection, by its style's name.
const platform::UiSystem::ButtonRecord* guiButton(const platform::World& world, const char* style) {
    // Matches a bar followed by the style name anywhere in a button's content and takes the first
    // hit. The pointer refers to the UI system's own record, so use it at once and don't keep it.
    auto* ui = world.service<platform::UiSystem>();
    if (!ui) return nullptr;
    for (auto& b : ui->lastButtons())
        if (b.content.find(std::string("|") + style) != std::string::npos) return &b;
    return nullptr;
}

platform::Rect rectOf(const platform::GameObject* o) {
    auto* rt = o ? o->getComponent<platform::RectTransform>() : nullptr;
    return rt ? rt->screenRect() : platform::Rect{};
}

}  // namespace

bool FrontEndAutoplay::ready(double now) const {
    // Both waits must be over. A scene entered at 10.0 with the last press at 9.9 allows a press
    // from 11.1, because the press gap ends after the reading time.
    return now - sceneSince_ >= kRead && now - lastPress_ >= kPressAgain;
}

void FrontEndAutoplay::pressed(platform::World& world, double now, const std::string& what) {
    lastPress_ = now;
    world.log().info("autoplay: pressed " + what);
}

bool FrontEndAutoplay::play(platform::World& world, platform::Input& input, double now) {
    const std::string scene = world.activeSceneName();
    // Must run before the handlers: ready() and the store's time limit both count from
    // sceneSince_.
    if (scene != scene_) scene_ = scene, sceneSince_ = now;
    if (scene == "MainMenu_New") return playMainMenu(world, input, now);
    if (scene == "Store") return playStore(world, input, now);
    if (scene == "MissionSelection") return playSelection(world, input, now);
    return false;
}

bool FrontEndAutoplay::playMainMenu(platform::World& world, platform::Input& input, double now) {
    // Without this flag missionEnded() and finish() do nothing, so a run that starts directly in a
    // mission prints no campaign line.
    campaign_ = true;
    const auto buttons = visibleButtons(world);
    const OnScreen* play = findWord(buttons, "PLAY");
    if (play && ready(now)) {
        input.click(play->rect.center());
        pressed(world, now, "PLAY");
    }
    return true;
}

// Armour and rifles in turn, armour first, each the next one up and only once the coins are
// there (no saving up past a cheaper buy); a pack of kits when the stock is empty.
std::optional<FrontEndAutoplay::Purchase> FrontEndAutoplay::nextPurchase(
    const platform::World& world) const {
    auto* prefs = world.service<platform::Prefs>();
    auto* store = world.findObjectOfType<frontend::StoreController>();
    if (!prefs) return std::nullopt;
    const int coins = game::read(*prefs, keys::TotalCash);
    // Gives the highest owned index plus one, not the number of flags set: flags 0 and 2 alone
    // give 3. The result doubles as the index of the next item up.
    auto owned = [&](auto key, int count) {
        int n = 0;
        for (int i = 0; i < count; ++i)
            if (game::isFlagSet(*prefs, key(i))) n = i + 1;
        return n;
    };
    const int armours = owned(keys::armourBought, game::kArmourCount);
    const int rifles = std::max(1, owned(keys::gunBought, game::kRifleCount));  // 0 is free
    // Prices as the store lists them; without the store on screen, the ones it lists today.
    const std::vector<int> armourPrices =
        store ? store->priceOfArmourItems : std::vector<int>{300, 800, 1400, 2200, 3200};
    const std::vector<int> riflePrices =
        store ? store->priceOfGunItems : std::vector<int>{0, 1500, 2800, 4200, 6500};
    const std::vector<int> kitPrices =
        store ? store->priceOfHealthKitItems : std::vector<int>{200, 500, 1100};

    // A price of -1 marks a line with nothing left to buy.
    const Purchase armour{int(Category::Armour), armours,
                          armours < int(armourPrices.size()) ? armourPrices[size_t(armours)] : -1};
    const Purchase rifle{int(Category::Weapons), rifles,
                         rifles < int(riflePrices.size()) ? riflePrices[size_t(rifles)] : -1};
    // Starting with armours 0 and rifles 1, 0 <= 0 picks armour 0; then 1 <= 0 fails and rifle 1
    // is next; then 1 <= 1 picks armour 1.
    const bool armourTurn = armours <= rifles - 1;
    const Purchase* gear = nullptr;
    if (armour.price > 0 && (armourTurn || rifle.price <= 0))
        gear = &armour;
    else if (rifle.price > 0)
        gear = &rifle;
    // When the gear whose turn it is costs too much, the other line is not tried; only health kits
    // are still considered.
    if (gear && gear->price <= coins) return *gear;

    if (game::read(*prefs, keys::TotalHealthKits) == 0)
        for (int i = 0; i < int(kitPrices.size()); ++i)
            if (!game::isFlagSet(*prefs, keys::healthKitBought(i)) && kitPrices[size_t(i)] <= coins)
                return Purchase{int(Category::HealthKits), i, kitPrices[size_t(i)]};
    return std::nullopt;
}

bool FrontEndAutoplay::wantsStore(const platform::World& world) const {
    // Without the storeGivenUp_ test, mission selection would go back to a store that presses PLAY
    // again, round and round.
    return campaign_ && !storeGivenUp_ && nextPurchase(world).has_value();
}

bool FrontEndAutoplay::playStore(platform::World& world, platform::Input& input, double now) {
    campaign_ = true;
    if (!ready(now)) return true;
    const auto buttons = visibleButtons(world);
    if (now - sceneSince_ > kStoreGiveUp) {
        // Something it wanted would not be bought: not again before the next win.
        if (!storeGivenUp_) world.log().info("autoplay: the store would not sell; on to play");
        storeGivenUp_ = true;
    }
    // The short-of-coins dialogue: it should not come up; if it does, close it and leave.
    if (const OnScreen* ok = findWord(buttons, "OK")) {
        input.click(ok->rect.center());
        pressed(world, now, "OK");
        shopping_ = false;
        return true;
    }
    auto* store = world.findObjectOfType<frontend::StoreController>();
    // Each pass moves one step closer: right tab, then right item, then BUY. With nothing wanted,
    // it clears shopping_ and presses PLAY, so selection goes on to a mission.
    const auto want = store && !storeGivenUp_ ? nextPurchase(world) : std::nullopt;
    if (!want) {
        shopping_ = false;
        if (const OnScreen* play = findWord(buttons, "PLAY")) {
            input.click(play->rect.center());
            pressed(world, now, "PLAY");
        }
        return true;
    }
    const auto category = static_cast<Category>(want->category);
    if (store->category() != category) {
        if (const OnScreen* tab = findWord(buttons, tabWord(category))) {
            input.click(tab->rect.center());
            pressed(world, now, tabWord(category));
        }
        return true;
    }
    const int shown = store->counter(category);
    if (shown != want->item) {
        const auto& arrow = shown < want->item ? store->rightMoveBtn : store->leftMoveBtn;
        const platform::Rect r = rectOf(arrow.get());
        // The width test comes first because a null arrow yields an empty rectangle, which keeps
        // activeInHierarchy() from being called on null.
        if (r.width > 0 && arrow->activeInHierarchy()) {
            input.click(r.center());
            pressed(world, now, shown < want->item ? "the next item" : "the previous item");
        }
        return true;
    }
    if (const OnScreen* buy = findWord(buttons, "BUY"); buy && shownPrice(*store) == want->price) {
        input.click(buy->rect.center());
        pressed(world, now, "BUY (" + std::to_string(want->price) + " coins)");
    }
    return true;
}

bool FrontEndAutoplay::playSelection(platform::World& world, platform::Input& input, double now) {
    campaign_ = true;
    if (!ready(now)) return true;
    auto* selection = world.findObjectOfType<frontend::SelectionLevel>();
    if (!selection || selection->load()) return true;  // loading: wait for the mission
    if (shopping_ || wantsStore(world)) {
        // Stays set until the store clears it, so the trip back is not dropped if the first press
        // has no effect.
        shopping_ = true;
        if (auto* back = guiButton(world, "back")) {
            input.click(back->rect.center());
            pressed(world, now, "back (to the store)");
        }
        return true;
    }
    // The first mission not yet cleared.
    auto* prefs = world.service<platform::Prefs>();
    // Stops at the last mission even when all are cleared; without a profile it stays at 1.
    int next = 1;
    while (prefs && next < game::kMissionCount && game::isLevelCleared(*prefs, next)) ++next;
    const int shown = frontend::SelectionLevel::imageCount;
    // With mission 1 on show and 3 wanted this is "next"; with 5 on show, "previous"; "play" only
    // on a match.
    const char* step = shown < next ? "next" : shown > next ? "previous" : "play";
    if (auto* b = guiButton(world, step)) {
        input.click(b->rect.center());
        pressed(
            world, now,
            std::string(step) + (shown == next ? " (mission " + std::to_string(next) + ")" : ""));
    }
    return true;
}

void FrontEndAutoplay::missionEnded(platform::World& world, int mission, bool won) {
    if (!campaign_ || mission <= 0) return;
    if (won) {
        // A set, so winning the same mission twice counts once.
        won_.insert(mission);
        storeGivenUp_ = false;
        return;
    }
    // Losses add up over the whole run and a win does not reset them. The tally is printed before
    // quitting, and finished_ makes a later finish() call harmless.
    if (++losses_[mission] >= kGiveUpAfterLosses) {
        world.log().info("autoplay: mission " + std::to_string(mission) +
                         " lost too often; the campaign ends");
        finish(world);
        world.quit();
    }
}

int FrontEndAutoplay::retriesOf(int mission) const {
    // Uses find because operator[] would add an entry and can't be called in a const method.
    auto it = losses_.find(mission);
    return it == losses_.end() ? 0 : it->second;
}

void FrontEndAutoplay::finish(platform::World& world) {
    if (!campaign_ || finished_) return;
    finished_ = true;
    int retries = 0, most = 0;
    // Two losses on one mission and three on another give retries 5 and most 3.
    for (auto& [mission, n] : losses_) retries += n, most = std::max(most, n);
    auto* prefs = world.service<platform::Prefs>();
    std::printf("bot: campaign won=%d/%d coins=%d seconds=%.1f frames=%llu retries=%d most=%d\n",
                won(), game::kMissionCount, prefs ? game::read(*prefs, keys::TotalCash) : 0,
                world.time().unscaledTime, static_cast<unsigned long long>(world.time().frameCount),
                retries, most);
    // Pushes the line out now, since piped output is usually buffered.
    std::fflush(stdout);
}

}  // namespace app
