#pragma once
// The scope and HUD side of the sniper rig, on the scene object "ImpFunctions":
//   - the zoom slider ("Slider") raises the scope on its first positive value, lowers it at
//     0, and steps the rifle's scope (values 1..11, and 12 for rifle 4);
//   - the zoom ("ZoomValueText"), health ("HealthText") and armour labels;
//   - the scope comes down when the mission ends;
//   - 1.5 s after the first shot, the map's vehicles on routes stop for good.
// Two small companions: GunActivator (logs its creation) and HowTo (the desktop help panel,
// whose F key steps the bullet camera's presets).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Slider;
class ZoomSlider;
}  // namespace platform

namespace combat {
class Gun;
class GunHanddle;
}  // namespace combat

namespace mission {

// The tag of the map's vehicles that drive on routes (their route mover stops after the
// first shot). The scenes tag those vehicles with it.
inline constexpr std::string_view kRouteVehicleTag = "RouteVehicle";

class ImpFunctions : public platform::Component {
    KV_COMPONENT(ImpFunctions)
  public:
    std::vector<platform::Ref<platform::GameObject>> pathMovers;  // found: kRouteVehicleTag
    platform::Ref<combat::Gun> gunScript;                         // found: the rifle tagged "gun"
    platform::Ref<platform::GameObject> gunActive;
    // The zoom slider of "Slider": a UI slider, or the on-screen zoom strip of the controls.
    platform::Ref<platform::Slider> zoomSlider;
    platform::Ref<platform::ZoomSlider> zoomStrip;
    int prevSliderValue = 0;
    int nextSliderValue = 0;
    platform::Ref<combat::GunHanddle> gunHanddle;  // found: on "Player"
    bool isZoomIn = true;    // the next positive slider value raises the scope
    bool isZoomOut = false;  // the next slider value 0 lowers it
    bool justAlock = false;
    platform::Ref<platform::GameObject> ZoomLevel;   // found: "ZoomValueText"
    platform::Ref<platform::GameObject> healthText;  // found: "HealthText"
    platform::Ref<platform::GameObject> healthBar;   // found: "HealthBar"
    float zoomDivisor = 0;  // slider value per "x" of the label: 4 (rifles 0..3) or 3 (rifle 4)
    platform::Ref<platform::GameObject> leftGlow, RightGlow, leftArrow, RightArrow;
    platform::Ref<platform::GameObject> armourHealthText;
    int deleteme = 0;

    static void describe(platform::ClassBuilder<ImpFunctions>& c);

    void start() override;
    void update() override;

    void sliderMoved();
    void FirstFireDone();
    void StopTheVehicles();

    // `value` rounded to `digits` decimals, a half going to the even digit (0.25 -> 0.2).
    static float Round(float value, int digits);
    // The shortest decimal text that reads back as `value` ("1.5", "2", "0.2").
    static std::string shortest(float value);

    // The rifle the slider drives: the holder's current one (it follows a switch of rifle),
    // or the one found on the first frame.
    combat::Gun* currentGun();
    float sliderValue() const;

  private:
    void setSliderQuietly(float v);
    // The wheel, the zoom keys and the scope button change the rifle's zoom without the
    // slider: the slider and its label follow, so they always show the zoom in use.
    void followTheRifle();
    void noteRifleZoom();
    void writeZoomLabel(float v);
    platform::Ref<combat::Gun> seenGun_;
    int seenIndex_ = 0;
    bool seenUp_ = false;
};

class GunActivator : public platform::Component {
    KV_COMPONENT(GunActivator)
  public:
    std::vector<platform::Ref<platform::GameObject>> allGuns;  // unused

    static void describe(platform::ClassBuilder<GunActivator>& c) {
        c.field("allGuns", &GunActivator::allGuns);
    }
    void awake() override;
};

class HowTo : public platform::Component {
    KV_COMPONENT(HowTo)
  public:
    std::string presetname = "Random Presets";

    static void describe(platform::ClassBuilder<HowTo>& c) {
        c.field("presetname", &HowTo::presetname);
    }
    void update() override;
    void onGUI() override;

    // The panel's text, line by line.
    std::string helpText() const;
    // F: the bullet camera's next preset, then random after the last.
    void nextPreset();
};

template <class Reg>
void registerScopeComponents(Reg& r) {
    r.template add<ImpFunctions>();
    r.template add<GunActivator>();
    r.template add<HowTo>();
}

}  // namespace mission
