#include "scripting/BinocularIntro.h"

#include <algorithm>
#include <cmath>

#include "mission/FPSInputController.h"
#include "mission/ProfileKeys.h"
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
    setActive(c.BinocularCanvas, false);
    // The intro's motion lives on the skip component's object: stop all of it.
    GameObject& own = self.gameObject();
    if (auto* a = own.getComponent<platform::Animator>()) a->setEnabled(false);
    if (auto* a = own.getComponent<platform::Animation>()) a->setEnabled(false);
    if (auto* s = own.getComponent<IntroSweep>()) s->setEnabled(false);
    setActive(c.canvas, true);
    setActive(c.player, true);
    setActive(c.typingSoundGO, false);
    setActive(c.AnimBGSound, false);
    setActive(c.GOplayer, true);
    setActive(c.GOMaincanvas, true);
    setActive(c.GOimpFunctions, true);
    setActive(c.GOgameController, true);
}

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
        invoke("BinocularCanvasOff", 0);
        if (auto* cam = getComponent<platform::Camera>()) cam->setEnabled(false);
    }
}

void BinocularCameraScript::start() {
    pauseListener(world(), false);
    mission::FPSInputController::firstFire = false;
}

void BinocularCameraScript::BinocularCanvasOff() { setActive(BinocularCanvas, false); }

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
    if (prefs && prefs->hasKey(mission::ProfileKeys::FirstTime)) {
        world().destroy(gameObject());
        return;
    }
    setActive(checker, true);
    invoke("DestroyMe", 2);
}

void FirstTimeChecker::DestroyMe() { world().destroy(gameObject()); }

// --- IntroSweep ------------------------------------------------------------------------------

void IntroSweep::describe(platform::ClassBuilder<IntroSweep>& c) {
    c.field("angles", &IntroSweep::angles)
        .field("legSeconds", &IntroSweep::legSeconds)
        .field("minSeconds", &IntroSweep::minSeconds)
        .field("waitFor", &IntroSweep::waitFor);
}

void IntroSweep::update() {
    if (done_) return;
    // Real time: the look over the map keeps its pace whatever the time scale was left at.
    elapsed_ += static_cast<float>(world().time().unscaledDeltaTime);
    if (angles.size() >= 2 && legSeconds > 0) {
        const float legs = elapsed_ / legSeconds;
        const auto n = angles.size() - 1;
        // Back and forth along the keys: 0..n, then n..0.
        const auto period = static_cast<float>(2 * n);
        float pos = std::fmod(legs, period);
        if (pos > static_cast<float>(n)) pos = period - pos;
        const auto i = std::min(static_cast<size_t>(pos), n - 1);
        float t = pos - static_cast<float>(i);
        t = t * t * (3 - 2 * t);  // ease in and out of each key
        transform().setLocalEulerAngles(glm::mix(angles[i], angles[i + 1], t));
    } else if (angles.size() == 1) {
        transform().setLocalEulerAngles(angles[0]);
    }
    const bool briefingOpen = waitFor && waitFor->activeInHierarchy();
    if (elapsed_ >= minSeconds && !briefingOpen) {
        done_ = true;
        if (auto* script = getComponent<BinocularCameraScript>(); script && script->introRunning()) {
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
            platform::Button* b = button ? button.get() : getComponent<platform::Button>();
            if (b && b->interactable && b->isActiveAndEnabled()) b->click();
            return;
        }
}

// --- BinocularMask ---------------------------------------------------------------------------

void BinocularMask::describe(platform::ClassBuilder<BinocularMask>& c) {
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
    const float radius = std::max(0.0f, std::min(r.height * lensScale, r.width * 0.96f / span));
    const glm::vec2 c = r.center();
    const float dx = radius * (1.0f - std::clamp(overlap, 0.0f, 0.9f));
    return {{c.x - dx, c.y}, {c.x + dx, c.y}, radius};
}

void BinocularMask::draw(platform::UiPainter& p, const platform::Rect& r, float, platform::Color tint) const {
    const platform::Color dark = platform::multiply(color, tint);
    const Lenses l = lenses(r);
    // The frame: every row outside both lenses, in bands of two pixels. Where a band cuts a
    // lens, the lens's chord there leaves it open.
    const float band = 2.0f;
    auto halfChord = [&](float y) {
        const float dy = std::abs(y - l.left.y);
        return dy < l.radius ? std::sqrt(l.radius * l.radius - dy * dy) : -1.0f;
    };
    for (float y = r.y; y < r.y + r.height; y += band) {
        const float h = std::min(band, r.y + r.height - y);
        const float w = halfChord(y + h * 0.5f);
        if (w < 0) {
            p.rect({r.x, y, r.width, h}, dark);
            continue;
        }
        // The two chords overlap (or touch) near the middle rows, so the open part is one
        // interval or two.
        const float a0 = l.left.x - w, a1 = l.left.x + w, b0 = l.right.x - w, b1 = l.right.x + w;
        p.rect({r.x, y, std::max(0.0f, a0 - r.x), h}, dark);
        if (b0 > a1) p.rect({a1, y, b0 - a1, h}, dark);
        p.rect({b1, y, std::max(0.0f, r.x + r.width - b1), h}, dark);
    }
    const platform::Color rim = platform::multiply(rimColor, tint);
    const float thick = std::max(2.0f, l.radius * 0.035f);
    p.ring(l.left, l.radius - thick * 0.5f, rim, thick);
    p.ring(l.right, l.radius - thick * 0.5f, rim, thick);
    // A range scale across the middle of the view, as the glasses' reticle has.
    const platform::Color marks = platform::multiply(scaleColor, tint);
    const glm::vec2 mid = r.center();
    const float step = l.radius * 0.12f, tick = std::max(1.5f, l.radius * 0.008f);
    p.rect({mid.x - step * 5, mid.y - tick * 0.5f, step * 10, tick}, marks);
    for (int i = -5; i <= 5; ++i) {
        const float len = (i % 5 == 0) ? step * 0.9f : step * 0.45f;
        p.rect({mid.x + static_cast<float>(i) * step - tick * 0.5f, mid.y - len, tick, len}, marks);
    }
}

}  // namespace scripting
