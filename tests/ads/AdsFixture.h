#pragma once
// A world with the simulated ad services and the persistent ads object, stepped at 60
// frames a second of virtual time. Shown ads close themselves after `close` seconds unless a
// test closes them first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsAdopter.h"
#include "ads/AdsComponents.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/SdkHost.h"

namespace adstest {

using namespace ads;

// Resets the process-wide statics of the ads around a test.
struct AdsStatics {
    AdsStatics(platform::Log& log) {
        AdsAdopter::clearAll();
        AdsAdopter::setLog(&log);
        AdsManager1::resetAlternation();
    }
    ~AdsStatics() {
        AdsAdopter::clearAll();
        AdsAdopter::setLog(nullptr);
        AdsManager1::resetAlternation();
    }
};

struct AdsFixture : ::testing::Test {
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
    AdsStatics statics{log};
    platform::World world{log};
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::inMemory();
    platform::SdkSettings settings;
    std::unique_ptr<platform::SdkHost> sdk;

    AdsFixture() {
        log.addSink(sink);
        world.setService(prefs.get());
    }
    // The services with these settings, then the ads object, then its first frame.
    AdsManager1& start(const std::string& sdkSettings = "") {
        EXPECT_EQ(settings.apply(sdkSettings), std::nullopt);
        sdk = std::make_unique<platform::SdkHost>(world, settings);
        auto& m = createAdsObjects(world);
        frames(1);
        return m;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // What is on screen, as "network / format", or "none".
    std::string onScreen() {
        auto* p = sdk->core().showing();
        return p ? p->network + " / " + p->format : "none";
    }
    // The ad a request put on screen; the player closes it at once.
    template <class F>
    std::string shownBy(F request) {
        request();
        std::string s = onScreen();
        sdk->core().closeShowing();
        return s;
    }
    size_t count(const char* line) const { return sink->count(line); }
};

}  // namespace adstest
