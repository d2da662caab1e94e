#pragma once
// The outside services' stand-in as an engine system. The app makes one per World, after
// the World (so it goes first at shutdown); it registers itself as the World service
// SdkHost and as a System, and removes both when destroyed. Game adapters find it with
// world().service<SdkHost>() and treat its absence as "no ad network in this run".
//
// Frame: frameBegin (stage 1) is the one point where SDK callbacks reach game state:
//   1. wait for the callbacks handed to the worker last frame (they only post);
//   2. drain the MainThreadQueue: the posted effects run, on the main thread;
//   3. close a shown ad whose headless timer ran out;
//   4. hand the SDK jobs now due to the worker, which runs them while this frame goes on.
// So a callback due at frame N takes effect at the start of frame N+1, in every run.
//
// It also draws: a shown ad is a full-screen panel naming network and format with a Close
// button, and a banner a strip at the top, both in the immediate-mode GUI pass, on an
// overlay object re-created whenever an ad appears or a scene loads so it draws last.
#include <memory>

#include "platform/core/World.h"
#include "platform/sdk/SdkCore.h"

namespace platform {

class SdkHost : public System {
  public:
    explicit SdkHost(World& world, SdkSettings settings = SdkSettings::fromEnvironment());
    ~SdkHost() override;
    SdkHost(const SdkHost&) = delete;
    SdkHost& operator=(const SdkHost&) = delete;

    SdkCore& core() { return *core_; }
    const std::shared_ptr<SdkCore>& shared() const { return core_; }
    MainThreadQueue& queue() { return core_->queue(); }

    void frameBegin(World& world) override;
    void sceneChanged(World& world) override;

    // Tests: deliver every callback due by now and run its effects, without a frame.
    void settle() { core_->settle(); }

  private:
    void raiseOverlay();

    World& world_;
    std::shared_ptr<SdkCore> core_;
    Ref<GameObject> overlay_;
    int shown_ = -1;  // whether the window was shown when last seen: -1 not seen yet
};

}  // namespace platform
