/*
 * Moves a menu from screen to screen: leaving one fires its eventBeforeDisabling and hides or
 * slides out its panel, and entering the next makes it current, shows its panel and fires
 * eventAfterEnabling. The goto methods choose by shouldAnimate between an immediate switch and the
 * animatedNavigation routine, and both end in navigate, which enables the target directly or at
 * the end of a loading run. The static currentScreen and _currentFullScreen link the screens: the
 * back key acts on the first, and an overlay takes its way back from the second.
 */
#include "screens/MenuScreenGeneric.h"

#include "game/SceneHelpers.h"
#include "platform/core/World.h"
#include "platform/input/Binding.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/UiTweens.h"
#include "screens/MenuManager.h"

namespace Qor {

using platform::Ref;

namespace {

// The background fades take this long whatever the slide times are.
constexpr float kFadeSeconds = 0.3f;

// A new motion replaces any still running on the same part, so an interrupted slide never
// fights the one that follows it.
void slide(platform::World& world, const Ref<platform::RectTransform>& part, glm::vec2 to,
           float seconds) {
    // Parts that a screen doesn't have are empty refs and are skipped. The kill has to come before
    // moveAnchored, or it would stop the new motion too.
    auto* rect = part.get();
    if (!rect) return;
    if (auto* tw = world.service<platform::Tweener>()) tw->kill(*rect);
    platform::moveAnchored(*rect, to, seconds);
}

}  // namespace

// Scene-file bindings run first, then the listeners added from code, each in a guarded call of its
// own.
void customEvent::invoke(platform::Component& owner) {
    platform::invokeBindings(owner.world(), owner.gameObject(), bindings, {}, owner.describe());
    // The loop runs over a copy, so a listener that changes listeners_ doesn't invalidate it; such
    // a change counts from the next invoke.
    const auto listeners = listeners_;
    for (const auto& f : listeners) owner.world().guarded(owner, "event listener", [&] { f(); });
}

// --- Scene-file description ---------------------------------------------------------------

void MenuScreenGeneric::describe(platform::ClassBuilder<MenuScreenGeneric>& c) {
    using M = MenuScreenGeneric;
    using platform::GameObject;
    using platform::Image;
    using platform::RectTransform;
    // The nested fields sit inside member structs, out of reach of a plain member pointer of this
    // class, so each is registered with a lambda that returns a reference to it. The auto&
    // matters: a plain auto would return a copy.
    nestedField<std::vector<std::string>>(
        c, "eventAfterEnabling", [](M & m) -> auto& { return m.eventAfterEnabling.bindings; });
    nestedField<std::vector<std::string>>(
        c, "eventBeforeDisabling", [](M & m) -> auto& { return m.eventBeforeDisabling.bindings; });
    c.field("showLoadingWhileNext", &M::showLoadingWhileNext)
        .field("showLoadingWhilePrevious", &M::showLoadingWhilePrevious)
        .field("shouldAnimate", &M::shouldAnimate)
        .field("shouldBeDisabledAfterUse", &M::shouldBeDisabledAfterUse);
    const std::string nav = "screensNavigationProperties.", anim = "screenAnimProperties.";
    nestedField<std::string>(
        c, nav + "screenName",
        [](M & m) -> auto& { return m.screensNavigationProperties.screenName; });
    nestedField<Ref<M>>(
        c, nav + "nextScreen",
        [](M & m) -> auto& { return m.screensNavigationProperties.nextScreen; });
    nestedField<Ref<M>>(
        c, nav + "previousScreen",
        [](M & m) -> auto& { return m.screensNavigationProperties.previousScreen; });
    nestedField<Ref<GameObject>>(
        c, nav + "panel", [](M & m) -> auto& { return m.screensNavigationProperties.panel; });
    nestedField<float>(
        c, anim + "animInTime", [](M & m) -> auto& { return m.screenAnimProperties.animInTime; });
    nestedField<float>(
        c, anim + "animOutTime", [](M & m) -> auto& { return m.screenAnimProperties.animOutTime; });
    nestedField<float>(
        c, anim + "leftOut", [](M & m) -> auto& { return m.screenAnimProperties.leftOut; });
    nestedField<float>(
        c, anim + "rightOut", [](M & m) -> auto& { return m.screenAnimProperties.rightOut; });
    nestedField<float>(
        c, anim + "topOut", [](M & m) -> auto& { return m.screenAnimProperties.topOut; });
    nestedField<float>(
        c, anim + "bottomOut", [](M & m) -> auto& { return m.screenAnimProperties.bottomOut; });
    nestedField<float>(
        c, anim + "centerOut", [](M & m) -> auto& { return m.screenAnimProperties.centerOut; });
    nestedField<float>(
        c, anim + "fadeIn", [](M & m) -> auto& { return m.screenAnimProperties.fadeIn; });
    nestedField<Ref<RectTransform>>(
        c, anim + "left", [](M & m) -> auto& { return m.screenAnimProperties.left; });
    nestedField<Ref<RectTransform>>(
        c, anim + "right", [](M & m) -> auto& { return m.screenAnimProperties.right; });
    nestedField<Ref<RectTransform>>(
        c, anim + "top", [](M & m) -> auto& { return m.screenAnimProperties.top; });
    nestedField<Ref<RectTransform>>(
        c, anim + "bottom", [](M & m) -> auto& { return m.screenAnimProperties.bottom; });
    nestedField<Ref<RectTransform>>(
        c, anim + "center", [](M & m) -> auto& { return m.screenAnimProperties.center; });
    nestedField<Ref<Image>>(
        c, anim + "bg", [](M & m) -> auto& { return m.screenAnimProperties.bg; });
    nestedField<std::vector<Ref<GameObject>>>(
        c, anim + "otherObjects4Animation",
        [](M & m) -> auto& { return m.screenAnimProperties.otherObjects4Animation; });
    // The scene-file name gotoNextScreen leads to gotoNextScreenBound, which turns the optional
    // path into a call of one of the two C++ overloads.
    c.op("gotoNextScreen", &M::gotoNextScreenBound)
        .op("gotoPreviousScreen", static_cast<void (M::*)()>(&M::gotoPreviousScreen))
        .op("enable", static_cast<void (M::*)()>(&M::enable))
        .op("disable", static_cast<void (M::*)()>(&M::disable));
}

void FullScreen::describe(platform::ClassBuilder<FullScreen>& c) {
    c.base<MenuScreenGeneric>().field("fullScreenName", &FullScreen::fullScreenName);
}

void PanelScreen::describe(platform::ClassBuilder<PanelScreen>& c) {
    c.base<MenuScreenGeneric>().field("panelScreenName", &PanelScreen::panelScreenName);
}

void ItemStats::describe(platform::ClassBuilder<ItemStats>& c) {
    c.field("specName", &ItemStats::specName)
        .field("maxAmount", &ItemStats::maxAmount)
        .field("minimumAmount", &ItemStats::minimumAmount)
        .field("currentAmount", &ItemStats::currentAmount)
        .field("barFillableImage", &ItemStats::barFillableImage);
}

void SelectableItem::describe(platform::ClassBuilder<SelectableItem>& c) {
    c.field("name", &SelectableItem::name)
        .field("price", &SelectableItem::price)
        .field("specs", &SelectableItem::specs);
}

void ItemSelection::describe(platform::ClassBuilder<ItemSelection>& c) {
    c.base<MenuScreenGeneric>()
        .field("selectableItems", &ItemSelection::selectableItems)
        .op("nextItem", &ItemSelection::nextItem)
        .op("previousItem", &ItemSelection::previousItem);
}

// --- Enabling and disabling --------------------------------------------------------------

void MenuScreenGeneric::enable() {
    enableScreen();
}

// The order matters: currentScreen is set before the event fires, so a handler that calls
// backButton acts on this screen, and the panel is active before its parts move. With
// shouldAnimate the event fires as the slide starts, not when it has ended.
void MenuScreenGeneric::enableScreen() {
    currentScreen = this;
    world().log().info(screensNavigationProperties.screenName);
    const auto& panel = screensNavigationProperties.panel;
    if (!game::activeSelf(panel)) game::setActive(panel, true);
    if (shouldAnimate)
        animateIn();
    else
        bringInAtOnce();
    world().log().info("game object name: " + gameObject().name());
    eventAfterEnabling.invoke(*this);
}

// _currentFullScreen changes only after enableScreen, so handlers of eventAfterEnabling still find
// the earlier page in it.
void FullScreen::enable() {
    enableScreen();
    _currentFullScreen = currentScreen;
}

// A previousScreen given by the scene file is overwritten on each enable. This happens before
// enableScreen, so an event handler that goes back already finds the right page.
void PanelScreen::enable() {
    // Back from an overlay always returns to the page it was opened over.
    screensNavigationProperties.previousScreen = _currentFullScreen;
    enableScreen();
}

// The event fires while the panel is still active and in place. currentScreen isn't cleared here:
// it goes on naming this screen until another is enabled.
void MenuScreenGeneric::disable() {
    eventBeforeDisabling.invoke(*this);
    if (shouldAnimate)
        animateOut();  // the panel stays active, moved out and faded
    else
        game::setActive(screensNavigationProperties.panel, false);
}

// --- Navigation --------------------------------------------------------------------------

void MenuScreenGeneric::gotoNextScreen() {
    // The empty target tells the routine to take nextScreen itself.
    if (shouldAnimate)
        startRoutine(animatedNavigation({}, true));
    else
        gotoNextScreen(screensNavigationProperties.nextScreen.get());
}

// A null nextScreen has two outcomes: the animated path falls back to the screen's own nextScreen,
// while the immediate path stays where it is. The null check comes before disable, so the panel
// isn't hidden with nothing to replace it.
void MenuScreenGeneric::gotoNextScreen(MenuScreenGeneric* nextScreen) {
    if (shouldAnimate) {
        startRoutine(animatedNavigation(nextScreen, true));
        return;
    }
    if (!nextScreen) return;
    disable();
    navigate(nextScreen, showLoadingWhileNext);
}

void MenuScreenGeneric::gotoPreviousScreen() {
    if (shouldAnimate) {
        startRoutine(animatedNavigation({}, false));
        return;
    }
    // Empty when no previous screen was set or when it has been destroyed; the panel then stays
    // up.
    auto* target = screensNavigationProperties.previousScreen.get();
    if (!target) return;
    disable();
    navigate(target, showLoadingWhilePrevious);
}

// A path that leads to no object, or to one without a screen component, is logged and leaves the
// current screen open.
void MenuScreenGeneric::gotoNextScreenBound(const platform::Value& target) {
    const std::string path = target.asString();
    if (path.empty()) {
        gotoNextScreen();
        return;
    }
    auto* object = platform::findObjectAnyState(world(), path);
    auto* screen = object ? object->getComponent<MenuScreenGeneric>() : nullptr;
    if (!screen) {
        world().log().error(Component::describe() + ": no screen at '" + path + "' to go to");
        return;
    }
    gotoNextScreen(screen);
}

// The call is virtual, so a subclass that overrides gotoPreviousScreen also decides what the back
// key does.
void MenuScreenGeneric::backButton() {
    if (auto* screen = currentScreen.get()) screen->gotoPreviousScreen();
}

void MenuScreenGeneric::navigate(MenuScreenGeneric* target, bool throughLoading) {
    if (!target) return;
    if (!throughLoading) {
        target->enable();
        return;
    }
    // The loading run may outlast the target, so the callback holds a Ref and checks it instead of
    // keeping the raw pointer.
    Ref<MenuScreenGeneric> handle(target);
    MenuManager::runThroughLoading(
        world(),
        [handle] {
            if (auto* t = handle.get()) t->enable();
        },
        "showing " + target->gameObject().name());
}

// Resolves the target, slides this screen out, waits, then shows the target. With the default
// animOutTime of 0.3 the next screen is enabled about 0.3 s after this one began to leave, or
// later if a loading run comes in between. The target is held as a Ref across the wait: if its
// screen is destroyed meanwhile, get() gives null and navigate does nothing.
platform::Routine MenuScreenGeneric::animatedNavigation(Ref<MenuScreenGeneric> target, bool next) {
    if (next) world().log().info("next coroutine");
    if (!target)
        target = next ? screensNavigationProperties.nextScreen
                      : screensNavigationProperties.previousScreen;
    if (target) {
        disable();
        co_await platform::WaitSeconds{screenAnimProperties.animOutTime};
        navigate(target.get(), next ? showLoadingWhileNext : showLoadingWhilePrevious);
    }
    // disable leaves an animated panel active, so this is the step that switches it off. It comes
    // after the wait so that the slide out can be seen, and it is reached without a target too.
    if (shouldBeDisabledAfterUse) game::setActive(screensNavigationProperties.panel, false);
}

// Only the main menu's page listens, so other full screens don't answer the same key press. The
// key acts on currentScreen, which may be an overlay opened over the main menu.
void FullScreen::update() {
    if (fullScreenName != FullScreenName::MainMenu) return;
    auto* input = world().service<platform::Input>();
    if (input && input->getKeyDown("escape")) backButton();
}

// --- Animations ----------------------------------------------------------------------------

void MenuScreenGeneric::animateIn() {
    auto& a = screenAnimProperties;
    if (auto* bg = a.bg.get()) {
        if (auto* tw = world().service<platform::Tweener>()) tw->kill(*bg);
        Ref<platform::Image> handle(bg);
        // Raycasts are switched on once the fade has finished; the handle covers an image
        // destroyed before that.
        platform::fadeAlpha(*bg, a.fadeIn, kFadeSeconds).onComplete([handle] {
            if (auto* b = handle.get()) b->raycastTarget = true;
        });
    }
    // Zero is the resting place of each part. With leftOut at -800 and animInTime at 0.2, a left
    // part that had slid out travels from x -800 back to 0 in 0.2 s.
    for (const auto* part : {&a.left, &a.right, &a.top, &a.bottom, &a.center})
        slide(world(), *part, {0, 0}, a.animInTime);
}

void MenuScreenGeneric::animateOut() {
    auto& a = screenAnimProperties;
    if (auto* bg = a.bg.get()) {
        if (auto* tw = world().service<platform::Tweener>()) tw->kill(*bg);
        Ref<platform::Image> handle(bg);
        // The background goes on taking raycasts until it is fully transparent. The fade lasts 0.3
        // s whatever animOutTime is, so with an animOutTime of 0.1 the next screen can be enabled
        // while this one is still fading.
        platform::fadeAlpha(*bg, 0, kFadeSeconds).onComplete([handle] {
            if (auto* b = handle.get()) b->raycastTarget = false;
        });
    }
    // Side parts leave along x and the others along y, with the other coordinate going to 0. An
    // out value left at its default of 0 keeps the part at its resting place.
    slide(world(), a.left, {a.leftOut, 0}, a.animOutTime);
    slide(world(), a.right, {a.rightOut, 0}, a.animOutTime);
    slide(world(), a.top, {0, a.topOut}, a.animOutTime);
    slide(world(), a.bottom, {0, a.bottomOut}, a.animOutTime);
    slide(world(), a.center, {0, a.centerOut}, a.animOutTime);
}

// fadeIn plays no role here: the background goes straight to full alpha, and with no fade to wait
// for it takes raycasts at once.
void MenuScreenGeneric::bringInAtOnce() {
    auto& a = screenAnimProperties;
    if (auto* bg = a.bg.get()) {
        bg->setAlpha(1);
        bg->raycastTarget = true;
    }
    for (const auto* part : {&a.top, &a.bottom, &a.left, &a.right})
        if (auto* rect = part->get()) rect->anchoredPosition = {0, 0};
}

}  // namespace Qor
