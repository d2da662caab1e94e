/*
 * Opens the first screen of a menu scene and sends later transitions through the scene's loading
 * screen when it has one. awake publishes the manager in Instance and reads the cash; start then
 * opens the page chosen by FullScreen::_initialFullScreen, which is static and so can be set from
 * an earlier scene. Screens reach the loading run through the static runThroughLoading, with no
 * manager at hand. Where no Loading component is found, the calls that take a callback run it at
 * once, so navigation carries on.
 */
#include "screens/MenuManager.h"

#include "game/SceneHelpers.h"
#include "platform/core/World.h"
#include "screens/Loading.h"
#include "screens/PrefsManager.h"

namespace Qor {

namespace {
// A value outside the enum's names gives "?"; a negative one turns into a huge size_t and fails
// the same bound check.
const char* fullScreenLabel(FullScreenName n) {
    static const auto names = platform::EnumNames<FullScreenName>::get();
    const auto i = static_cast<size_t>(n);
    return i < names.size() ? names[i].c_str() : "?";
}
}  // namespace

void MenuManager::describe(platform::ClassBuilder<MenuManager>& c) {
    using M = MenuManager;
    c.field("settingPanel", &M::settingPanel)
        .field("quitPanel", &M::quitPanel)
        .field("notEnoughCashPanel", &M::notEnoughCashPanel)
        .field("watchVideoToGetCash", &M::watchVideoToGetCash)
        .field("loading", &M::loading)
        .field("allFullScreens", &M::allFullScreens);
    // The cast picks the overload without arguments, as enableLoading has three.
    c.op("setInitialScreen", &M::setInitialScreen)
        .op("enableLoading", static_cast<void (M::*)()>(&M::enableLoading))
        .op("backButton", &M::backButton)
        .op("quitYes", &M::quitYes);
}

void MenuManager::awake() {
    Instance = this;
    // cash is static, so a later menu scene keeps the value already read; only a negative one is
    // fetched from the profile.
    if (cash < 0)
        if (auto* prefs = game::prefsOf(world())) cash = PrefsManager::getCashValue(*prefs);
}

void MenuManager::start() {
    setInitialScreen();
}

void MenuManager::setInitialScreen() {
    for (const auto& s : allFullScreens)
        if (auto* screen = s.get();
            screen && screen->fullScreenName == FullScreen::_initialFullScreen) {
            screen->enable();
            return;
        }
    // A menu without the asked-for page opens on its first one rather than on nothing.
    for (const auto& s : allFullScreens)
        if (auto* screen = s.get()) {
            world().log().info(std::string("No full screen ") +
                               fullScreenLabel(FullScreen::_initialFullScreen) + " in " +
                               gameObject().name() + ": opening " + screen->gameObject().name());
            screen->enable();
            return;
        }
    world().log().error(Component::describe() + ": allFullScreens lists no screen to open");
}

Loading* MenuManager::loadingScreen() const {
    auto* o = loading.get();
    return o ? o->getComponent<Loading>() : nullptr;
}

void MenuManager::enableLoading() {
    game::setActive(loading, true);
}

void MenuManager::enableLoading(std::function<void()> eventAfterLoading) {
    auto* l = loadingScreen();
    if (!l) {
        world().log().info("No loading screen in " + gameObject().name() + ": going on directly");
        // Calling an empty std::function throws, hence the check.
        if (eventAfterLoading) eventAfterLoading();
        return;
    }
    // Added before the object is activated, so the listener is in place for whatever activation
    // sets off.
    l->eventAfterLoading.addListener(std::move(eventAfterLoading));
    game::setActive(loading, true);
}

void MenuManager::enableLoading(std::function<void()> eventAfterLoading, float totalLoadingTime) {
    auto* l = loadingScreen();
    if (!l) {
        world().log().info("No loading screen in " + gameObject().name() + ": going on directly");
        if (eventAfterLoading) eventAfterLoading();
        return;
    }
    // Unlike the overload above, this one also sets the duration and clears disableAtCompletion;
    // nothing here restores either afterwards.
    l->disableAtCompletion = false;
    l->eventAfterLoading.addListener(std::move(eventAfterLoading));
    l->totalLoadingTime = totalLoadingTime;
    game::setActive(loading, true);
}

void MenuManager::backButton() {
    MenuScreenGeneric::backButton();
}

void MenuManager::quitYes() {
    world().quit();
}

void MenuManager::runThroughLoading(platform::World& world, std::function<void()> after,
                                    const std::string& what) {
    // Instance may be empty, or its scene may have no Loading; after still runs, so callers need
    // not check.
    auto* manager = Instance.get();
    if (!manager || !manager->loadingScreen()) {
        world.log().info("No loading screen: " + what + " directly");
        if (after) after();
        return;
    }
    manager->enableLoading(std::move(after));
}

}  // namespace Qor
