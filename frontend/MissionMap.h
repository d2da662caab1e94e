#pragma once
// The map form of mission selection, scene "MissionMap": a relief model of the front with a
// place for each mission, shown closed, open or current (with a blinking marker). A tap on a
// place glides the camera over it and opens its panel (title, briefing, picture, and play for
// an open or the current mission); a tap on the empty map goes back to the overview; the
// magnifier shows the picture full-screen; the back key leads to the store. This form shows
// no ads and leaves SelectionLevel::imageCount alone.
//
// Taps reach the places through their colliders: each place (and the map itself) takes a
// press that lands on it, below every canvas, and gets its release wherever that happens.
// Mouse and fingers work alike: a click is a tap, a drag pans the map, the wheel zooms.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/render/RenderComponents.h"

namespace platform {
class AsyncLoad;
class Image;
class Input;
class Text;
class UiSkin;
}  // namespace platform

namespace frontend {

class MapDrag;

// One mission place on the map (and the map itself, named "Map", whose release over the map
// returns to the overview). Each place object is named after its mission's scene.
class LevelPlanesFuncs : public platform::Component,
                         public platform::PointerTarget,
                         public platform::InputClient {
    KV_COMPONENT(LevelPlanesFuncs)
  public:
    // A tap may select (a place was pressed); play was pressed, so every tap is ignored.
    static inline bool clickeallowed = false;
    static inline bool isPlayClicked = false;

    glm::vec3 cameraAboveMe{0};
    platform::Ref<platform::GameObject> canvasMain, canvasBackup;
    platform::Ref<platform::Text> Canvas_missionName, Canvas_missionBriefing;
    platform::Ref<platform::Image> Canvas_LevelImage;
    platform::Ref<platform::GameObject> thisMap;  // found by the name "Map" when created
    std::string myMissionName, myMissionBriefing;
    platform::TextureRef myMissionImage;
    bool lerpCamera = false;
    platform::Ref<platform::GameObject> spinner, radarBlinker, canvasPlayBtn;
    float lerpSpeed = 4.5f;
    std::string clickedObjName;
    platform::Ref<platform::GameObject> fadedPlayBtn;
    // Declared for the scenes; nothing reads them.
    glm::vec3 findClickPoint{0}, findClickReleasePoint{0};
    bool missionSelected = false, allowedToPlay = false;
    std::string loadThisLevel;

    static void describe(platform::ClassBuilder<LevelPlanesFuncs>& c);
    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    void LerpStop();
    void StartSwipeMap();
    void LoadLevel(const std::string& name);
    void playClicked() {}

    // A press on this object and its release (what the pointer routing calls).
    void press();
    void release();

    // Stops this place's camera glide; a new glide, or the player taking the camera, stops
    // every other one.
    static void stopEveryGlide(platform::World& world, const LevelPlanesFuncs* except = nullptr);

    // PointerTarget: below every canvas, so buttons over the map take their presses first.
    int pointerOrder() const override { return -100; }
    bool pointerDown(const platform::PointerEvent& e) override;
    void pointerMove(const platform::PointerEvent& e) override;
    void pointerUp(const platform::PointerEvent& e) override;
    void connect(platform::Input& input) override;

  private:
    void startGlide();
    void showPanel();
    void putSpinnerAt(const platform::GameObject& place);
    void setMapDrag(bool on);
    void setPressFeedback(bool on);
    MapDrag* mapDrag() const;

    platform::Ray ray_;  // from the main camera through the pointer, built each frame
    bool registered_ = false;
};

// The place markers: which places show open, closed and current, and the blinker on the
// current one. Also the back key (and the screen's back button) to the store.
class MissionActivator : public platform::Component {
    KV_COMPONENT(MissionActivator)
  public:
    std::vector<platform::Ref<platform::GameObject>> openPlaces, closedPlaces, currentPlaces;
    int currentOpenMission = 0;  // index 0..8; the first mission not cleared
    platform::Ref<platform::GameObject> blinkerGO, BGmusicGO;

    static void describe(platform::ClassBuilder<MissionActivator>& c);
    static void checkValues(const MissionActivator& self, platform::ValueCheck& check);
    void awake() override;
    void update() override;

    void BackClicked();  // the on-screen back button: the same as the back key

  private:
    bool gotNextOpenMission = false;
};

// The play panel: its button loads the chosen place's mission with a progress bar.
class MissionSelection_CS : public platform::Component {
    KV_COMPONENT(MissionSelection_CS)
  public:
    float letterPause = 0.2f;
    std::string message;
    std::string textAdded;
    platform::Ref<platform::Text> AllText;
    std::string LevelSelected;  // the scene to load
    platform::Ref<platform::GameObject> LoadingTexture;
    platform::Ref<platform::Text> Loadingtext;
    platform::Ref<platform::Image> LoadingBar;
    platform::Ref<platform::GameObject> foji, glowBehindPlayBtn, loadingBarGO;
    platform::Ref<platform::GameObject> MagnifierScreen, magnifierCrossed;  // not driven here

    static void describe(platform::ClassBuilder<MissionSelection_CS>& c);
    void start() override;
    void update() override;

    void PlayClicked();
    void LoadLevel(const std::string& name);

    // Whether `name` is a mission this build can load ("Level1".."Level9", in the scene list).
    static bool isMissionScene(const platform::World& world, const std::string& name);
    const std::shared_ptr<platform::AsyncLoad>& load() const { return asyncvar; }
    int shownPercent() const { return percent_; }

  private:
    platform::Routine TypeText();
    void showProgress();
    void backToChoosing();

    std::shared_ptr<platform::AsyncLoad> asyncvar;
    int percent_ = 0;
};

// The magnifier: the panel's picture full-screen, and its close cross.
class MagnifierController : public platform::Component {
    KV_COMPONENT(MagnifierController)
  public:
    platform::Ref<platform::GameObject> MagnifierScreen, magnifierCrossed, magnifierBackupPlane,
        fakeCross, blurSheetGO, LevelImage;

    static void describe(platform::ClassBuilder<MagnifierController>& c);
    void MagnifierClicked();
    void MagnifierCrossClicked();
};

// Pictures of the first four missions shown unlocked once each is cleared.
class UnlockedMissionImageSelector : public platform::Component {
    KV_COMPONENT(UnlockedMissionImageSelector)
  public:
    std::vector<platform::Ref<platform::GameObject>> lockedImageGO, unlockedImageGO;

    static void describe(platform::ClassBuilder<UnlockedMissionImageSelector>& c);
    static void checkValues(const UnlockedMissionImageSelector& self, platform::ValueCheck& check);
    void awake() override;
};

// Slides its object between two targets by the "Horizontal" axis (the arrow keys).
class movment : public platform::Component {
    KV_COMPONENT(movment)
  public:
    platform::Ref<platform::GameObject> Ltarget, Rtarget, Ctarget;
    platform::TextureRef rightTex, leftTex;
    platform::Ref<platform::UiSkin> mySkin;  // declared for the scene; nothing draws
    platform::Ref<platform::GameObject> leftGlow, RightGlow, leftArrow, RightArrow;

    static void describe(platform::ClassBuilder<movment>& c);
    void start() override;
    void update() override;

  private:
    bool moveRight = false, moveLeft = false, moveToCenter = false;
    platform::Rect rightRect, leftRect;
};

// Declares a world point, a hit and a ray; does nothing.
class LevelSelectionController : public platform::Component {
    KV_COMPONENT(LevelSelectionController)
  public:
    glm::vec3 worldPosition{0};
    static void describe(platform::ClassBuilder<LevelSelectionController>& c);
};

// --- The scene's own pieces: the map's drag and the markers' motion ---------------------

// On the map: a drag pans the main camera over the map, the wheel zooms it, each within
// the limits below. Off while a place is chosen.
class MapDrag : public platform::Component {
    KV_COMPONENT(MapDrag)
  public:
    glm::vec2 panMin{-16, -10}, panMax{16, 12};  // where the camera's aim may go (x, z)
    float minHeight = 9, maxHeight = 30;         // camera height limits
    float zoomStep = 2.5f;                       // metres of height per wheel notch

    static void describe(platform::ClassBuilder<MapDrag>& c);
    void update() override;
    // Pans by a pointer's motion in pixels (top-left origin, y down).
    void dragBy(glm::vec2 pixels);
    void zoomBy(float notches);
};

// A place's press feedback: the marker breathes while idle and sinks a little while held
// (the place switches this off during a press).
class MarkerPulse : public platform::Component {
    KV_COMPONENT(MarkerPulse)
  public:
    float amount = 0.06f, rate = 2.2f, pressedScale = 0.85f;
    static void describe(platform::ClassBuilder<MarkerPulse>& c);
    void awake() override;
    void update() override;
    void onDisable() override;

  private:
    glm::vec3 base_{1};
    float t_ = 0;
};

// Blinks the object's renderers on and off, and grows a ring outwards, like a radar blip.
class MarkerBlink : public platform::Component {
    KV_COMPONENT(MarkerBlink)
  public:
    float period = 0.9f;  // seconds of one blink
    platform::Ref<platform::GameObject> core, wave;
    static void describe(platform::ClassBuilder<MarkerBlink>& c);
    void update() override;

  private:
    float t_ = 0;
};

// Keeps a canvas label over a point of the map, on screen, while `hideWhile` is not shown.
class MapLabel : public platform::Component {
    KV_COMPONENT(MapLabel)
  public:
    glm::vec3 worldPoint{0};
    glm::vec2 offset{0, 0};  // canvas units, y up
    platform::Ref<platform::GameObject> hideWhile;
    static void describe(platform::ClassBuilder<MapLabel>& c);
    void lateUpdate() override;
};

// Turns its object about the vertical axis.
class MarkerSpin : public platform::Component {
    KV_COMPONENT(MarkerSpin)
  public:
    float degreesPerSecond = 90;
    static void describe(platform::ClassBuilder<MarkerSpin>& c);
    void update() override;
};

}  // namespace frontend
