#pragma once
// A world with the simulated SDK services, stepped at 60 frames a second of virtual time.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/sdk/SdkHost.h"

namespace sdktest {

using namespace platform;

struct SdkFixture : ::testing::Test {
    Log log;
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    World world{log};
    std::unique_ptr<SdkHost> sdk;

    SdkFixture() { log.addSink(sink); }
    // Made on first use, so a test can change the settings first.
    SdkSettings settings;
    SdkHost& host() {
        if (!sdk) sdk = std::make_unique<SdkHost>(world, settings);
        return *sdk;
    }
    void frames(int n) {
        host();
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
};

}  // namespace sdktest
