#pragma once
// Draws what the simulated ad services have on screen: banners, and over everything the
// full-screen ad with its Close button. The SdkHost creates and re-creates it; nothing else
// needs to.
#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace platform {

struct BannerState;

class SdkOverlay : public Component {
    KV_COMPONENT(SdkOverlay)
  public:
    void onGUI() override;

    // Where a banner is drawn on a screen of w x h pixels (GUI pixels from the top-left), so
    // layouts can keep what the player needs out from under it.
    static Rect bannerRect(const BannerState& b, int screenW, int screenH);
};

}  // namespace platform
