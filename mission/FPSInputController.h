#pragma once
// The sniper controls on "Player". They turn the named inputs into commands for the look
// motor and the rifle holder, and raise the mission-wide alarm on the first shot. Touch
// controls, mouse and keyboard all arrive through the same names:
//   "Mouse X", "Mouse Y"   look (axes)           left shift   steady the aim (held)
//   "Fire1"                fire (held)           "Fire2"      scope up/down (pressed)
//   "Mouse ScrollWheel"    one scope step        r            reload (pressed)
//                          per frame it moves    q            next rifle (pressed)
// The mission controller disables this component to freeze the controls (pause, end).
#include "combat/TouchScreenVal.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace combat {
class FPSController;
class GunHanddle;
}  // namespace combat

namespace mission {

class FPSInputController : public platform::Component {
    KV_COMPONENT(FPSInputController)
  public:
    // Set by the player's first shot (and by a watchful soldier); cleared when the controls
    // start, by the briefing intro and when the mission is lost. Every enemy and scripted
    // trigger polls it. Outlives scenes.
    static bool firstFire;

    platform::Ref<combat::GunHanddle> gunHanddle;              // found on this object
    platform::Ref<combat::FPSController> FPSmotor;             // found on this object
    platform::TextureRef ImgButton, imgbg, firebtn, scopebtn;  // kept for the scenes; unused
    float TouchSensMult = 0.05f;                               // unused
    // The kit's own pads, made on the first frame; the scene's on-screen controls are what
    // feed the inputs.
    combat::TouchScreenVal touchMove, touchAim, touchShoot, touchZoom;
    platform::Rect rec, rec1;

    static void describe(platform::ClassBuilder<FPSInputController>& c);

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;  // frozen: the pointer goes back at the next frame

    // The on-screen scope button.
    void zoombtnpress();

  private:
    void startRouteMover(const char* objectName);
};

}  // namespace mission
