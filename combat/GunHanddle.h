#pragma once
// The rifle holder on "Player": it keeps the rifles (its child Gun components), activates
// the one the player equipped in the store, and forwards the controls to it. Every
// operation does nothing while no rifle is selected.
#include <vector>

#include "combat/Gun.h"
#include "platform/core/Component.h"

namespace platform {
class Camera;
}

namespace combat {

class GunHanddle : public platform::Component {
    KV_COMPONENT(GunHanddle)
  public:
    platform::Ref<platform::Camera> FPScamera;  // empty: the first camera under the holder
    std::vector<platform::Ref<Gun>> Guns;       // empty: the child rifles, in child order
    int GunIndex = 0;
    platform::Ref<Gun> CurrentGun;

    static void describe(platform::ClassBuilder<GunHanddle>& c);

    void start() override;

    void Shoot();
    void Zoom();
    void ZoomAdjust(int delta);
    void Reload();
    void SwitchGun();           // the next rifle, wrapping after the last
    void SwitchGun(int index);  // that rifle; out of range: none. Only while the camera is on.
};

}  // namespace combat
