#pragma once
// The first-run tutorial: four lessons in a fixed order (look left and right, zoom, aim,
// fire). Each freezes the game, draws a hand over the control to use and waits for a touch
// in that control's area; then the game resumes and the next lesson follows a second later.
// Passing the fire lesson writes "FirstTime", so the intro does not offer it again.
//
// Timing runs on `myTimer`, the game time since the component started: the lessons open at
// 2, 6, 10 and 14 s. While a lesson waits the time scale is 0, so the timer waits with it;
// passing a lesson puts the timer 1 s before the next window (5, 9, 13).
//
// Touch areas are in touch coordinates (pixels from the bottom-left), the hands and button
// picture in GUI coordinates (from the top-left), both from the screen size. A hand or the
// button whose texture is not set (or not known) is drawn by the component itself.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"

namespace mission {
class FPSInputController;
}

namespace scripting {

class GamePlayHelp : public platform::Component {
    KV_COMPONENT(GamePlayHelp)
  public:
    platform::Ref<platform::GameObject> actionCamera;  // hidden during lessons
    bool activeActionCameraAtEnd = false;
    float myTimer = 0;
    bool leftRightDone = false, zoomDone = false, aimDone = false, fireDone = false;
    bool drawBlackBG = false;  // unused
    glm::vec2 LeftRightHandRight{0}, LeftRightHandLeft{0}, zoomHand{0}, aimHand{0}, fireHand{0};
    platform::TextureRef helpHandLeftRight, helpHandLeftLeft, helpHandZoom, helpHandAim,
        helpHandFire;
    platform::TextureRef blackBG, arrow;  // unused
    float alterTimer = 0;                 // unused
    bool alterTexture = false;
    platform::Rect rightRect, leftRect, zoomRect, fireRect, AimRect;
    platform::TextureRef fireBtnTexture;
    platform::Ref<platform::GameObject> helpBG;  // dims the screen in the first three lessons
    bool goUp = true, goRight = true;
    platform::Ref<platform::GameObject> Sniper;                 // found: "Player"
    platform::Ref<mission::FPSInputController> controlsScript;  // found: on "Player"

    static void describe(platform::ClassBuilder<GamePlayHelp>& c);

    void awake() override;  // hand positions from the screen size
    void start() override;
    void update() override;
    void onGUI() override;

    // Which lesson is waiting for its touch now (0 none, 1 look, 2 zoom, 3 aim, 4 fire).
    int lessonShown() const { return lessonShown_; }

  private:
    glm::vec2 screenSize() const;
    void stopGame();
    void resumeGame();
    bool touchedIn(const platform::Rect& touchRect) const;
    bool evenSecond() const;
    void drawPicture(const platform::TextureRef& tex, const platform::Rect& r, int kind) const;
    void lookLesson();
    void zoomLesson();
    void aimLesson();
    void fireLesson();
    int lessonShown_ = 0;
};

}  // namespace scripting
