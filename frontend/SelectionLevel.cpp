/*
 * Lets the player step through nine missions, one picture at a time, and loads the chosen one
 * behind a progress bar. imageCount holds the choice: onGUI sets the view, lock, buttons and texts
 * from it, and leftMove and rightMove change it. A play press runs from pressPlay through
 * LoadLevel to the showAdThenLoadLevel routine, which waits two real seconds in all before it
 * creates asyncvar. From then on onGUI turns the load's progress into percent_, and update reads
 * percent_ to let the new scene in, or returns to the choice if the load fails.
 */
#include "frontend/SelectionLevel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ads/AdsAdopter.h"
#include "frontend/FrontendCommon.h"
#include "frontend/MapPictures.h"
#include "game/ProfileKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RectTransform.h"

namespace frontend {

namespace {

struct MissionText {
    std::string_view title, briefing;
};

// The titles of missions 1 and 2 have a blank before the colon; the others have none.
constexpr std::array<MissionText, 9> kMissions{{
    {"Mission 1 :",
     "The northside security post of the enemy camp has to be cleared \nfor an easy security "
     "breach. Good Luck!"},
    {"Mission 2 :",
     "A convoy of 498 Brigade of enemy is passing through your area. \nEngage before it get "
     "vanished, Get maximum "
     "death toll."},
    {"Mission 3:",
     "Enemy forces have occupied a village near the border and \nclaimed their control. Prove them "
     "wrong!"},
    {"Mission 4:",
     "Fresh cadets are being mobilised to the border, teach them the \nlesson of martyrdom!"},
    {"Mission 5:",
     "Enemy organised a Military Excercise in the middle of desert. \nThey are preparing for "
     "Attack. Make them pay for "
     "it."},
    {"Mission 6:",
     "Enemy are busy in their yearly victory celebration event, its a \nperfect time for a "
     "surprise attack on the "
     "isolated unit."},
    {"Mission 7:",
     "Enemy command center causing lots of damage, mission is to \ntake down the entire command "
     "center, Good Luck!"},
    {"Mission 8:",
     "Enemy forces plan to attack north side village area and take control, \nrip down their plan "
     "and kill them. Good "
     "Luck!"},
    {"Mission 9:",
     "Enemy forces capture your man; rescue him before they cross \nthe border and vanish."},
}};

// Where the view stands relative to the picture it shows.
constexpr glm::vec3 kViewOffset{0, -0.535f, -8.82f};
// World units between neighbouring pictures. The glide in onGUI finds picture n by adding this to
// its neighbour's position, so the pictures have to stand this far apart in the scene.
constexpr float kPictureSpacing = 16;
// The engine keeps the last tenth of a background load for the switch itself. This screen
// holds the switch until the bar has shown the load as complete, so "100%" is on screen for
// a frame before the mission appears.
constexpr float kLoadedProgress = 0.9f;

// The stored flag as raw text, for the log and for start's comparison; empty when there is no
// prefs service.
std::string levelValue(const platform::World& world, int n) {
    auto* prefs = prefsOf(world);
    return prefs ? prefs->getString(game::ProfileKeys::levelClear(n)) : std::string();
}

}  // namespace

// Missions count from 1, the table from 0. Outside 1..9 the view is empty; otherwise it points at
// a string literal and stays valid for the whole run.
std::string_view SelectionLevel::missionTitle(int n) {
    return n >= 1 && n <= 9 ? kMissions[static_cast<size_t>(n - 1)].title : std::string_view();
}

std::string_view SelectionLevel::missionBriefing(int n) {
    return n >= 1 && n <= 9 ? kMissions[static_cast<size_t>(n - 1)].briefing : std::string_view();
}

// Mission n opens once mission n - 1 is cleared, so n = 5 asks for the flag of 4. Mission 1 is
// open even without a prefs service; the others are then closed.
bool SelectionLevel::isOpen(const platform::World& world, int n) {
    if (n == 1) return true;
    if (n < 2 || n > 9) return false;
    auto* prefs = prefsOf(world);
    return prefs && game::isLevelCleared(*prefs, n - 1);
}

void SelectionLevel::describe(platform::ClassBuilder<SelectionLevel>& c) {
    using S = SelectionLevel;
    c.field("image1", &S::image1)
        .field("image2", &S::image2)
        .field("image3", &S::image3)
        .field("image4", &S::image4)
        .field("image5", &S::image5)
        .field("image6", &S::image6)
        .field("image7", &S::image7)
        .field("image8", &S::image8)
        .field("image9", &S::image9)
        .field("myskin", &S::myskin)
        .field("TextObj", &S::TextObj)
        .field("TextMisObj", &S::TextMisObj)
        .field("LoadingTexture", &S::LoadingTexture)
        .field("Loadingtext", &S::Loadingtext)
        .field("LoadingBar", &S::LoadingBar)
        .field("emptyProgressBar", &S::emptyProgressBar)
        .field("fullProgressBar", &S::fullProgressBar)
        .field("loadingkaTexture", &S::loadingkaTexture)
        .field("LoadingGOFull", &S::LoadingGOFull)
        .field("BGMusicGO", &S::BGMusicGO)
        .field("font", &S::font)
        .field("buttonClick", &S::buttonClick)
        .field("mainCanvasText1", &S::mainCanvasText1)
        .field("mainCanvasText2", &S::mainCanvasText2)
        .field("major", &S::major);
    // The strings "leftMove" and "rightMove" are also used by invoke and cancelInvoke below, so a
    // rename has to cover both places.
    c.op("leftMove", &S::leftMove)
        .op("rightMove", &S::rightMove)
        .op("LoadLevel", &S::LoadLevel)
        .op("clickSound", &S::clickSound)
        .op("OpenMap", &S::OpenMap);
}

// Holds pointers to the fields so that just the chosen reference is copied. Outside 1..9 the
// result is an empty reference, which callers must test with get().
platform::Ref<platform::GameObject> SelectionLevel::image(int n) const {
    const platform::Ref<platform::GameObject>* all[] = {&image1, &image2, &image3, &image4, &image5,
                                                        &image6, &image7, &image8, &image9};
    return n >= 1 && n <= 9 ? *all[n - 1] : platform::Ref<platform::GameObject>();
}

void SelectionLevel::awake() {
    useMapPictures(world());
    // A profile that has not cleared the first mission starts its flags from "false"; a
    // mission cleared all the same (played through --scene, or an older profile) stays so.
    auto* prefs = prefsOf(world());
    if (!prefs || game::isLevelCleared(*prefs, 1)) return;
    for (int n = 1; n <= game::kMissionCount; ++n)
        if (!game::isLevelCleared(*prefs, n)) game::setLevelCleared(*prefs, n, false);
}

void SelectionLevel::start() {
    world().time().timeScale = 1;  // a mission may have left it changed

    // Exactly 14 world units across on every screen shape.
    if (auto* screen = world().service<platform::Screen>(); screen && screen->width > 0) {
        // A camera under this object is preferred; the first one found in the world is the
        // fallback.
        auto* camera = gameObject().getComponentInChildren<platform::Camera>();
        if (!camera) camera = world().findObjectOfType<platform::Camera>();
        // orthographicSize is half the view's height. At 1920 x 1080 it becomes 14 / 1920 * 1080 *
        // 0.5 = 3.9375, so the view is 7.875 high and 14 wide. The width test above keeps the
        // division from zero.
        if (camera)
            camera->orthographicSize = 14.0f / static_cast<float>(screen->width) *
                                       static_cast<float>(screen->height) * 0.5f;
    }

    for (auto* o : {&TextObj, &TextMisObj})
        if (auto* obj = o->get())
            if (auto* t = obj->getComponent<platform::Text>(); t && !font.empty()) t->font = font;

    if (auto* prefs = prefsOf(world()); prefs && game::musicOn(*prefs)) setActive(BGMusicGO, true);
    if (auto* audio = world().service<platform::Audio>()) audio->setPaused(false);

    // Opens on the mission after the highest cleared one among 1..8: with 1 and 5 cleared, the
    // last match is k = 5 and imageCount becomes 6. With none cleared it keeps its value. Lowering
    // the flag lets a later start keep the player's own choice.
    if (isFirstTimeMenuLoaded) {
        for (int k = 1; k <= 8; ++k)
            if (levelValue(world(), k) == game::LowerFlag::kTrue) imageCount = k + 1;
        isFirstTimeMenuLoaded = false;
    }
    for (int k = 1; k <= 3; ++k)
        world().log().info("level " + std::to_string(k) + ": " + levelValue(world(), k));
    ads::AdsAdopter::loadFbInterstitial();
}

void SelectionLevel::update() {
    world().log().info("prefrence" + levelValue(world(), 1));
    if (backKeyReleased(world()) && !asyncvar) world().loadScene("Store");
    // A mission that cannot be loaded (the log says why) gives the choice back to the player
    // rather than a loading bar that never ends.
    if (asyncvar && asyncvar->failed()) {
        // The handle goes first because onGUI draws its buttons only while asyncvar is empty.
        asyncvar.reset();
        backToChoosing();
    }
    // Let the mission in once the bar has shown the load complete.
    if (asyncvar && !asyncvar->allowSceneActivation && percent_ >= 100)
        asyncvar->allowSceneActivation = true;
}

void SelectionLevel::clickSound() {
    // The qualifier is needed: inside the class, the member's name hides the free function.
    frontend::clickSound(*this, buttonClick);
}

void SelectionLevel::OpenMap() {
    clickSound();
    // loadRequested_ covers the wait before asyncvar exists, so the map cannot replace this scene
    // while a mission is on its way.
    if (!asyncvar && !loadRequested_) world().loadScene("MissionMap");
}

// Steps to the next higher mission, and is called by the button at the right edge. At 9 it does
// nothing.
void SelectionLevel::leftMove() {
    if (imageCount >= 1 && imageCount <= 8) ++imageCount;
    cancelInvoke("leftMove");
}

// The counterpart of leftMove: steps to the next lower mission and stops at 1.
void SelectionLevel::rightMove() {
    if (imageCount >= 2 && imageCount <= 9) {
        if (imageCount == 6) world().log().info("right move");
        --imageCount;
    }
    cancelInvoke("rightMove");
}

void SelectionLevel::LoadLevel(const std::string& name) {
    startRoutine(showAdThenLoadLevel(name));
}

// The name is taken by value because the routine outlives the call: pressPlay passes a temporary
// string that is gone by the time the waits end.
platform::Routine SelectionLevel::showAdThenLoadLevel(std::string name) {
    // Real seconds, so the wait does not depend on timeScale.
    co_await platform::WaitRealSeconds{1.5};
    ads::AdsAdopter::showAdmobInterstitial();
    co_await platform::WaitRealSeconds{0.5};
    if (world().sceneIndex(name) < 0) {
        // No such mission in this build: say so and let the player choose again.
        world().log().error("mission selection: there is no scene " + name + " to load");
        backToChoosing();
        co_return;
    }
    asyncvar = world().loadSceneAsync(name);
    // Set before the routine gives up control, so the scene cannot switch in by itself; update
    // lifts the hold at 100 percent.
    asyncvar->allowSceneActivation = false;
}

// Undoes what pressPlay did to the screen and allows a new press. Any failed load must already
// have been dropped.
void SelectionLevel::backToChoosing() {
    loadRequested_ = false;
    setActive(LoadingTexture, false);
    setActive(LoadingGOFull, false);
    for (auto* o : {&mainCanvasText1, &mainCanvasText2, &major}) setActive(*o, true);
}

// The play button stays on screen until asyncvar exists, so this can run again during the wait. A
// repeat press plays the click and sets the same objects, but the guard below stops it there.
void SelectionLevel::pressPlay(int n) {
    setActive(LoadingTexture, true);
    setActive(LoadingGOFull, true);
    clickSound();
    for (auto* o : {&mainCanvasText1, &mainCanvasText2, &major}) setActive(*o, false);
    // One press is enough: a second one in the two seconds before the load would start a
    // second load and a second ad.
    if (!asyncvar && !loadRequested_) {
        loadRequested_ = true;
        LoadLevel("Level" + std::to_string(n));
    }
}

void SelectionLevel::showProgress() {
    // A progress of 0.45 gives 0.5, and 0.9 gives 1; the clamp holds anything beyond that at 1.
    // The caller must have checked asyncvar.
    const float fraction = std::clamp(asyncvar->progress() / kLoadedProgress, 0.0f, 1.0f);
    // The cast cuts off the fraction, so a product that lands at 28.999998 would show 28; the
    // small addition makes it 29, while 28.9 still shows 28.
    percent_ = static_cast<int>(fraction * 100.0f +
                                1e-4f);  // whole percent, never rounded up past the load
    if (auto* t = Loadingtext.get()) t->setText(std::to_string(percent_) + "%");
    if (auto* bar = LoadingBar.get())
        if (auto* r = bar->getComponent<platform::RectTransform>())
            r->localScale = {static_cast<float>(percent_) / 100.0f, r->localScale.y,
                             r->localScale.y};
}

void SelectionLevel::onGUI() {
    using platform::Gui;
    const float W = static_cast<float>(Gui::screenWidth()),
                H = static_cast<float>(Gui::screenHeight());
    platform::GuiSkin* skin = myskin ? &myskin->skin() : nullptr;
    // Has to come before the first style() call, which looks in the current skin. The font size is
    // worked out anew on each call and so follows the screen width: 1920 gives 80.
    if (skin) {
        Gui::setSkin(skin);
        skin->custom(4).fontSize = Gui::screenWidth() / 24;
    }
    auto style = [&](size_t i) -> const platform::GuiStyle& { return Gui::skin().custom(i); };
    // Tested ahead of each Gui::button call, so during a load the buttons are not even drawn.
    const bool browsing = !asyncvar;

    if (browsing && Gui::button({0.013f * W, 0.048f * H, 0.05f * W, 0.05f * W}, "", style(3))) {
        clickSound();
        if (!asyncvar) world().loadScene("Store");
    }

    // Glide the view towards picture n.
    const int n = imageCount;
    // The goal is measured from a neighbour: n = 5 takes picture 4 plus the spacing, and n = 1,
    // which has none before it, takes picture 2 minus the spacing.
    platform::Ref<platform::GameObject> target =
        n == 1 ? image2 : (n >= 2 && n <= 9 ? image(n - 1) : platform::Ref<platform::GameObject>());
    if (auto* t = target.get()) {
        const glm::vec3 T = t->transform().position() +
                            glm::vec3(n == 1 ? -kPictureSpacing : kPictureSpacing, 0, 0) +
                            kViewOffset;
        const glm::vec3 P = transform().position();
        // Covers a share of the remaining distance, about 0.12 at 60 frames a second, so the glide
        // slows as it arrives. Without the upper limit, a frame longer than 1/7 second would
        // overshoot the picture.
        const float f = std::clamp(static_cast<float>(world().time().deltaTime) * 7.0f, 0.0f, 1.0f);
        transform().setPosition(P + f * (T - P));
    }

    // Locks, and the play button for an open mission.
    bool playable = false;
    if (n == 1) {
        if (auto* img = image2.get(); img && !img->children().empty())
            img->children().front()->setActive(false);
        playable = true;
    } else if (n >= 2 && n <= 9) {
        const bool open = isOpen(world(), n);
        // The picture's first child is its lock, shown while the mission is closed. The empty()
        // test matters because front() on an empty list is undefined.
        if (auto* img = image(n).get(); img && !img->children().empty())
            img->children().front()->setActive(!open);
        playable = open;
    }
    // The height comes from the width by 233/256, which keeps the button's shape on every screen:
    // 288 x 262.125 pixels at a width of 1920.
    if (playable && browsing &&
        Gui::button({0.83f * W, 0.725f * H, 0.15f * W, 0.15f * W * 233.0f / 256.0f}, "", style(2)))
        pressPlay(n);

    // n was read once above, so the limits here and the texts below belong to the same mission
    // even if a press changes imageCount.
    if (n <= 8 && browsing &&
        Gui::button({0.9f * W, 0.35f * H, 0.05f * W, 0.1f * W}, "", style(0))) {
        clickSound();
        if (!asyncvar) invoke("leftMove", 0);
    }
    if (n >= 2 && browsing &&
        Gui::button({0.05f * W, 0.35f * H, 0.05f * W, 0.1f * W}, "", style(1))) {
        clickSound();
        if (!asyncvar) invoke("rightMove", 0);
    }

    if (n >= 1 && n <= 9) {
        if (auto* o = TextMisObj.get())
            if (auto* t = o->getComponent<platform::Text>())
                t->setText(std::string(missionTitle(n)));
        if (auto* o = TextObj.get())
            if (auto* t = o->getComponent<platform::Text>())
                t->setText(std::string(missionBriefing(n)));
    }

    // Sets the percent_ that update waits for; without this call the loaded mission would stay
    // held back.
    if (asyncvar) showProgress();
}

}  // namespace frontend
