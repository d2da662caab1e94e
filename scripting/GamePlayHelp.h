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
// picture in GUI coordinates (from the top-left), both from the screen size. Each hand points
// inside the area that passes its lesson, with one line of text beside it. A hand or the
// button whose texture is not set (or not known) is drawn by the component itself.
//
// While a lesson waits, the tutorial lies above every on-screen control and takes the
// presses itself (during a pause, only those in the lesson's area, so the pause menu works):
// the press that passes a lesson belongs to the lesson, and no control sees it, neither
// before nor after the controls come back. So a lesson never fires the rifle.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"

namespace platform {
class Input;
}

namespace mission {
class FPSInputController;
}

namespace scripting {

class GamePlayHelp : public platform::Component,
                     public platform::PointerTarget,
                     public platform::InputClient {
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

    void onEnable() override;
    void onDisable() override;

    // Which lesson is waiting for its touch now (0 none, 1 look, 2 zoom, 3 aim, 4 fire).
    int lessonShown() const { return lessonShown_; }
    // The line of text the lesson shows beside its hand ("" for none).
    static const char* lessonText(int lesson);
    // Where a lesson's hand points, in touch coordinates (inside the lesson's area).
    glm::vec2 handTip(int lesson) const;

    // The input service's pointer targets: the lessons take the presses while they wait.
    void connect(platform::Input& input) override;
    int pointerOrder() const override { return 1 << 20; }
    bool pointerDown(const platform::PointerEvent& e) override;

  private:
    glm::vec2 screenSize() const;
    void stopGame();
    void resumeGame();
    bool passed(int lesson);
    const platform::Rect* lessonArea(int lesson, glm::vec2 touchAt) const;
    void drawLine(int lesson, const platform::Rect& hand) const;
    platform::Rect handRect(glm::vec2 tipGui, float width) const;
    bool evenSecond() const;
    void drawPicture(const platform::TextureRef& tex, const platform::Rect& r, int kind) const;
    void lookLesson();
    void zoomLesson();
    void aimLesson();
    void fireLesson();
    int lessonShown_ = 0;
    int passed_ = 0;  // the lesson whose area took a press since the last GUI pass
    platform::Input* input_ = nullptr;
};

}  // namespace scripting
