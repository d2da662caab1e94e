#include "game/MissionState.h"

#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkHost.h"

namespace game {

namespace {
struct Hold {
    bool on = false;
    float timeScale = 1;
    bool audioPaused = false;
};
Hold hold;
}  // namespace

bool adShowing(platform::World& world) {
    auto* host = world.service<platform::SdkHost>();
    return host && host->core().showing();
}

bool holdForAds(platform::World& world) {
    const bool up = adShowing(world);
    if (up == hold.on) return up;
    auto* audio = world.service<platform::Audio>();
    auto& time = world.time();
    if (up) {
        hold = {true, time.timeScale, audio && audio->paused()};
        time.timeScale = 0;
        if (audio) audio->setPaused(true);
    } else {
        hold.on = false;
        // What the game set while the ad was up (a pause, a result) wins over what was saved.
        if (time.timeScale == 0) time.timeScale = hold.timeScale;
        if (audio) audio->setPaused(hold.audioPaused);
    }
    return up;
}

bool adHoldOn() {
    return hold.on;
}

}  // namespace game
