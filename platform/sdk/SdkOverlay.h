#pragma once
// Draws what the simulated ad services have on screen: banners, and over everything the
// full-screen ad with its Close button. The SdkHost creates and re-creates it; nothing else
// needs to.
#include "platform/core/Component.h"

namespace platform {

class SdkOverlay : public Component {
    KV_COMPONENT(SdkOverlay)
  public:
    void onGUI() override;
};

}  // namespace platform
