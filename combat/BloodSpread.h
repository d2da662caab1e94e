#pragma once
// A corpse's blood pool: it grows slowly for 30 s, and somewhere between 3 and 7 s after it
// appears its colour turns fully opaque within a few frames.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class MeshRenderer;
}

namespace combat {

class BloodSpread : public platform::Component {
    KV_COMPONENT(BloodSpread)
  public:
    float myTimer = 0;  // runtime: seconds since it started
    platform::Ref<platform::MeshRenderer>
        myRenderer;  // runtime: the pool's renderer (or its disc's)

    static void describe(platform::ClassBuilder<BloodSpread>& c);
    void start() override;
    void update() override;
};

}  // namespace combat
