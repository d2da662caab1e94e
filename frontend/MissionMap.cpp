/*
 * Runs the mission map, from choosing a place to loading its mission. MissionActivator picks the
 * marker for each place from the cleared flags. A press on a marker arms its LevelPlanesFuncs; the
 * release glides the camera there, opens the briefing panel and hands a playable place's name to
 * MissionSelection_CS, whose PlayClicked loads that scene in the background. MapDrag pans and
 * zooms the same camera and stops running glides first. The static flags clickeallowed and
 * isPlayClicked are shared by all places: the first arms a release, the second freezes the map
 * while a load runs.
 */
#include "frontend/MissionMap.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "frontend/FrontendCommon.h"
#include "frontend/MapPictures.h"
#include "game/ProfileKeys.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace frontend {

namespace {

// Used both as the map object's name, in awake and press, and as its tag, in release, so the
// object needs both.
constexpr std::string_view kMapName = "Map";
constexpr float kSpinnerHeight = 0.022f;
constexpr float kRayLength = 1000;
// As on the list screen: the last tenth of a background load is the switch itself, so the bar
// is held at the switch until it has shown "100%".
constexpr float kLoadedProgress = 0.9f;

// Null when no object has the tag or the tagged one has no camera, so callers test the result.
platform::Camera* mainCamera(const platform::World& world) {
    auto* o = world.findWithTag("MainCamera");
    return o ? o->getComponent<platform::Camera>() : nullptr;
}

// Empty when there is no physics service or the ray meets nothing within kRayLength.
std::optional<platform::RaycastHit> castRay(platform::World& world, const platform::Ray& ray) {
    auto* physics = world.service<platform::PhysicsWorld>();
    if (!physics) return std::nullopt;
    return physics->raycast(ray.origin, ray.direction, kRayLength);
}

// The pointer as the touch-input package reports it: the first finger, else the mouse, in
// pixels from the top left.
glm::vec2 pointerPosition(const platform::Input& input) {
    // Touches count up from the bottom, so y is flipped: on a screen 1080 high, a touch at y 1000
    // becomes 80.
    if (input.touchCount() > 0) {
        const glm::vec2 p = input.getTouch(0).position;  // bottom-left origin
        return {p.x, static_cast<float>(input.screen().height) - p.y};
    }
    return input.guiMousePosition();
}

// The tags release accepts for a place; the map's own tag is left out.
bool isPlaceTag(const std::string& tag) {
    return tag == "MissionPlace" || tag == "LockedMissionPlace" || tag == "OpenMissionPlace";
}

// "Level<n>" for a mission number 1..9.
std::string missionScene(int n) {
    return "Level" + std::to_string(n);
}

void setImageTexture(const ObjectRef& object, const platform::TextureRef& texture) {
    if (auto* o = object.get())
        if (auto* image = o->getComponent<platform::Image>()) image->texture = texture;
}

}  // namespace

// --- LevelPlanesFuncs ----------------------------------------------------------------------

void LevelPlanesFuncs::describe(platform::ClassBuilder<LevelPlanesFuncs>& c) {
    using L = LevelPlanesFuncs;
    c.field("cameraAboveMe", &L::cameraAboveMe)
        .field("canvasMain", &L::canvasMain)
        .field("canvasBackup", &L::canvasBackup)
        .field("Canvas_missionName", &L::Canvas_missionName)
        .field("Canvas_missionBriefing", &L::Canvas_missionBriefing)
        .field("Canvas_LevelImage", &L::Canvas_LevelImage)
        .field("thisMap", &L::thisMap)
        .field("myMissionName", &L::myMissionName)
        .field("myMissionBriefing", &L::myMissionBriefing)
        .field("myMissionImage", &L::myMissionImage)
        .field("lerpCamera", &L::lerpCamera)
        .field("spinner", &L::spinner)
        .field("radarBlinker", &L::radarBlinker)
        .field("canvasPlayBtn", &L::canvasPlayBtn)
        .field("lerpSpeed", &L::lerpSpeed)
        .field("clickedObjName", &L::clickedObjName)
        .field("fadedPlayBtn", &L::fadedPlayBtn)
        .field("findClickPoint", &L::findClickPoint)
        .field("findClickReleasePoint", &L::findClickReleasePoint)
        .field("missionSelected", &L::missionSelected)
        .field("allowedToPlay", &L::allowedToPlay)
        .field("loadThisLevel", &L::loadThisLevel);
    // release starts LerpStop and StartSwipeMap through invoke by these names, so they must match
    // the strings there.
    c.op("LerpStop", &L::LerpStop)
        .op("StartSwipeMap", &L::StartSwipeMap)
        .op("LoadLevel", &L::LoadLevel)
        .op("playClicked", &L::playClicked);
    // A place's name is the scene its play button loads.
    c.check(+[](const L& self, platform::ValueCheck& check) {
        // The map object carries this component too, but its tag is not a place tag, so its name
        // is not checked.
        const auto& o = self.gameObject();
        if (isPlaceTag(o.tag()) && game::missionNumber(o.name()) == 0)
            check.problem("gameObject", "a place tagged \"" + o.tag() + "\" is named '" + o.name() +
                                            "', which is not a mission scene (Level1 to Level9)");
    });
}

void LevelPlanesFuncs::awake() {
    // The glide and the marker motions advance by deltaTime, so a scale of 0 carried over from an
    // earlier scene would hold them still.
    world().time().timeScale = 1;
    thisMap = world().find(kMapName);
}

void LevelPlanesFuncs::start() {
    // Both flags are static and outlast the scene. Left true by an earlier Play, isPlayClicked
    // would make the places ignore presses.
    clickeallowed = false;
    isPlayClicked = false;
}

void LevelPlanesFuncs::onEnable() {
    if (auto* input = world().service<platform::Input>()) connect(*input);
}

// registered_ keeps this to one registration at a time, however connect is reached, and tells
// onDisable whether there is anything to remove.
void LevelPlanesFuncs::connect(platform::Input& input) {
    if (registered_) return;
    registered_ = true;
    input.addPointerTarget(this, this);
}

void LevelPlanesFuncs::onDisable() {
    if (!registered_) return;
    registered_ = false;
    if (auto* input = world().service<platform::Input>()) input->removePointerTarget(this);
}

void LevelPlanesFuncs::update() {
    // release casts this stored ray, so the point it tests comes from the latest update and not
    // from the pointer event. Without a camera or input the last ray stays.
    if (auto* camera = mainCamera(world()))
        if (auto* input = world().service<platform::Input>())
            ray_ = camera->screenPointToRay(pointerPosition(*input));

    if (lerpCamera && !isPlayClicked)
        if (auto* camera = mainCamera(world())) {
            auto& t = camera->transform();
            const glm::vec3 P = t.position();
            // Each frame covers a fraction of the distance left: with lerpSpeed 5 and a 0.02 s
            // frame, f is 0.1 and 10 units shrink to 9. The clamp stops a long frame from
            // overshooting.
            const float f =
                std::clamp(static_cast<float>(world().time().deltaTime) * lerpSpeed, 0.0f, 1.0f);
            t.setPosition(P + f * (cameraAboveMe - P));
            // Steps that shrink with the distance may not land on the target exactly, so closer
            // than 0.1 counts as arrived.
            if (glm::distance(t.position(), cameraAboveMe) < 0.1f) lerpCamera = false;
        }
}

// Takes the press when this object is what the ray hits; another object in front of it blocks the
// press.
bool LevelPlanesFuncs::pointerDown(const platform::PointerEvent& e) {
    if (isPlayClicked) return false;
    auto* camera = mainCamera(world());
    if (!camera) return false;
    auto hit = castRay(world(), camera->screenPointToRay(e.position));
    if (!hit || hit->object != &gameObject()) return false;
    press();
    return true;
}

void LevelPlanesFuncs::pointerMove(const platform::PointerEvent& e) {
    // Choosing a place disables the map's MapDrag, so moves are ignored until StartSwipeMap
    // enables it again.
    if (auto* drag = mapDrag(); drag && drag->isActiveAndEnabled()) drag->dragBy(e.delta);
}

void LevelPlanesFuncs::pointerUp(const platform::PointerEvent& e) {
    // A cancelled touch raises the marker but selects nothing.
    if (e.phase == platform::PointerEvent::Phase::Cancel) {
        setPressFeedback(true);
        return;
    }
    release();
}

void LevelPlanesFuncs::press() {
    if (isPlayClicked) return;
    lerpCamera = false;
    // A press on the map does not arm the flag, so a release on the map counts after a place has
    // been pressed and not before.
    if (gameObject().name() != kMapName) clickeallowed = true;
    clickedObjName = gameObject().name();
    setPressFeedback(false);
}

void LevelPlanesFuncs::release() {
    if (isPlayClicked) return;
    // The marker comes back up whatever the release selects, so a drag that ends elsewhere
    // does not leave it pressed.
    setPressFeedback(true);
    auto hit = castRay(world(), ray_);
    // The release must end on an object with the name of the one pressed, so dragging off a marker
    // drops the choice.
    if (!hit || !hit->object || !clickeallowed || hit->object->name() != clickedObjName) return;
    platform::GameObject& place = *hit->object;
    const std::string& tag = place.tag();

    // The steps shared by the three place tags. playable picks the real or the faded button, and a
    // playable place also passes its name to the play button as the scene to load.
    auto choose = [&](bool playable) {
        setActive(fadedPlayBtn, !playable);
        setActive(canvasPlayBtn, playable);
        if (playable)
            if (auto* panel = canvasPlayBtn.get())
                if (auto* play = panel->getComponentInChildren<MissionSelection_CS>(true))
                    play->LevelSelected = place.name();
        startGlide();
        setActive(radarBlinker, false);
        // Keeps the map still while the panel is open; a release on the map turns dragging on
        // again.
        setMapDrag(false);
        putSpinnerAt(place);
        showPanel();
    };
    if (tag == "MissionPlace") {
        choose(true);
        // Ends the glide after one second even when the camera is still more than 0.1 from its
        // goal. The other two place tags have no such limit.
        invoke("LerpStop", 1);
    } else if (tag == "LockedMissionPlace") {
        choose(false);
    } else if (tag == "OpenMissionPlace") {
        choose(true);
    } else if (tag == kMapName && game::activeSelf(canvasMain)) {
        // Disarmed, so the next release on the map does nothing until a place is pressed again.
        // The glide started next goes to the map's own cameraAboveMe, because the map's component
        // is the one running here.
        clickeallowed = false;
        startGlide();
        setActive(radarBlinker, true);
        setActive(canvasMain, false);
        setActive(canvasBackup, false);
        setActive(spinner, false);
        invoke("StartSwipeMap", 0);
    }
}

void LevelPlanesFuncs::startGlide() {
    // Two glides at once would pull the camera between two places and never arrive.
    stopEveryGlide(world(), this);
    lerpCamera = true;
}

// With no exception given, as MapDrag calls it, every glide in the world stops.
void LevelPlanesFuncs::stopEveryGlide(platform::World& world, const LevelPlanesFuncs* except) {
    for (auto* p : world.findObjectsOfType<LevelPlanesFuncs>())
        if (p != except) p->lerpCamera = false;
}

// Shows this component's own texts and picture. release has already checked that the object hit
// has the same name as the one pressed.
void LevelPlanesFuncs::showPanel() {
    setActive(canvasMain, true);
    setActive(canvasBackup, true);
    if (auto* t = Canvas_missionName.get()) t->setText(myMissionName);
    if (auto* t = Canvas_missionBriefing.get()) t->setText(myMissionBriefing);
    if (auto* image = Canvas_LevelImage.get()) image->texture = myMissionImage;
}

// Takes x and z from the place and sets a fixed height: a place at (3, 0.5, -2) puts the spinner
// at (3, 0.022, -2).
void LevelPlanesFuncs::putSpinnerAt(const platform::GameObject& place) {
    auto* s = spinner.get();
    if (!s) return;
    glm::vec3 p = place.transform().position();
    p.y = kSpinnerHeight;
    s->transform().setPosition(p);
    s->setActive(true);
}

// Null when awake found no map or the map has no MapDrag; both callers allow for that.
MapDrag* LevelPlanesFuncs::mapDrag() const {
    auto* map = thisMap.get();
    return map ? map->getComponent<MapDrag>() : nullptr;
}

void LevelPlanesFuncs::setMapDrag(bool on) {
    if (auto* drag = mapDrag()) drag->setEnabled(on);
}

// Works through MarkerPulse: disabling it runs its onDisable, which applies the pressed scale, and
// enabling it lets the pulse resume. An object without a MarkerPulse shows no feedback.
void LevelPlanesFuncs::setPressFeedback(bool on) {
    if (auto* feedback = getComponent<MarkerPulse>()) feedback->setEnabled(on);
}

void LevelPlanesFuncs::LerpStop() {
    // Stops this component's glide alone, so a different place chosen before the delayed call
    // arrives keeps its own.
    lerpCamera = false;
}

void LevelPlanesFuncs::StartSwipeMap() {
    setMapDrag(true);
}

// Unlike MissionSelection_CS::PlayClicked, this keeps no handle to the load, so it shows no
// progress and does not hold back the switch.
void LevelPlanesFuncs::LoadLevel(const std::string& name) {
    world().loadSceneAsync(name);
}

// --- MissionActivator ----------------------------------------------------------------------

void MissionActivator::describe(platform::ClassBuilder<MissionActivator>& c) {
    using M = MissionActivator;
    c.field("openPlaces", &M::openPlaces)
        .field("closedPlaces", &M::closedPlaces)
        .field("currentPlaces", &M::currentPlaces)
        .field("currentOpenMission", &M::currentOpenMission)
        .field("blinkerGO", &M::blinkerGO)
        .field("BGmusicGO", &M::BGmusicGO);
    c.op("BackClicked", &M::BackClicked);
    c.check(&M::checkValues);
}

// The three lists are parallel: awake uses one index for the open, closed and current marker of a
// mission, so their lengths and names have to agree.
void MissionActivator::checkValues(const MissionActivator& self, platform::ValueCheck& check) {
    const size_t n = self.openPlaces.size();
    if (self.closedPlaces.size() != n)
        check.problem("closedPlaces", std::to_string(self.closedPlaces.size()) +
                                          " entries, but openPlaces has " + std::to_string(n));
    if (self.currentPlaces.size() != n)
        check.problem("currentPlaces", std::to_string(self.currentPlaces.size()) +
                                           " entries, but openPlaces has " + std::to_string(n));
    if (n > static_cast<size_t>(game::kMissionCount))
        check.problem("openPlaces", std::to_string(n) + " entries, for " +
                                        std::to_string(game::kMissionCount) + " missions");
    // Entry i is mission i + 1, and its name is the scene that place plays.
    auto names = [&](const char* field, const std::vector<ObjectRef>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string want = missionScene(static_cast<int>(i) + 1);
            auto* o = list[i].get();
            if (!o)
                check.problem(field, "entry " + std::to_string(i) + " is empty");
            else if (o->name() != want)
                check.problem(field, "entry " + std::to_string(i) + " (" + o->path() +
                                         ") is named '" + o->name() + "', not the mission scene '" +
                                         want + "'");
        }
    };
    names("openPlaces", self.openPlaces);
    names("closedPlaces", self.closedPlaces);
    names("currentPlaces", self.currentPlaces);
}

// Closes every place first, then opens the cleared ones and marks the first uncleared one as
// current. With missions 1 and 2 cleared, entries 0 and 1 show open, entry 2 shows current and the
// rest stay closed.
void MissionActivator::awake() {
    auto* prefs = prefsOf(world());
    // A profile that has not cleared the first mission starts its flags from "false"; a
    // mission cleared all the same (played through --scene, or an older profile) stays so.
    if (prefs && !game::isLevelCleared(*prefs, 1))
        for (int k = 1; k <= game::kMissionCount; ++k)
            if (!game::isLevelCleared(*prefs, k)) game::setLevelCleared(*prefs, k, false);

    // The lists should be equally long (--validate says so); use what all three have.
    const size_t n = std::min({openPlaces.size(), closedPlaces.size(), currentPlaces.size()});
    for (size_t i = 0; i < n; ++i) {
        setActive(openPlaces[i], false);
        setActive(closedPlaces[i], true);
        setActive(currentPlaces[i], false);
    }
    // Entries past the mission count have no cleared flag to read and stay closed.
    const size_t missions = std::min(n, static_cast<size_t>(game::kMissionCount));
    for (size_t i = 0; i < missions; ++i) {
        const int k = static_cast<int>(i) + 1;
        // Without a profile every mission counts as not cleared, so the first one becomes current.
        if (prefs && game::isLevelCleared(*prefs, k)) {
            setActive(closedPlaces[i], false);
            setActive(openPlaces[i], true);
        } else {
            setActive(closedPlaces[i], true);
            // Keeps the first uncleared mission and ignores later ones. If 1 and 3 are cleared but
            // 2 is not, currentOpenMission becomes 1 and the third place still shows open.
            if (!gotNextOpenMission) {
                currentOpenMission = static_cast<int>(i);
                gotNextOpenMission = true;
                world().log().info("caught current open mission: " + std::to_string(i));
            }
        }
    }
    // Every mission cleared keeps the scene's value, which may lie outside the lists.
    if (currentOpenMission >= 0 && static_cast<size_t>(currentOpenMission) < n) {
        const auto i = static_cast<size_t>(currentOpenMission);
        // The passes above left the open or the closed marker on. Both go off here, or one would
        // show together with the current marker.
        setActive(closedPlaces[i], false);
        setActive(openPlaces[i], false);
        setActive(currentPlaces[i], true);
        if (auto* blinker = blinkerGO.get())
            if (auto* current = currentPlaces[i].get())
                blinker->transform().setPosition(current->transform().position());
    }
    if (game::musicOn(world())) setActive(BGmusicGO, true);
}

void MissionActivator::update() {
    if (backKeyReleased(world())) BackClicked();
}

void MissionActivator::BackClicked() {
    // Once play has started its load, that load decides the next scene.
    if (LevelPlanesFuncs::isPlayClicked) return;
    world().loadScene("Store");
}

// --- MissionSelection_CS -------------------------------------------------------------------

void MissionSelection_CS::describe(platform::ClassBuilder<MissionSelection_CS>& c) {
    using M = MissionSelection_CS;
    c.field("letterPause", &M::letterPause)
        .field("message", &M::message)
        .field("textAdded", &M::textAdded)
        .field("AllText", &M::AllText)
        .field("LevelSelected", &M::LevelSelected)
        .field("LoadingTexture", &M::LoadingTexture)
        .field("Loadingtext", &M::Loadingtext)
        .field("LoadingBar", &M::LoadingBar)
        .field("foji", &M::foji)
        .field("glowBehindPlayBtn", &M::glowBehindPlayBtn)
        .field("loadingBarGO", &M::loadingBarGO)
        .field("MagnifierScreen", &M::MagnifierScreen)
        .field("magnifierCrossed", &M::magnifierCrossed);
    c.op("PlayClicked", &M::PlayClicked).op("LoadLevel", &M::LoadLevel);
}

void MissionSelection_CS::start() {
    useMapPictures(world());
    startRoutine(TypeText());
}

platform::Routine MissionSelection_CS::TypeText() {
    // Every letter within the first step: the whole message is there at once.
    for (char ch : message) {
        textAdded += ch;
        if (auto* t = AllText.get()) t->setText(textAdded);
    }
    co_await platform::WaitSeconds{letterPause};
}

// Needs both a mission name and a scene the world knows; a name such as "Store" fails the first
// test.
bool MissionSelection_CS::isMissionScene(const platform::World& world, const std::string& name) {
    return game::missionNumber(name) != 0 && world.sceneIndex(name) >= 0;
}

void MissionSelection_CS::PlayClicked() {
    // asyncvar stays set from the start of a load until that load fails, which blocks a second
    // press.
    if (asyncvar) return;  // one load
    if (!isMissionScene(world(), LevelSelected)) {
        // Nothing to load: keep the map usable rather than show a load that never comes.
        world().log().info("mission map: play refused: '" + LevelSelected +
                           "' is not a mission scene of this build");
        return;
    }
    LevelPlanesFuncs::clickeallowed = false;
    LevelPlanesFuncs::isPlayClicked = true;
    // The button and the image are disabled separately, leaving the object itself active, because
    // update here must go on running to follow the load.
    if (auto* b = getComponent<platform::Button>()) b->setEnabled(false);
    if (auto* i = getComponent<platform::Image>()) i->setEnabled(false);
    setActive(foji, false);
    setActive(glowBehindPlayBtn, false);
    setActive(LoadingTexture, true);
    setActive(loadingBarGO, true);
    percent_ = 0;
    asyncvar = world().loadSceneAsync(LevelSelected);
    // Holds the scene switch until update has seen percent_ reach 100.
    if (asyncvar) asyncvar->allowSceneActivation = false;
}

void MissionSelection_CS::LoadLevel(const std::string& name) {
    world().loadSceneAsync(name);
}

// Reverses what PlayClicked hid and showed, so a change to one needs the matching change in the
// other. clickeallowed stays false, and the next press on a place sets it.
void MissionSelection_CS::backToChoosing() {
    LevelPlanesFuncs::isPlayClicked = false;
    if (auto* b = getComponent<platform::Button>()) b->setEnabled(true);
    if (auto* i = getComponent<platform::Image>()) i->setEnabled(true);
    setActive(foji, true);
    setActive(glowBehindPlayBtn, true);
    setActive(LoadingTexture, false);
    setActive(loadingBarGO, false);
}

void MissionSelection_CS::update() {
    if (!asyncvar) return;
    // A mission that cannot load (the log says why) gives the map back to the player.
    if (asyncvar->failed()) {
        // Dropped so that PlayClicked accepts a new attempt.
        asyncvar.reset();
        backToChoosing();
        return;
    }
    showProgress();
    world().log().info(LevelSelected);
    if (!asyncvar->allowSceneActivation && percent_ >= 100) asyncvar->allowSceneActivation = true;
}

void MissionSelection_CS::showProgress() {
    // A progress of 0.45 against 0.9 is half, shown as 50%; from 0.9 upwards it stays at 100%.
    const float fraction = std::clamp(asyncvar->progress() / kLoadedProgress, 0.0f, 1.0f);
    // The cast cuts off decimals, and the small addition keeps a product such as 49.99999 from
    // showing as 49.
    percent_ = static_cast<int>(fraction * 100.0f + 1e-4f);
    if (auto* t = Loadingtext.get()) t->setText(std::to_string(percent_) + "%");
    if (auto* bar = LoadingBar.get())
        if (auto* r = bar->getComponent<platform::RectTransform>())
            r->localScale = {static_cast<float>(percent_) / 100.0f, r->localScale.y,
                             r->localScale.y};
}

// --- MagnifierController -------------------------------------------------------------------

void MagnifierController::describe(platform::ClassBuilder<MagnifierController>& c) {
    using M = MagnifierController;
    c.field("MagnifierScreen", &M::MagnifierScreen)
        .field("magnifierCrossed", &M::magnifierCrossed)
        .field("magnifierBackupPlane", &M::magnifierBackupPlane)
        .field("fakeCross", &M::fakeCross)
        .field("blurSheetGO", &M::blurSheetGO)
        .field("LevelImage", &M::LevelImage);
    c.op("MagnifierClicked", &M::MagnifierClicked)
        .op("MagnifierCrossClicked", &M::MagnifierCrossClicked);
}

void MagnifierController::MagnifierClicked() {
    // The picture is copied before the screen is shown, so it opens on the current one. When
    // LevelImage has no Image, the screen keeps its last texture.
    if (auto* o = LevelImage.get())
        if (auto* image = o->getComponent<platform::Image>())
            setImageTexture(MagnifierScreen, image->texture);
    for (auto* o : {&MagnifierScreen, &magnifierBackupPlane, &fakeCross, &blurSheetGO})
        setActive(*o, true);
}

void MagnifierController::MagnifierCrossClicked() {
    for (auto* o : {&MagnifierScreen, &magnifierBackupPlane, &fakeCross, &blurSheetGO})
        setActive(*o, false);
}

// --- UnlockedMissionImageSelector ----------------------------------------------------------

namespace {
// Limits the selector to the first four missions, in the check and in awake alike.
constexpr size_t kUnlockedPictures = 4;
}

void UnlockedMissionImageSelector::describe(
    platform::ClassBuilder<UnlockedMissionImageSelector>& c) {
    using U = UnlockedMissionImageSelector;
    c.field("lockedImageGO", &U::lockedImageGO).field("unlockedImageGO", &U::unlockedImageGO);
    c.check(&U::checkValues);
}

void UnlockedMissionImageSelector::checkValues(const UnlockedMissionImageSelector& self,
                                               platform::ValueCheck& check) {
    for (auto [field, list] : {std::pair{"lockedImageGO", &self.lockedImageGO},
                               std::pair{"unlockedImageGO", &self.unlockedImageGO}})
        if (list->size() < kUnlockedPictures)
            check.problem(field, std::to_string(list->size()) + " entries; the first " +
                                     std::to_string(kUnlockedPictures) + " missions need one each");
}

void UnlockedMissionImageSelector::awake() {
    auto* prefs = prefsOf(world());
    if (!prefs) return;
    // A list that is too short shortens the loop instead of being read past its end.
    const size_t n = std::min({kUnlockedPictures, lockedImageGO.size(), unlockedImageGO.size()});
    // Entries for missions not cleared keep what the scene set.
    for (size_t i = 0; i < n; ++i)
        if (game::isLevelCleared(*prefs, static_cast<int>(i) + 1)) {
            setActive(lockedImageGO[i], false);
            setActive(unlockedImageGO[i], true);
        }
}

// --- movment -------------------------------------------------------------------------------

void movment::describe(platform::ClassBuilder<movment>& c) {
    c.field("Ltarget", &movment::Ltarget)
        .field("Rtarget", &movment::Rtarget)
        .field("Ctarget", &movment::Ctarget)
        .field("rightTex", &movment::rightTex)
        .field("leftTex", &movment::leftTex)
        .field("mySkin", &movment::mySkin)
        .field("leftGlow", &movment::leftGlow)
        .field("RightGlow", &movment::RightGlow)
        .field("leftArrow", &movment::leftArrow)
        .field("RightArrow", &movment::RightArrow);
}

void movment::start() {
    moveRight = moveLeft = false;
    float W = 0, H = 0;
    if (auto* screen = world().service<platform::Screen>()) {
        W = static_cast<float>(screen->width);
        H = static_cast<float>(screen->height);
    }
    // All but the second number scale with the width, so the shape is the same at any aspect
    // ratio. At 1920 x 1080 rightRect becomes {1766.4, 453.6, 124.8, 134.4}.
    rightRect = {0.92f * W, 0.42f * H, 0.065f * W, 0.07f * W};
    leftRect = {0.085f * W, 0.42f * H, 0.065f * W, 0.07f * W};
}

void movment::update() {
    auto* input = world().service<platform::Input>();
    if (!input || !input->hasAxis("Horizontal")) return;
    const float axis = input->getAxis("Horizontal");
    // The sign of the axis picks the target and its size does not change the speed; zero gives no
    // target.
    const ObjectRef& target = axis > 0 ? Rtarget : Ltarget;
    auto* t = axis != 0 ? target.get() : nullptr;
    if (!t) return;
    const glm::vec3 from = transform().position(), to = t->transform().position();
    const float step = 0.5f * static_cast<float>(world().time().deltaTime);
    const float d = glm::distance(from, to);
    // Moves 0.5 units a second and lands exactly on the target once it is within one step. That
    // case also avoids dividing by zero when already there.
    transform().setPosition(d <= step ? to : from + (to - from) * (step / d));
}

// --- LevelSelectionController --------------------------------------------------------------

void LevelSelectionController::describe(platform::ClassBuilder<LevelSelectionController>& c) {
    c.field("worldPosition", &LevelSelectionController::worldPosition);
}

// --- MapDrag -------------------------------------------------------------------------------

void MapDrag::describe(platform::ClassBuilder<MapDrag>& c) {
    c.field("panMin", &MapDrag::panMin)
        .field("panMax", &MapDrag::panMax)
        .field("minHeight", &MapDrag::minHeight)
        .field("maxHeight", &MapDrag::maxHeight)
        .field("zoomStep", &MapDrag::zoomStep);
}

void MapDrag::update() {
    // A disabled component gets no update, so wheel zoom stops together with dragging while a
    // place's panel is open.
    if (auto* input = world().service<platform::Input>(); input && input->wheelDelta() != 0)
        zoomBy(input->wheelDelta());
}

namespace {
// Keeps the point the camera looks at on the ground inside [lo, hi] (x, z) and its height in
// [minH, maxH], by moving the camera.
void clampCamera(platform::Transform& t, glm::vec2 lo, glm::vec2 hi, float minH, float maxH) {
    glm::vec3 p = t.position();
    const glm::vec3 f = t.forward();
    // The height comes first because the aim point below depends on it.
    p.y = std::clamp(p.y, minH, maxH);
    // A flatter view meets the ground far off or not at all, so the pan limits are skipped for it.
    if (f.y < -0.05f) {
        // Follows the view down to y = 0. From height 10 along (0, -0.8, 0.6) the factor is 12.5
        // and the aim lies 7.5 further along z; with a limit 6 ahead, the camera moves back 1.5.
        const glm::vec3 aim = p + f * (p.y / -f.y);
        const glm::vec2 want{std::clamp(aim.x, lo.x, hi.x), std::clamp(aim.z, lo.y, hi.y)};
        p.x += want.x - aim.x;
        p.z += want.y - aim.z;
    }
    t.setPosition(p);
}
}  // namespace

void MapDrag::dragBy(glm::vec2 pixels) {
    auto* camera = mainCamera(world());
    auto* screen = world().service<platform::Screen>();
    // A zero move returns before the glides are stopped, so a resting finger does not interrupt
    // one.
    if (!camera || !screen || screen->height <= 0 || pixels == glm::vec2(0)) return;
    LevelPlanesFuncs::stopEveryGlide(world());  // the player has the camera now
    auto& t = camera->transform();
    const glm::vec3 f = t.forward();
    // Metres of ground per pixel at the middle of the view, so the ground follows the finger.
    const float distance = f.y < -0.05f ? t.position().y / -f.y : t.position().y;
    // Visible ground over screen height. From 10 up, looking straight down with a 60 degree field,
    // 2 * 10 * tan 30 is about 11.55, so on a screen 1000 high a drag of 100 pixels moves the
    // camera about 1.155.
    const float perPixel = 2 * distance * std::tan(glm::radians(camera->fieldOfView) / 2) /
                           static_cast<float>(screen->height);
    // The camera goes against the drag along the world's x and z axes, at unchanged height. This
    // matches the finger for a camera that is not turned about the vertical axis.
    t.setPosition(t.position() + glm::vec3(-pixels.x * perPixel, 0, -pixels.y * perPixel));
    clampCamera(t, panMin, panMax, minHeight, maxHeight);
}

void MapDrag::zoomBy(float notches) {
    auto* camera = mainCamera(world());
    if (!camera || notches == 0) return;
    LevelPlanesFuncs::stopEveryGlide(world());
    auto& t = camera->transform();
    const glm::vec3 f = t.forward();
    // Dividing by an f.y near zero below would throw the camera far away.
    if (f.y > -0.05f) return;
    const float h = t.position().y;
    // Positive notches go down, towards the map.
    const float want = std::clamp(h - notches * zoomStep, minHeight, maxHeight);
    // Moving along the view direction keeps the aim point in place. From 10 down to 8 with f.y at
    // -0.8 the camera travels 2.5, and 2.5 * 0.8 is the drop of 2.
    t.setPosition(t.position() + f * ((h - want) / -f.y));
    clampCamera(t, panMin, panMax, minHeight, maxHeight);
}

// --- Marker motion -------------------------------------------------------------------------

void MarkerPulse::describe(platform::ClassBuilder<MarkerPulse>& c) {
    c.field("amount", &MarkerPulse::amount)
        .field("rate", &MarkerPulse::rate)
        .field("pressedScale", &MarkerPulse::pressedScale);
}

void MarkerPulse::awake() {
    // Kept so that the pulse and the pressed scale both start from the original size and do not
    // build on each other.
    base_ = transform().localScale();
}

void MarkerPulse::update() {
    t_ += static_cast<float>(world().time().deltaTime);
    // 6.2831853 is a full turn, so rate counts pulses per second. An amount of 0.1 swings the
    // scale between 0.9 and 1.1 of base_.
    transform().setLocalScale(base_ * (1 + amount * std::sin(t_ * rate * 6.2831853f)));
}

// This is the press effect: setPressFeedback(false) ends up here, and the first update after
// enabling overwrites the scale.
void MarkerPulse::onDisable() {
    transform().setLocalScale(base_ * pressedScale);
}

void MarkerBlink::describe(platform::ClassBuilder<MarkerBlink>& c) {
    c.field("period", &MarkerBlink::period)
        .field("core", &MarkerBlink::core)
        .field("wave", &MarkerBlink::wave);
}

void MarkerBlink::update() {
    // A zero period would break the fmod and the division below.
    if (period <= 0) return;
    t_ = std::fmod(t_ + static_cast<float>(world().time().deltaTime), period);
    // phase runs from 0 up to 1 and starts over. With a period of 2 s, core is lit for the first
    // 1.1 s, while wave grows from 0.6 towards 3.2 and fades from 0.85 towards 0.
    const float phase = t_ / period;
    setActive(core, phase < 0.55f);
    if (auto* w = wave.get()) {
        const float s = 0.6f + 2.6f * phase;
        w->transform().setLocalScale({s, 1, s});
        if (auto* r = w->getComponent<platform::MeshRenderer>()) r->color.a = 0.85f * (1 - phase);
    }
}

void MapLabel::describe(platform::ClassBuilder<MapLabel>& c) {
    c.field("worldPoint", &MapLabel::worldPoint)
        .field("offset", &MapLabel::offset)
        .field("hideWhile", &MapLabel::hideWhile);
}

// Runs after the frame's updates have moved the camera, so the label does not trail the map by a
// frame.
void MapLabel::lateUpdate() {
    auto* text = getComponent<platform::Text>();
    auto* rect = getComponent<platform::RectTransform>();
    auto* camera = mainCamera(world());
    auto* screen = world().service<platform::Screen>();
    auto* canvas = world().findObjectOfType<platform::Canvas>();
    if (!text || !rect || !camera || !screen || !canvas) return;
    const glm::vec3 p = camera->worldToScreenPoint(worldPoint);
    // A point behind the camera can still project onto the screen, so a label with z at or below 0
    // is hidden.
    text->setEnabled(p.z > 0 && !game::activeSelf(hideWhile));
    // k is pixels per canvas unit. With k at 2 and a screen 1080 high, a point at (960, 300) from
    // the top left lands at (480, 390) plus offset.
    const float k = canvas->scaleFactor(*screen);
    if (k <= 0) return;
    // Anchored at the bottom left: canvas units up from there.
    rect->anchoredPosition =
        glm::vec2(p.x / k, (static_cast<float>(screen->height) - p.y) / k) + offset;
}

void MarkerSpin::describe(platform::ClassBuilder<MarkerSpin>& c) {
    c.field("degreesPerSecond", &MarkerSpin::degreesPerSecond);
}

void MarkerSpin::update() {
    // Scaled by the frame time, so the speed does not depend on the frame rate: 90 degrees a
    // second over 0.02 s is 1.8 degrees.
    transform().rotate({0, degreesPerSecond * static_cast<float>(world().time().deltaTime), 0});
}

}  // namespace frontend
