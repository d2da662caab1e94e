#pragma once
// Registers the audio components with a component registry (anything with add<T>()).
#include "platform/audio/AudioSource.h"

namespace platform {

template <class Reg>
void registerAudioComponents(Reg& r) {
    r.template add<AudioSource>();
    r.template add<AudioListener>();
}

}  // namespace platform
