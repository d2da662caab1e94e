/*
 * Plays a mission's opening look through binoculars and hands over to the mission, either when the
 * look has run its course or when the player skips it. IntroSweep turns the camera and, once its
 * time is up and the briefing has closed, switches BinocularCameraScript off and on; that script
 * flips one flag at each enabling, so the second one activates the mission objects. Both skip
 * operations go through skipToMission and finishSkip instead, which switch the objects directly
 * and then destroy the one holding the skip component. FirstTimeChecker's object is activated on
 * either way out.
 */
#include "scripting/BinocularIntro.h"

#include <algorithm>
#include <cmath>

#include "game/MissionState.h"
#include "game/ProfileKeys.h"
#include "mission/FPSInputController.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiPainter.h"
#include "scripting/ScriptingCommon.h"

namespace scripting {

using platform::GameObject;
using platform::Ref;

namespace {

// What both skip operations share: the overlay goes, the mission objects come in at once.
template <class T>
void skipToMission(T& c, platform::Component& self) {
    // The callers pass the same object twice: T reaches the fields, which both classes name alike
    // without sharing a base for them, and Component reaches the object and the world.
    setActive(c.BinocularCanvas, false);
    // The intro's motion lives on the skip component's object: stop all of it.
    GameObject& own = self.gameObject();
    if (auto* a = own.getComponent<platform::Animator>()) a->setEnabled(false);
    if (auto* a = own.getComponent<platform::Animation>()) a->setEnabled(false);
    // The object lives on for a moment after a skip; a sweep still running could reach its end in
    // that time and enable the camera script again, repeating the handover.
    if (auto* s = own.getComponent<IntroSweep>()) s->setEnabled(false);
    // The ending branch of onEnable activates these same mission objects, so an object added to
    // one list belongs in the other too.
    setActive(c.canvas, true);
    setActive(c.player, true);
    setActive(c.typingSoundGO, false);
    setActive(c.AnimBGSound, false);
    setActive(c.GOplayer, true);
    setActive(c.GOMaincanvas, true);
    setActive(c.GOimpFunctions, true);
    setActive(c.GOgameController, true);
}

// Last step of a skip. The sound objects come in as parameters because they are the envSoundGO
// pair, not the EnvSoundsGO pair that onEnable switches.
void finishSkip(platform::Component& self, const Ref<GameObject>& env1, const Ref<GameObject>& env2,
                const Ref<GameObject>& firstTime) {
    setActive(env1, true);
    setActive(env2, true);
    setActive(firstTime, true);
    self.world().destroy(self.gameObject(), 0.2);
}

}  // namespace

// --- BinocularCameraScript -------------------------------------------------------------------

void BinocularCameraScript::describe(platform::ClassBuilder<BinocularCameraScript>& c) {
    c.field("firstTimeCheckerGO", &BinocularCameraScript::firstTimeCheckerGO)
        .field("player", &BinocularCameraScript::player)
        .field("canvas", &BinocularCameraScript::canvas)
        .field("BinocularCanvas", &BinocularCameraScript::BinocularCanvas)
        .field("EnvSoundsGO1", &BinocularCameraScript::EnvSoundsGO1)
        .field("EnvSoundsGO2", &BinocularCameraScript::EnvSoundsGO2)
        .field("AnimBGSound", &BinocularCameraScript::AnimBGSound)
        .field("typingSoundGO", &BinocularCameraScript::typingSoundGO)
        .field("GOimpFunctions", &BinocularCameraScript::GOimpFunctions)
        .field("GOplayer", &BinocularCameraScript::GOplayer)
        .field("GOgameController", &BinocularCameraScript::GOgameController)
        .field("GOMaincanvas", &BinocularCameraScript::GOMaincanvas)
        .field("envSoundGO1", &BinocularCameraScript::envSoundGO1)
        .field("envSoundGO2", &BinocularCameraScript::envSoundGO2)
        .op("SkipAnimation", &BinocularCameraScript::SkipAnimation)
        .op("BinocularCanvasOff", &BinocularCameraScript::BinocularCanvasOff);
}

// Works as a toggle: on_ starts true, so the first enabling makes it false and hides the mission,
// and the second makes it true and shows it. An extra off and on of this component would therefore
// start the intro again.
void BinocularCameraScript::onEnable() {
    const bool old = on_;
    on_ = !old;
    setActive(canvas, !old);
    setActive(player, on_);
    setActive(EnvSoundsGO1, on_);
    if (old) {  // the intro begins
        setActive(EnvSoundsGO2, false);
        setActive(AnimBGSound, true);
        gameObject().setActive(true);
        setActive(firstTimeCheckerGO, false);
    } else {  // the intro ends: the mission starts now
        setActive(EnvSoundsGO2, true);
        setActive(AnimBGSound, false);
        setActive(typingSoundGO, false);
        setActive(GOplayer, true);
        setActive(GOMaincanvas, true);
        setActive(GOimpFunctions, true);
        setActive(GOgameController, true);
        setActive(firstTimeCheckerGO, true);
        // Found by the name registered in describe, so the two strings have to stay equal.
        invoke("BinocularCanvasOff", 0);
        // After an intro that ran to its end the object stays and just its camera goes off; after
        // a skip the whole object is destroyed.
        if (auto* cam = getComponent<platform::Camera>()) cam->setEnabled(false);
    }
}

void BinocularCameraScript::start() {
    pauseListener(world(), false);
    // The flag is static and outlives a scene, so a shot fired in an earlier mission would
    // otherwise count as this one's first.
    mission::FPSInputController::firstFire = false;
}

void BinocularCameraScript::BinocularCanvasOff() {
    setActive(BinocularCanvas, false);
}

void BinocularCameraScript::SkipAnimation() {
    skipToMission(*this, *this);
    finishSkip(*this, envSoundGO1, envSoundGO2, firstTimeCheckerGO);
}

// --- BinocAnimSkipBtn ------------------------------------------------------------------------

void BinocAnimSkipBtn::describe(platform::ClassBuilder<BinocAnimSkipBtn>& c) {
    c.field("player", &BinocAnimSkipBtn::player)
        .field("canvas", &BinocAnimSkipBtn::canvas)
        .field("BinocularCanvas", &BinocAnimSkipBtn::BinocularCanvas)
        .field("EnvSoundsGO1", &BinocAnimSkipBtn::EnvSoundsGO1)
        .field("EnvSoundsGO2", &BinocAnimSkipBtn::EnvSoundsGO2)
        .field("AnimBGSound", &BinocAnimSkipBtn::AnimBGSound)
        .field("typingSoundGO", &BinocAnimSkipBtn::typingSoundGO)
        .field("GOimpFunctions", &BinocAnimSkipBtn::GOimpFunctions)
        .field("GOplayer", &BinocAnimSkipBtn::GOplayer)
        .field("GOgameController", &BinocAnimSkipBtn::GOgameController)
        .field("GOMaincanvas", &BinocAnimSkipBtn::GOMaincanvas)
        .field("envSoundGO1", &BinocAnimSkipBtn::envSoundGO1)
        .field("envSoundGO2", &BinocAnimSkipBtn::envSoundGO2)
        .field("firstTimeCheckerGO", &BinocAnimSkipBtn::firstTimeCheckerGO)
        .field("voiceOvers", &BinocAnimSkipBtn::voiceOvers)
        .op("SkipAnimation", &BinocAnimSkipBtn::SkipAnimation);
}

void BinocAnimSkipBtn::SkipAnimation() {
    skipToMission(*this, *this);
    // The voice-overs are separate objects, so destroying the skip's own object would not stop
    // them.
    for (auto& v : voiceOvers) {
        setAudioEnabled(v, false);
        setActive(v, false);
    }
    finishSkip(*this, envSoundGO1, envSoundGO2, firstTimeCheckerGO);
}

// --- FirstTimeChecker ------------------------------------------------------------------------

void FirstTimeChecker::describe(platform::ClassBuilder<FirstTimeChecker>& c) {
    c.field("checker", &FirstTimeChecker::checker).op("DestroyMe", &FirstTimeChecker::DestroyMe);
}

void FirstTimeChecker::start() {
    auto* prefs = world().service<platform::Prefs>();
    // Only the key's presence counts, not its value, and it is not written here. Without a
    // preferences service the run is treated as the first.
    if (prefs && prefs->hasKey(game::ProfileKeys::FirstTime)) {
        world().destroy(gameObject());
        return;
    }
    setActive(checker, true);
    // The checker has done its work by now and removes just its own object 2 s later; the hint it
    // switched on is a separate reference.
    invoke("DestroyMe", 2);
}

void FirstTimeChecker::DestroyMe() {
    world().destroy(gameObject());
}

// --- IntroSweep ------------------------------------------------------------------------------

void IntroSweep::describe(platform::ClassBuilder<IntroSweep>& c) {
    c.field("angles", &IntroSweep::angles)
        .field("legSeconds", &IntroSweep::legSeconds)
        .field("minSeconds", &IntroSweep::minSeconds)
        .field("waitFor", &IntroSweep::waitFor);
}

void IntroSweep::update() {
    if (done_) return;
    // An ad over the mission holds the intro where it is (and its game time and sounds).
    if (game::holdForAds(world())) return;
    // Real time: the look over the map keeps its pace whatever the time scale was left at.
    elapsed_ += static_cast<float>(world().time().unscaledDeltaTime);
    // Two keys make at least one leg, which keeps the period below above zero, and a positive leg
    // time keeps the division valid. With several keys and no leg time the camera stays as it is,
    // but the clock still runs towards the end of the intro.
    if (angles.size() >= 2 && legSeconds > 0) {
        const float legs = elapsed_ / legSeconds;
        const auto n = angles.size() - 1;
        // Back and forth along the keys: 0..n, then n..0.
        const auto period = static_cast<float>(2 * n);
        // With three keys n is 2 and the period 4. At 19.5 s with 6 s legs, legs is 3.25, which
        // folds back to 0.75: the camera is on its way from key 1 to key 0.
        float pos = std::fmod(legs, period);
        if (pos > static_cast<float>(n)) pos = period - pos;
        // When pos is exactly n the index must stay at n - 1, with t at 1, or angles[i + 1] would
        // read past the last key.
        const auto i = std::min(static_cast<size_t>(pos), n - 1);
        float t = pos - static_cast<float>(i);
        t = t * t * (3 - 2 * t);  // ease in and out of each key
        // Each angle is mixed as a plain number, so going from 350 to 10 turns 340 degrees
        // backwards; write the second key as 370 for the short way.
        transform().setLocalEulerAngles(glm::mix(angles[i], angles[i + 1], t));
    } else if (angles.size() == 1) {
        transform().setLocalEulerAngles(angles[0]);
    }
    // An unset waitFor counts as closed, which leaves minSeconds as the only condition.
    const bool briefingOpen = waitFor && waitFor->activeInHierarchy();
    if (elapsed_ >= minSeconds && !briefingOpen) {
        done_ = true;
        // The toggle is done only while the intro runs: once it has ended, another enabling would
        // flip the script back and hide the mission.
        if (auto* script = getComponent<BinocularCameraScript>();
            script && script->introRunning()) {
            // Switching off first is what makes the next line count as a new enabling.
            script->setEnabled(false);
            script->setEnabled(true);  // the second enabling ends the intro
        }
    }
}

// --- KeyShortcut -----------------------------------------------------------------------------

void KeyShortcut::describe(platform::ClassBuilder<KeyShortcut>& c) {
    c.field("keys", &KeyShortcut::keys).field("button", &KeyShortcut::button);
}

void KeyShortcut::update() {
    auto* in = world().service<platform::Input>();
    if (!in) return;
    for (auto& k : keys)
        if (in->getKeyDown(k)) {
            // The reference wins over a Button on this object. A key press does not pass through
            // the pointer's hit test, so a hidden or disabled button has to be ruled out here
            // before the click.
            platform::Button* b = button ? button.get() : getComponent<platform::Button>();
            if (b && b->interactable && b->isActiveAndEnabled()) b->click();
            // One click a frame at most, even when two of the keys go down together.
            return;
        }
}

// --- BinocularMask ---------------------------------------------------------------------------

void BinocularMask::describe(platform::ClassBuilder<BinocularMask>& c) {
    // color and raycastTarget are inherited, so their member pointers have the base class's type;
    // the casts turn them into pointers of this class for the builder.
    c.field("color", static_cast<platform::Color BinocularMask::*>(&BinocularMask::color))
        .field("raycastTarget", static_cast<bool BinocularMask::*>(&BinocularMask::raycastTarget))
        .field("lensScale", &BinocularMask::lensScale)
        .field("overlap", &BinocularMask::overlap)
        .field("rimColor", &BinocularMask::rimColor)
        .field("scaleColor", &BinocularMask::scaleColor);
}

BinocularMask::Lenses BinocularMask::lenses(const platform::Rect& r) const {
    // Two lenses side by side, overlapping: their span is (4 - 2 * overlap) radii wide.
    const float span = 4.0f - 2.0f * std::clamp(overlap, 0.0f, 0.9f);
    // The smaller limit wins, so the lenses always fit the width. With the defaults the span is
    // 3.56 radii: a 1920 by 1080 rectangle gives 507.6 by height against about 518 by width, while
    // 1080 by 1920 gives 902.4 against about 291.
    const float radius = std::max(0.0f, std::min(r.height * lensScale, r.width * 0.96f / span));
    const glm::vec2 c = r.center();
    // Each centre sits this far from the middle. It needs the same clamp as the span above, or the
    // computed width would no longer match the drawn one.
    const float dx = radius * (1.0f - std::clamp(overlap, 0.0f, 0.9f));
    return {{c.x - dx, c.y}, {c.x + dx, c.y}, radius};
}

namespace {
// The open part of a row at height y through two lenses of radius r: up to two intervals
// [lo, hi] in x, merged where the lenses overlap. Returns how many.
int openSpans(const BinocularMask::Lenses& l, float r, float y, float (&lo)[2], float (&hi)[2]) {
    const float dy = std::abs(y - l.left.y);
    // Rows that miss the circle leave here, before the root could turn negative. A radius of zero
    // or less is valid input, since the inner circle of a tiny lens can vanish.
    if (r <= 0 || dy >= r) return 0;
    // Half the chord at this height: radius 100 and a distance of 60 give 80. The radius is a
    // parameter so that the same centres serve the outer edge and the rim's inner edge.
    const float w = std::sqrt(r * r - dy * dy);
    lo[0] = l.left.x - w, hi[0] = l.left.x + w, lo[1] = l.right.x - w, hi[1] = l.right.x + w;
    // With centres at -78 and 78 and a half chord of 80, the spans -158..2 and -2..158 merge into
    // -158..158; with 60 they stay apart.
    if (lo[1] <= hi[0]) {
        hi[0] = hi[1];
        return 1;
    }
    return 2;
}
}  // namespace

void BinocularMask::draw(platform::UiPainter& p, const platform::Rect& r, float,
                         platform::Color tint) const {
    const platform::Color dark = platform::multiply(color, tint);
    const platform::Color rim = platform::multiply(rimColor, tint);
    const Lenses l = lenses(r);
    const float thick = std::max(2.0f, l.radius * 0.03f);
    // One row's pieces, left to right: dark outside both lenses, the rim along the edge of what
    // they show together (so no rim crosses the view where the lenses overlap).
    struct Piece {
        float x0, x1;
        bool rim;
    };
    struct Row {
        // Seven is the most a row needs: dark, rim and rim for each of two separate lenses, then
        // the dark on the right.
        Piece piece[8];
        int count = 0;
        void add(float x0, float x1, bool isRim) {
            if (count < 8) piece[count++] = {x0, x1, isRim};
        }
        bool sameShape(const Row& o) const {
            if (count != o.count) return false;
            for (int i = 0; i < count; ++i)
                if (piece[i].rim != o.piece[i].rim) return false;
            return true;
        }
    };
    auto rowAt = [&](float y) {
        Row row;
        float lo[2], hi[2], ilo[2], ihi[2];
        const int n = openSpans(l, l.radius, y, lo, hi);
        const int inner = openSpans(l, l.radius - thick, y, ilo, ihi);
        // x marks how far the row is covered. What is open gets no piece at all, and that gap is
        // the view. With radius 100, centres at -78 and 78 and a rim of 3, the middle row gives
        // dark up to -178, rim to -175, nothing until 175, rim to 178, then dark.
        float x = r.x;
        for (int i = 0; i < n; ++i) {
            if (lo[i] > x) row.add(x, lo[i], false);
            x = std::max(x, hi[i]);
            float from = lo[i];
            for (int j = 0; j < inner; ++j) {
                // This inner span belongs to the other lens.
                if (ihi[j] <= lo[i] || ilo[j] >= hi[i]) continue;
                if (ilo[j] > from) row.add(from, ilo[j], true);
                from = std::max(from, ihi[j]);
            }
            if (from < hi[i]) row.add(from, hi[i], true);
        }
        if (x < r.x + r.width) row.add(x, r.x + r.width, false);
        return row;
    };
    // Bands of 8 pixels as trapezoids from the band's top row to its bottom row: tall, whole
    // pieces are what a software rasteriser draws cheapest. Where the shape changes inside a
    // band (a lens's top or bottom, the lenses meeting) that band goes in rows of 2 pixels.
    const float bottom = r.y + r.height;
    for (float y = r.y; y < bottom; y += 8.0f) {
        const float y1 = std::min(y + 8.0f, bottom);
        // Equal ends are not enough, as a shape can change and change back within the band; the
        // middle row catches that.
        const Row top = rowAt(y), low = rowAt(y1), mid = rowAt((y + y1) * 0.5f);
        if (top.sameShape(low) && top.sameShape(mid)) {
            for (int i = 0; i < top.count; ++i) {
                // Pieces are joined by index, which is valid only because sameShape found equal
                // counts and the same kinds in the same order.
                const Piece &a = top.piece[i], &b = low.piece[i];
                p.quad({a.x0, y}, {a.x1, y}, {b.x1, y1}, {b.x0, y1}, a.rim ? rim : dark);
            }
            continue;
        }
        for (float ry = y; ry < y1; ry += 2.0f) {
            const float h = std::min(2.0f, y1 - ry);
            // Sampled at the row's middle, so the steps fall evenly on both sides of the true
            // curve.
            const Row row = rowAt(ry + h * 0.5f);
            for (int i = 0; i < row.count; ++i)
                p.rect({row.piece[i].x0, ry, row.piece[i].x1 - row.piece[i].x0, h},
                       row.piece[i].rim ? rim : dark);
        }
    }
    // A range scale across the middle of the view, as the glasses' reticle has.
    const platform::Color marks = platform::multiply(scaleColor, tint);
    const glm::vec2 c = r.center();
    const float step = l.radius * 0.1f, tick = std::max(1.5f, l.radius * 0.006f);
    for (int i = -5; i <= 5; ++i) {
        // Marks -5, 0 and 5 are the long ones. At radius 500 the marks stand 50 apart, 35 or 17.5
        // high and 3 wide.
        const float len = (i % 5 == 0) ? step * 0.7f : step * 0.35f;
        p.rect({c.x + static_cast<float>(i) * step - tick * 0.5f, c.y - len * 0.5f, tick, len},
               marks);
    }
    p.rect({c.x - step * 5, c.y - tick * 0.5f, step * 10, tick}, marks);
}

}  // namespace scripting
