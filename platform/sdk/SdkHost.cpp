#include "platform/sdk/SdkHost.h"

#include "platform/core/Screen.h"
#include "platform/sdk/SdkOverlay.h"

namespace platform {

SdkHost::SdkHost(World& world, SdkSettings settings)
    : world_(world), core_(std::make_shared<SdkCore>(world.log(), std::move(settings))) {
    core_->analytics.dataDir = [this] {
        const auto* paths = world_.service<AppPaths>();
        return paths ? paths->dataDir : std::filesystem::path();
    };
    core_->onScreenChanged = [this] { raiseOverlay(); };
    world_.setService<SdkHost>(this);
    world_.addSystem(this, SystemOrder::Sdk);
}

SdkHost::~SdkHost() {
    world_.removeSystem(this);
    if (world_.service<SdkHost>() == this) world_.setService<SdkHost>(nullptr);
    // The core is shared and may outlive this host, so both callbacks that capture this are
    // cleared here.
    core_->analytics.dataDir = nullptr;
    core_->onScreenChanged = nullptr;
    if (auto* o = overlay_.get()) world_.destroy(*o);
}

void SdkHost::frameBegin(World& world) {
    if (const auto* screen = world.service<Screen>()) {
        // The app goes to the background when its window is minimised or hidden, and comes
        // back when it is restored; a window merely losing focus stays in the foreground.
        const int shown = screen->visible ? 1 : 0;
        if (shown_ >= 0 && shown != shown_) core_->raiseAppState(shown == 1);
        shown_ = shown;
    }
    core_->frame(world.time().unscaledTime);
}

void SdkHost::sceneChanged(World&) {
    // The new scene's GUI components draw after an older overlay: come back on top.
    if (core_->showing() || !core_->banners().empty()) raiseOverlay();
}

void SdkHost::raiseOverlay() {
    if (auto* old = overlay_.get()) world_.destroy(*old);
    GameObject& o = world_.createObject("SdkOverlay");
    world_.dontDestroyOnLoad(o);
    o.addComponent<SdkOverlay>();
    overlay_ = Ref<GameObject>(&o);
}

}  // namespace platform
