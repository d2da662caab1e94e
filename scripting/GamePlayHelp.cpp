/*
 * Runs the four touch lessons as a small state machine spread over the component's callbacks.
 * update() advances myTimer, and onGUI() picks the lesson whose time window is open and whose
 * predecessors are done, and notes it in lessonShown_. Between GUI passes pointerDown() reads that
 * number and leaves a mark in passed_ when a press lands in the lesson's area. The lesson's next
 * pass takes the mark through passed(), sets its done flag and resumes the game. awake() and
 * start() must have laid out the hands and areas first, since the lessons and the hit test only
 * read or shift them.
 */
#include "scripting/GamePlayHelp.h"

#include <algorithm>
#include <cmath>

#include "game/ProfileKeys.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"
#include "scripting/ScriptingCommon.h"

namespace scripting {

using mission::GameController;
using platform::Rect;

namespace {
// Chooses the fallback shape in drawPicture(); it has no effect when the texture is known.
enum Picture { kHand = 0, kFireButton = 1 };
}

void GamePlayHelp::describe(platform::ClassBuilder<GamePlayHelp>& c) {
    // Hand points and touch areas come from the screen size; they are not scene values.
    c.field("actionCamera", &GamePlayHelp::actionCamera)
        .field("activeActionCameraAtEnd", &GamePlayHelp::activeActionCameraAtEnd)
        .field("myTimer", &GamePlayHelp::myTimer)
        .field("leftRightDone", &GamePlayHelp::leftRightDone)
        .field("zoomDone", &GamePlayHelp::zoomDone)
        .field("aimDone", &GamePlayHelp::aimDone)
        .field("fireDone", &GamePlayHelp::fireDone)
        .field("drawBlackBG", &GamePlayHelp::drawBlackBG)
        .field("helpHandLeftRight", &GamePlayHelp::helpHandLeftRight)
        .field("helpHandLeftLeft", &GamePlayHelp::helpHandLeftLeft)
        .field("helpHandZoom", &GamePlayHelp::helpHandZoom)
        .field("helpHandAim", &GamePlayHelp::helpHandAim)
        .field("helpHandFire", &GamePlayHelp::helpHandFire)
        .field("blackBG", &GamePlayHelp::blackBG)
        .field("arrow", &GamePlayHelp::arrow)
        .field("alterTimer", &GamePlayHelp::alterTimer)
        .field("alterTexture", &GamePlayHelp::alterTexture)
        .field("fireBtnTexture", &GamePlayHelp::fireBtnTexture)
        .field("helpBG", &GamePlayHelp::helpBG)
        .field("goUp", &GamePlayHelp::goUp)
        .field("goRight", &GamePlayHelp::goRight)
        .field("Sniper", &GamePlayHelp::Sniper)
        .field("controlsScript", &GamePlayHelp::controlsScript);
}

// Without a Screen service the size of a default Screen is used, so the layout and the y flips
// still have numbers to work with.
glm::vec2 GamePlayHelp::screenSize() const {
    const platform::Screen s = world().service<platform::Screen>()
                                   ? *world().service<platform::Screen>()
                                   : platform::Screen{};
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

// Top-left corners of the hand pictures in GUI coordinates, not fingertips. On a 1000 x 500 screen
// fireHand is (810, 385). start() replaces the two look positions, while the zoom and aim ones are
// the starting points of their sweeps.
void GamePlayHelp::awake() {
    const glm::vec2 s = screenSize();
    LeftRightHandRight = {0.86f * s.x, 0.485f * s.y};
    LeftRightHandLeft = {0.09f * s.x, 0.485f * s.y};
    zoomHand = {0.015f * s.x, 0.72f * s.y};
    aimHand = {0.33f * s.x, 0.4f * s.y};
    fireHand = {0.81f * s.x, 0.77f * s.y};
}

// With no input service nothing is registered here; connect() does the same registration whenever
// it is handed one.
void GamePlayHelp::onEnable() {
    if (auto* in = world().service<platform::Input>()) connect(*in);
}

// Uses the pointer remembered by connect(), so the target is taken off the same service it was
// added to. Clearing it makes a second disable do nothing.
void GamePlayHelp::onDisable() {
    if (input_) input_->removePointerTarget(this);
    input_ = nullptr;
}

void GamePlayHelp::connect(platform::Input& input) {
    input_ = &input;
    input.addPointerTarget(this, &gameObject());
}

// For the look lesson the left area is returned for each point outside the right one, even a point
// in neither, so the caller still has to test the result with contains().
const Rect* GamePlayHelp::lessonArea(int lesson, glm::vec2 at) const {
    switch (lesson) {
        case 1:
            return rightRect.contains(at) ? &rightRect : &leftRect;
        case 2:
            return &zoomRect;
        case 3:
            return &AimRect;
        case 4:
            return &fireRect;
        default:
            return nullptr;
    }
}

// Returning true takes the press. The event's y runs downwards and the areas' y upwards, hence the
// flip: on a 500 pixel high screen a press at y 100 is tested at 400.
bool GamePlayHelp::pointerDown(const platform::PointerEvent& e) {
    const int lesson = lessonShown_;
    if (lesson == 0 || !isActiveAndEnabled()) return false;
    const glm::vec2 at{e.position.x, screenSize().y - e.position.y};
    const Rect* area = lessonArea(lesson, at);
    const bool inside = area && area->contains(at);
    // Only a mark is left here. The done flag, the timer and the resume wait for the lesson's next
    // GUI pass, so the controls are still disabled while this press is being handled.
    if (inside) passed_ = lesson;
    // Paused, the menu's buttons need the presses that are not the lesson's.
    return inside || !GameController::isPause;
}

// Reading the mark clears it, so one press passes one lesson. A mark left by another lesson does
// not match: with passed_ at 1, passed(2) is false and the mark stays until a later press
// overwrites it.
bool GamePlayHelp::passed(int lesson) {
    if (passed_ != lesson) return false;
    passed_ = 0;
    return true;
}

const char* GamePlayHelp::lessonText(int lesson) {
    switch (lesson) {
        case 1:
            return "Drag here to look around";
        case 2:
            return "Slide to zoom the scope";
        case 3:
            return "Press to aim";
        case 4:
            return "Tap FIRE to shoot";
        default:
            return "";
    }
}

// The drawn hand's fingertip sits at 0.42 of its width across and 0.1 of its width down.
Rect GamePlayHelp::handRect(glm::vec2 tip, float width) const {
    // `width` is really the picture's height; the picture is 0.85 of it across. For a tip at (200,
    // 300) and width 100 the result starts at (164.3, 291.5) and measures 85 x 100.
    const float hw = width * 0.85f;
    return {tip.x - 0.42f * hw, tip.y - 0.1f * hw, hw, width};
}

// Undoes handRect() and flips the result to touch coordinates. The widths, 0.12 and 0.135 of the
// screen, must equal those the lessons draw with, or the reported tip leaves the drawn finger. A
// number outside 1 to 4 gives (-1, -1).
glm::vec2 GamePlayHelp::handTip(int lesson) const {
    const glm::vec2 s = screenSize();
    glm::vec2 topLeft{0};
    float width = s.x * 0.12f;
    switch (lesson) {
        case 1:
            topLeft = alterTexture ? LeftRightHandRight : LeftRightHandLeft;
            break;
        case 2:
            topLeft = zoomHand;
            break;
        case 3:
            topLeft = aimHand;
            break;
        case 4:
            topLeft = fireHand;
            width = s.x * 0.135f;
            break;
        default:
            return {-1, -1};
    }
    // Fire lesson on 1000 x 500: width 135 gives hw 114.75, so the tip is at x 810 + 48.2 = 858.2
    // and y 500 - (385 + 11.5) = 103.5. That lies inside fireRect, which spans 850 to 975 and 25
    // to 150.
    const float hw = width * 0.85f;
    return {topLeft.x + 0.42f * hw, s.y - (topLeft.y + 0.1f * hw)};
}

// Draws nothing outside a GUI pass, during a pause or without a UI system, so callers need not
// check for these.
void GamePlayHelp::drawLine(int lesson, const Rect& hand) const {
    if (!platform::Gui::inPass() || GameController::isPause) return;
    auto* ui = platform::UiSystem::current();
    if (!ui) return;
    platform::UiPainter& p = ui->painter();
    const glm::vec2 s = screenSize();
    platform::TextStyle ts;
    ts.pixels = std::max(14.0f, s.y * 0.042f);
    ts.bold = true;
    ts.wrap = false;
    ts.shadow = true;
    ts.color = {1.0f, 0.86f, 0.45f, 1};  // the HUD's amber
    ts.alignment = platform::TextAnchor::MiddleCenter;
    const char* text = lessonText(lesson);
    // The box is built round the measured text, which is why wrapping is off: a wrapped line would
    // no longer match this size.
    const glm::vec2 size = p.measure(text, ts.pixels, true, 0);
    const float pad = ts.pixels * 0.5f;
    const float w = size.x + 2 * pad, h = size.y + pad;
    // Beside the hand, on the side toward the middle of the screen; the fire lesson's above
    // it, clear of the buttons round FIRE.
    const bool handOnRight = hand.center().x > s.x * 0.5f;
    float x = handOnRight ? hand.x - w - pad : hand.x + hand.width + pad;
    float y = hand.center().y - h * 0.5f;
    if (lesson == 4) {
        x = hand.center().x - w * 0.5f;
        y = hand.y - h - pad * 2;
    }
    // Keeps 4 pixels free at the edges. std::clamp needs its lower bound not above the upper, so
    // the box has to be at least 8 pixels smaller than the screen both ways.
    x = std::clamp(x, 4.0f, s.x - w - 4);
    y = std::clamp(y, 4.0f, s.y - h - 4);
    const Rect box{x, y, w, h};
    p.rect(box, {0.05f, 0.06f, 0.05f, 0.78f});
    p.rect({x, y + h - 3, w, 3}, {1.0f, 0.7f, 0.25f, 0.9f});
    p.text(box, text, ts);
}

void GamePlayHelp::start() {
    // Taken before a lesson hides the camera, so it tells resumeGame() whether to bring it back. A
    // value from the scene is overwritten.
    activeActionCameraAtEnd = actionCamera && actionCamera->activeSelf();
    const glm::vec2 s = screenSize();
    const float W = s.x, H = s.y;
    // The look areas take their height from the screen width, so they keep their shape at each
    // aspect ratio: 65 x 70 pixels at a width of 1000.
    rightRect = {0.92f * W, 0.42f * H, 0.065f * W, 0.07f * W};
    leftRect = {0.085f * W, 0.42f * H, 0.065f * W, 0.07f * W};
    zoomRect = {0, 0.2f * H, 0.07f * W, 0.6f * H};
    AimRect = {0.15f * W, 0, W / 1.5f, H};
    // The division is done on integers, so the side is a whole number of pixels: 1000 gives 125
    // and 1023 gives 127.
    const float eighth = static_cast<float>(static_cast<int>(W) / 8);
    fireRect = {0.85f * W, 0.05f * H, eighth, eighth};
    // The look hands point at the middle of their areas (GUI coordinates, y down).
    const float hand = 0.12f * W;
    // Flips the area's middle to GUI coordinates, then keeps the corner of the hand that points
    // there. On 1000 x 500 the right area's middle (952.5, 245) becomes (952.5, 255), and the
    // hand's corner (909.7, 244.8).
    const auto tipAt = [&](const Rect& r) {
        const Rect h = handRect({r.center().x, H - r.center().y}, hand);
        return glm::vec2{h.x, h.y};
    };
    LeftRightHandRight = tipAt(rightRect);
    LeftRightHandLeft = tipAt(leftRect);
    passed_ = 0;
    leftRightDone = zoomDone = aimDone = fireDone = false;
    // Looked up once. If there is no "Player" now, controlsScript stays empty and the lessons stop
    // and resume the game without touching the controls.
    Sniper = Ref<GameObject>(world().find("Player"));
    controlsScript =
        Sniper
            ? Ref<mission::FPSInputController>(Sniper->getComponent<mission::FPSInputController>())
            : Ref<mission::FPSInputController>();
}

void GamePlayHelp::update() {
    myTimer += static_cast<float>(world().time().deltaTime);
}

// Uses unscaled time because the scaled clock stands still during a lesson. 8.9 s counts as even,
// 9.0 s as odd.
bool GamePlayHelp::evenSecond() const {
    return static_cast<long long>(std::floor(world().time().unscaledTime)) % 2 == 0;
}

// Runs on each GUI pass of a waiting lesson, not just the first, so its steps must bear repeating.
// It also hides the action camera again if something switched it on meanwhile.
void GamePlayHelp::stopGame() {
    pauseListener(world(), true);
    if (actionCamera && actionCamera->activeSelf()) actionCamera->setActive(false);
    world().time().timeScale = 0;
    if (auto* c = controlsScript.get()) c->setEnabled(false);
    if (!GameController::isPause) {
        const glm::vec2 s = screenSize();
        drawPicture(fireBtnTexture, {0.865f * s.x, 0.79f * s.y, 0.1f * s.x, 0.1f * s.x},
                    kFireButton);
    }
}

// The camera comes back only if it was active at start().
void GamePlayHelp::resumeGame() {
    if (activeActionCameraAtEnd) setActive(actionCamera, true);
    pauseListener(world(), false);
    world().time().timeScale = 1;
    if (auto* c = controlsScript.get()) c->setEnabled(true);
    setActive(helpBG, false);
}

// lessonShown_ is cleared first, so once no window is open pointerDown() lets presses through. The
// windows are tested against the copy `t`: after the look lesson passes at 2.5 and sets myTimer to
// 5, the zoom test still sees 2.5 and waits for a later pass.
void GamePlayHelp::onGUI() {
    const float t = myTimer;
    lessonShown_ = 0;
    if (t > 2 && t < 4 && !leftRightDone) lookLesson();
    if (t > 6 && t < 8 && leftRightDone && !zoomDone) zoomLesson();
    if (t > 10 && t < 12 && leftRightDone && zoomDone && !aimDone) aimLesson();
    if (t > 14 && t < 16 && leftRightDone && zoomDone && aimDone && !fireDone) fireLesson();
}

void GamePlayHelp::lookLesson() {
    lessonShown_ = 1;
    stopGame();
    setActive(helpBG, true);
    const float w = screenSize().x * 0.12f;
    if (!GameController::isPause) {
        // Position and picture are both chosen by alterTexture, as in handTip(), so the three
        // agree on the side shown.
        const glm::vec2 at = alterTexture ? LeftRightHandRight : LeftRightHandLeft;
        const Rect hand{at.x, at.y, w * 0.85f, w};
        drawPicture(alterTexture ? helpHandLeftRight : helpHandLeftLeft, hand, kHand);
        drawLine(1, hand);
    }
    if (evenSecond()) alterTexture = !alterTexture;
    if (passed(1)) {
        leftRightDone = true;
        myTimer = 5;
        resumeGame();
    }
}

void GamePlayHelp::zoomLesson() {
    lessonShown_ = 2;
    stopGame();
    setActive(helpBG, true);
    const glm::vec2 s = screenSize();
    const float w = s.x * 0.12f;
    if (!zoomDone && !GameController::isPause) {
        drawPicture(helpHandZoom, {zoomHand.x, zoomHand.y, w * 0.85f, w}, kHand);
        drawLine(2, {zoomHand.x, 0.46f * s.y, w * 0.85f, w});  // beside the strip, held still
    }
    // Up the screen while goUp holds (GUI y grows downwards), so the hand sweeps the zoom strip
    // between 0.2 H and 0.72 H.
    zoomHand.y += goUp ? -0.01f * s.y : 0.01f * s.y;
    if (zoomHand.y < 0.2f * s.y) goUp = false;
    if (zoomHand.y > 0.72f * s.y) goUp = true;
    if (passed(2)) {
        zoomDone = true;
        myTimer = 9;
        resumeGame();
    }
}

void GamePlayHelp::aimLesson() {
    lessonShown_ = 3;
    setActive(helpBG, true);
    stopGame();
    const glm::vec2 s = screenSize();
    const float w = s.x * 0.12f;
    if (!aimDone && !GameController::isPause) {
        drawPicture(helpHandAim, {aimHand.x, aimHand.y, w * 0.85f, w}, kHand);
        drawLine(3, {0.2f * s.x, aimHand.y, w * 0.85f, w});  // the hand sweeps; the line stays
    }
    // Two percent of the width per pass. On a 1000 wide screen the hand starts at 330, goes right
    // in steps of 20, and turns just past 650 and just below 200, which keeps the fingertip inside
    // AimRect.
    aimHand.x += goRight ? 0.02f * s.x : -0.02f * s.x;
    if (aimHand.x < 0.2f * s.x) goRight = true;
    if (aimHand.x > 0.65f * s.x) goRight = false;
    if (passed(3)) {
        aimDone = true;
        myTimer = 13;
        resumeGame();
    }
}

void GamePlayHelp::fireLesson() {
    lessonShown_ = 4;
    stopGame();
    const float w = screenSize().x * 0.135f;
    // The hand blinks, shown in even seconds only; the text below is drawn outside this test and
    // stays steady.
    if (!fireDone && !GameController::isPause && evenSecond())
        drawPicture(helpHandFire, {fireHand.x, fireHand.y, w * 0.85f, w}, kHand);
    if (!fireDone) drawLine(4, {fireHand.x, fireHand.y, w * 0.85f, w});
    if (passed(4)) {
        fireDone = true;
        // Stored only here, so this component records nothing for a tutorial left halfway. Without
        // a Prefs service the lesson still ends, but nothing is saved. No timer jump is needed, as
        // no lesson follows.
        if (auto* prefs = world().service<platform::Prefs>())
            prefs->setString(game::ProfileKeys::FirstTime, game::CapitalFlag::kFalse);
        resumeGame();
    }
}

// The scene's picture if it has one the renderer knows; otherwise our own drawing: a hand
// pointing up with its fingertip at the top of the rectangle, or a round fire button.
void GamePlayHelp::drawPicture(const platform::TextureRef& tex, const Rect& r, int kind) const {
    if (!platform::Gui::inPass()) return;
    // An empty name is not looked up and counts as size 0, which leads to the fallback drawing.
    const glm::vec2 known = tex.empty() ? glm::vec2{0} : platform::Gui::textureSize(tex.name);
    if (known.x > 0) {
        platform::Gui::drawTexture(r, tex.name);
        return;
    }
    auto* ui = platform::UiSystem::current();
    if (!ui) return;
    platform::UiPainter& p = ui->painter();
    const platform::Color line{0.08f, 0.06f, 0.05f, 0.95f};
    if (kind == kFireButton) {
        const glm::vec2 c = r.center();
        // The radius comes from the width alone, so the rectangle should be square, as the one
        // from stopGame() is.
        const float rad = r.width * 0.5f;
        p.circle(c, rad, {0.75f, 0.12f, 0.08f, 1.0f});  // opaque: it covers the real FIRE under it
        p.ring(c, rad - 2, {1, 1, 1, 0.9f}, std::max(2.0f, rad * 0.08f));
        platform::TextStyle ts;
        ts.pixels = rad * 0.55f;
        ts.bold = true;
        ts.alignment = platform::TextAnchor::MiddleCenter;
        ts.wrap = false;
        p.text(r, "FIRE", ts);
        return;
    }
    const platform::Color skin{1.0f, 0.84f, 0.68f, 1};
    const float w = r.width, h = r.height;
    const float finger = w * 0.2f;
    // Outline first (slightly larger shapes in the line colour), then the skin on top.
    auto shapes = [&](float grow, platform::Color col) {
        // The finger starts at 0.32 of the width and is 0.2 wide, so its middle is at 0.42 and the
        // fingertip circle's centre 0.1 down. handRect() and handTip() rely on these two numbers;
        // change them together.
        const float fx = r.x + w * 0.32f;
        p.circle({fx + finger * 0.5f, r.y + finger * 0.5f}, finger * 0.5f + grow,
                 col);  // fingertip
        p.rect({fx - grow, r.y + finger * 0.5f, finger + 2 * grow, h * 0.45f},
               col);                 // index finger
        // For a width of 100 the circles sit 17 pixels apart with a diameter of 19.2, so they
        // overlap and leave no gaps.
        for (int i = 0; i < 3; ++i)  // folded fingers
            p.circle({fx + finger * (1.45f + 0.85f * static_cast<float>(i)), r.y + h * 0.5f},
                     finger * 0.48f + grow, col);
        p.circle({r.x + w * 0.2f, r.y + h * 0.66f}, finger * 0.55f + grow, col);  // thumb
        p.rect({fx - finger * 0.3f - grow, r.y + h * 0.5f - grow, w * 0.68f + 2 * grow,
                h * 0.42f + 2 * grow},
               col);                                                        // palm
        p.circle({fx + w * 0.34f, r.y + h * 0.9f}, w * 0.26f + grow, col);  // heel of the hand
    };
    // The whole outline goes down before any skin, so the skin covers the dark edges where shapes
    // overlap and only the outer contour remains.
    shapes(std::max(2.0f, w * 0.025f), line);
    shapes(0, skin);
    // A pulse ring under the fingertip: where to touch.
    p.ring({r.x + w * 0.32f + finger * 0.5f, r.y + finger * 0.5f}, finger * 0.95f, {1, 1, 1, 0.85f},
           std::max(2.0f, w * 0.03f));
}

}  // namespace scripting
