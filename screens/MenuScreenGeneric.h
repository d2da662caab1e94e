#pragma once
// The menu screens: a menu scene is a set of screens, each with a panel; one is current at
// a time. A screen goes to its next or previous screen, with or without its slide and fade
// animation, directly or through the loading screen. A full screen is a whole page; a panel
// screen is an overlay that always goes back to the full screen it was opened over.
//
// The current screens are kept across scene loads in handles: once their scene is gone they
// read as none, so the back key and the menu's manager never reach a destroyed screen.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "screens/CustomEvent.h"

namespace Qor {

class MenuScreenGeneric;

struct ScreensNavigationProperties {
    std::string screenName;  // logged when the screen is enabled
    platform::Ref<MenuScreenGeneric> nextScreen;
    platform::Ref<MenuScreenGeneric> previousScreen;
    platform::Ref<platform::GameObject> panel;  // the screen's content, switched as a whole
};

struct ScreensAnimationProperties {
    float animInTime = 0.2f;
    float animOutTime = 0.3f;  // also how long a navigation waits before the next screen shows
    float leftOut = 0, rightOut = 0;                 // anchored x the side parts slide out to
    float topOut = 0, bottomOut = 0, centerOut = 0;  // anchored y the others slide out to
    float fadeIn = 1;                                // background alpha after an animated enable
    platform::Ref<platform::RectTransform> left, right, top, bottom, center;
    platform::Ref<platform::Image> bg;  // fades; blocks touches while shown
    // Listed for the animations, which leave them as they are.
    std::vector<platform::Ref<platform::GameObject>> otherObjects4Animation;
};

class MenuScreenGeneric : public platform::Component {
    KV_COMPONENT(MenuScreenGeneric)
  public:
    customEvent eventAfterEnabling;
    customEvent eventBeforeDisabling;
    bool showLoadingWhileNext = false;
    bool showLoadingWhilePrevious = false;
    bool shouldAnimate = false;
    bool shouldBeDisabledAfterUse = false;
    ScreensNavigationProperties screensNavigationProperties;
    ScreensAnimationProperties screenAnimProperties;

    // The screen enabled last, and the full screen enabled last; empty once destroyed.
    static inline platform::Ref<MenuScreenGeneric> currentScreen;
    static inline platform::Ref<MenuScreenGeneric> _currentFullScreen;

    static void describe(platform::ClassBuilder<MenuScreenGeneric>& c);

    virtual void gotoNextScreen();
    virtual void gotoNextScreen(MenuScreenGeneric* nextScreen);
    virtual void gotoPreviousScreen();
    virtual void enable();
    virtual void disable();

    // The current screen goes back; nothing without one.
    static void backButton();

    // For scene bindings: no argument goes to nextScreen; a text argument is the path of the
    // object whose screen to go to.
    void gotoNextScreenBound(const platform::Value& target);

  protected:
    // Steps 1-6 of enabling, shared by the subclasses' overrides.
    void enableScreen();

  private:
    void navigate(MenuScreenGeneric* target, bool throughLoading);
    platform::Routine animatedNavigation(platform::Ref<MenuScreenGeneric> target, bool next);
    void animateIn();
    void animateOut();
    void bringInAtOnce();
};

enum class FullScreenName {
    MainMenu = 0,
    ItemSelection = 1,
    ModeSelection = 2,
    LevelSelection = 3
};
enum class PanelScreenName { QuitPanel = 0, SettingPanel = 1 };

class FullScreen : public MenuScreenGeneric {
    KV_COMPONENT(FullScreen)
  public:
    FullScreenName fullScreenName = FullScreenName::MainMenu;
    // Which full screen the menu's manager opens first; kept across scene loads.
    static inline FullScreenName _initialFullScreen = FullScreenName::MainMenu;

    static void describe(platform::ClassBuilder<FullScreen>& c);
    void enable() override;
    void update() override;  // the back key, on the main menu's screen only
};

class PanelScreen : public MenuScreenGeneric {
    KV_COMPONENT(PanelScreen)
  public:
    PanelScreenName panelScreenName = PanelScreenName::QuitPanel;

    static void describe(platform::ClassBuilder<PanelScreen>& c);
    void enable() override;
};

class GunSelection : public MenuScreenGeneric {
    KV_COMPONENT(GunSelection)
  public:
    static void describe(platform::ClassBuilder<GunSelection>& c) { c.base<MenuScreenGeneric>(); }
};

// One statistic of an item; the scene draws its bar. Records held as components so that a
// scene file can list them. Nothing reads their figures yet.
class ItemStats : public platform::Component {
    KV_COMPONENT(ItemStats)
  public:
    std::string specName;
    float maxAmount = 0, minimumAmount = 0, currentAmount = 0;
    platform::Ref<platform::Image> barFillableImage;

    static void describe(platform::ClassBuilder<ItemStats>& c);
};

// An item offered on a selection screen.
class SelectableItem : public platform::Component {
    KV_COMPONENT(SelectableItem)
  public:
    std::string name;
    float price = 0;
    std::vector<platform::Ref<ItemStats>> specs;

    static void describe(platform::ClassBuilder<SelectableItem>& c);
};

class ItemSelection : public MenuScreenGeneric {
    KV_COMPONENT(ItemSelection)
  public:
    std::vector<platform::Ref<SelectableItem>> selectableItems;

    static void describe(platform::ClassBuilder<ItemSelection>& c);
    void nextItem() {}
    void previousItem() {}
    int currentItemIndex() const { return _currentItemIndex; }

  private:
    int _currentItemIndex = 0;
};

}  // namespace Qor

template <>
struct platform::EnumNames<Qor::FullScreenName> {
    static std::vector<std::string> get() {
        return {"MainMenu", "ItemSelection", "ModeSelection", "LevelSelection"};
    }
};
template <>
struct platform::EnumNames<Qor::PanelScreenName> {
    static std::vector<std::string> get() { return {"QuitPanel", "SettingPanel"}; }
};
