#pragma once
// The engine components of the SDK stand-ins, for the scene loader's registry.
#include "platform/sdk/SdkOverlay.h"

namespace platform {

template <class Reg>
void registerSdkComponents(Reg& r) {
    r.template add<SdkOverlay>();
}

}  // namespace platform
