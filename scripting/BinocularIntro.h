#pragma once
// How a mission opens: a look over the map through binoculars, with the briefing typed over
// it (Briefing.h). While it runs the player, the HUD, the scope and HUD object and the
// mission controller are inactive; its end or its skip activates them, and the mission
// starts at that moment (their creation and first frame run then).
//
//   BinocularCameraScript   on the binocular camera; reacts to its object's enablings: the
//                           first (as the scene starts) begins the intro, the second ends it
//   BinocAnimSkipBtn        the skip button's operation (on the camera object, whose motion
//                           it stops), with the voice-overs to silence
//   FirstTimeChecker        activated at the end of the intro; on the first run of the game
//                           (no "FirstTime" in the profile) it switches the tutorial on
//   IntroSweep              the camera's motion over the map; when the briefing has closed
//                           it enables the script a second time, which ends the intro
//   KeyShortcut             keys that press a button (the skip on a desktop)
//   BinocularMask           the two-lens view drawn over the screen, at any aspect ratio
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace scripting {

class BinocularCameraScript : public platform::Component {
    KV_COMPONENT(BinocularCameraScript)
  public:
    platform::Ref<platform::GameObject> firstTimeCheckerGO;  // optional
    platform::Ref<platform::GameObject> player;              // the visible rig
    platform::Ref<platform::GameObject> canvas;              // the mission canvas hidden meanwhile
    platform::Ref<platform::GameObject> BinocularCanvas;     // the overlay with the briefing
    platform::Ref<platform::GameObject> EnvSoundsGO1;
    platform::Ref<platform::GameObject> EnvSoundsGO2;  // optional
    platform::Ref<platform::GameObject> AnimBGSound;
    platform::Ref<platform::GameObject> typingSoundGO;
    platform::Ref<platform::GameObject> GOimpFunctions;
    platform::Ref<platform::GameObject> GOplayer;
    platform::Ref<platform::GameObject> GOgameController;
    platform::Ref<platform::GameObject> GOMaincanvas;
    platform::Ref<platform::GameObject> envSoundGO1,
        envSoundGO2;  // optional, switched on by skipping

    static void describe(platform::ClassBuilder<BinocularCameraScript>& c);

    void onEnable() override;
    void start() override;

    void SkipAnimation();
    void BinocularCanvasOff();

    // True from the first enabling until the second: the intro is on screen.
    bool introRunning() const { return !on_; }

  private:
    bool on_ = true;
};

class BinocAnimSkipBtn : public platform::Component {
    KV_COMPONENT(BinocAnimSkipBtn)
  public:
    platform::Ref<platform::GameObject> player, canvas, BinocularCanvas, EnvSoundsGO1, EnvSoundsGO2,
        AnimBGSound, typingSoundGO, GOimpFunctions, GOplayer, GOgameController, GOMaincanvas,
        envSoundGO1, envSoundGO2, firstTimeCheckerGO;
    std::vector<platform::Ref<platform::GameObject>> voiceOvers;  // objects with audio sources

    static void describe(platform::ClassBuilder<BinocAnimSkipBtn>& c);

    void SkipAnimation();
};

class FirstTimeChecker : public platform::Component {
    KV_COMPONENT(FirstTimeChecker)
  public:
    platform::Ref<platform::GameObject> checker;  // the first-run hint (the tutorial)

    static void describe(platform::ClassBuilder<FirstTimeChecker>& c);

    void start() override;
    void DestroyMe();
};

// The intro's camera motion: the object turns back and forth through `angles` (Euler
// degrees, one leg every `legSeconds`, eased at the ends). Once `minSeconds` have passed and
// `waitFor` (if set) has closed, it enables the object's BinocularCameraScript a second time,
// which ends the intro, and stops. The skip disables it with the rest of the object's motion.
class IntroSweep : public platform::Component {
    KV_COMPONENT(IntroSweep)
  public:
    std::vector<glm::vec3> angles;
    float legSeconds = 6;
    float minSeconds = 4;
    platform::Ref<platform::GameObject> waitFor;  // e.g. the briefing panel

    static void describe(platform::ClassBuilder<IntroSweep>& c);

    void update() override;
    float elapsed() const { return elapsed_; }

  private:
    float elapsed_ = 0;
    bool done_ = false;
};

// Presses `button` when one of `keys` goes down, so what a touch or click does is also on
// the keyboard. Keys are the input module's names ("space", "return").
class KeyShortcut : public platform::Component {
    KV_COMPONENT(KeyShortcut)
  public:
    std::vector<std::string> keys{"space", "return"};
    platform::Ref<platform::Button> button;  // empty: the Button on this object

    static void describe(platform::ClassBuilder<KeyShortcut>& c);

    void update() override;
};

// Dark frame with two overlapping round lenses, sized from the element's rectangle so the
// lenses stay round and whole on every screen shape; a thin rim and a range scale finish it.
class BinocularMask : public platform::Graphic {
    KV_COMPONENT(BinocularMask)
  public:
    BinocularMask() {
        color = {0.01f, 0.01f, 0.015f, 1};
        raycastTarget = false;
    }
    float lensScale = 0.47f;  // lens radius over the rectangle's height (shrunk to fit its width)
    float overlap = 0.22f;    // how far the two lenses overlap, as a share of the radius
    platform::Color rimColor{0.12f, 0.13f, 0.12f, 1};
    platform::Color scaleColor{0.05f, 0.06f, 0.05f, 0.45f};

    static void describe(platform::ClassBuilder<BinocularMask>& c);

    struct Lenses {
        glm::vec2 left{0}, right{0};
        float radius = 0;
    };
    Lenses lenses(const platform::Rect& r) const;
    void draw(platform::UiPainter& p, const platform::Rect& r, float pixelsPerUnit,
              platform::Color tint) const override;
};

}  // namespace scripting
