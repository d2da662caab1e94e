#pragma once
// The menu scene's manager: opens the initial full screen, owns the loading screen and
// offers quit and back. The one of the current menu scene is Instance (empty once its scene
// is gone). The scene's controls enable the four panels; nothing here reads them.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "screens/MenuScreenGeneric.h"

namespace Qor {

class Loading;

class MenuManager : public platform::Component {
    KV_COMPONENT(MenuManager)
  public:
    platform::Ref<platform::GameObject> settingPanel, quitPanel, notEnoughCashPanel,
        watchVideoToGetCash;
    platform::Ref<platform::GameObject> loading;  // carries the Loading component
    std::vector<platform::Ref<FullScreen>> allFullScreens;

    static inline platform::Ref<MenuManager> Instance;
    // The framework's cash as last read from the profile; negative: not read yet.
    static inline float cash = -1;

    static void describe(platform::ClassBuilder<MenuManager>& c);
    void awake() override;
    void start() override;

    void setInitialScreen();
    void enableLoading();
    void enableLoading(std::function<void()> eventAfterLoading);
    void enableLoading(std::function<void()> eventAfterLoading, float totalLoadingTime);
    void backButton();
    void quitYes();

    // The Loading on the loading object, or null.
    Loading* loadingScreen() const;

    // Runs `after` at the end of a run of the current menu's loading screen. Without a live
    // manager or loading screen it runs at once, with one log line naming `what`.
    static void runThroughLoading(platform::World& world, std::function<void()> after,
                                  const std::string& what);
};

}  // namespace Qor
