#pragma once
// What the ad adapters share: the SDK service of the run (null when there is none) and the
// production identifiers, which are settings (SdkSettings "id.<key>"), never literals.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkHost.h"

namespace ads {

inline platform::SdkHost* sdkOf(const platform::Component& c) {
    return c.world().service<platform::SdkHost>();
}

inline std::string productionId(const platform::Component& c, std::string_view key) {
    auto* sdk = sdkOf(c);
    return sdk ? sdk->core().settings().id(key) : std::string();
}

}  // namespace ads
