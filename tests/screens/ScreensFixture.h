#pragma once
// A world for the menu framework built in code: scenes that hold nothing (so a scene change
// only clears what the test built), the tween service, scripted keys and a profile in memory.
// The framework's statics are reset as a fresh launch has them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "screens/ScreensComponents.h"
#include "tests/support/EmptyScenes.h"

namespace Qor::test {

inline void resetFrameworkStatics() {
    MenuScreenGeneric::currentScreen.reset();
    MenuScreenGeneric::_currentFullScreen.reset();
    FullScreen::_initialFullScreen = FullScreenName::MainMenu;
    MenuManager::Instance.reset();
    MenuManager::cash = -1;
    Loading::isLoading = false;
    Loading::popupIndex = 0;
    Loading::splashAdDone = false;
    LevelSelectionManager::_CurrentMode = 0;
    LevelSelectionManager::_CurrentLevel = 0;
    LevelSelectionManager::_TotalLevels = 0;
}

struct ScreensWorld : ::testing::Test {
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
    platform::World world{log};
    platform::Tweener tween{world};
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::inMemory();
    platform::Input input{log};
    testsupport::EmptyScenes scenes{{"menu", "GamePlay", "MainMenu_New"}};

    ScreensWorld() {
        log.addSink(sink);
        world.setService(prefs.get());
        world.setService(&input);
        world.addSystem(&input);
        world.setSceneSource(&scenes);
        resetFrameworkStatics();
    }
    ~ScreensWorld() override {
        world.shutdown();
        world.removeSystem(&input);
        resetFrameworkStatics();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Frames until `done` holds (at most `limit` seconds); the seconds it took.
    template <class F>
    double secondsUntil(F done, double limit = 10) {
        const double start = world.time().unscaledTime;
        while (!done() && world.time().unscaledTime - start < limit) frames(1);
        return world.time().unscaledTime - start;
    }

    // A screen on its own object, with a panel object (inactive) to show.
    template <class S = FullScreen>
    S& makeScreen(const std::string& name) {
        auto& holder = world.createObject(name);
        auto& panel = world.createObject(name + "Panel");
        panel.setActive(false);
        auto& s = holder.addComponent<S>();
        s.screensNavigationProperties.screenName = name;
        s.screensNavigationProperties.panel = &panel;
        return s;
    }
    // Gives a screen the five sliding parts and a background, each standing where `at` says.
    void addParts(MenuScreenGeneric& s, bool out) {
        auto& a = s.screenAnimProperties;
        a.leftOut = -900, a.rightOut = 900, a.topOut = 400, a.bottomOut = -300, a.centerOut = -1100;
        auto* panel = s.screensNavigationProperties.panel.get();
        auto part = [&](const char* n, glm::vec2 outAt) {
            auto& o = world.createObject(n, panel);
            auto& r = o.addComponent<platform::RectTransform>();
            r.anchoredPosition = out ? outAt : glm::vec2(0);
            return &r;
        };
        a.left = part("Left", {a.leftOut, 0});
        a.right = part("Right", {a.rightOut, 0});
        a.top = part("Top", {0, a.topOut});
        a.bottom = part("Bottom", {0, a.bottomOut});
        a.center = part("Center", {0, a.centerOut});
        auto& bg = world.createObject("Bg", panel).addComponent<platform::Image>();
        bg.color.a = out ? 0.f : 1.f;
        bg.raycastTarget = !out;
        a.bg = &bg;
    }
    // A menu manager whose loading screen runs `seconds` and closes itself.
    MenuManager& makeManager(float seconds = 1) {
        auto& m = world.createObject("MenuManager").addComponent<MenuManager>();
        auto& l = world.createObject("Loading");
        l.setActive(false);
        l.addComponent<Loading>().totalLoadingTime = seconds;
        m.loading = &l;
        return m;
    }
    static bool shown(const MenuScreenGeneric& s) {
        auto* p = s.screensNavigationProperties.panel.get();
        return p && p->activeSelf();
    }
};

}  // namespace Qor::test
