// The mission map: markers from the cleared flags, taps on places (press and release on one
// object), the camera glide, the panel and play, the magnifier, the back key, and the checks
// --validate makes of the scene.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "art/Art.h"
#include "art/MissionMapArt.h"
#include "frontend/MissionMap.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneFolder.h"
#include "tests/frontend/FrontendFixture.h"

namespace frontend::test {
namespace {

// Adds physics and the map's own art to the base fixture. This constructor runs after the base
// one, which is early enough because no scene has been loaded yet.
struct MapFixture : FrontendFixture {
    std::unique_ptr<platform::PhysicsWorld> physics =
        std::make_unique<platform::PhysicsWorld>(world);

    MapFixture() {
        // The scene source was built on this same registry, so types added now are known by the
        // time a test loads the map.
        platform::registerPhysicsComponents(registry);
        art::addMissionMapMeshes(meshes);
        art::addMissionMapTextures(textures);
        // Goes over the whole library, so names the base fixture has already entered are added
        // again beside the new ones.
        for (auto& n : meshes.names()) assets.add(platform::AssetKind::Mesh, n);
        for (auto& n : textures.names()) assets.add(platform::AssetKind::Texture, n);
    }
    // Runs before the base destructor, which would otherwise find physics already gone. The world
    // is shut down while physics still exists, and only then is physics released.
    ~MapFixture() override {
        world.shutdown();
        physics.reset();
    }

    // Call it before open(), because the markers are set from these flags when the screen opens.
    void clear(std::initializer_list<int> missions) {
        for (int n : missions) game::setLevelCleared(*prefs, n, true);
    }
    void open() {
        load("MissionMap");
        frames(2);
    }
    platform::Camera& camera() { return component<platform::Camera>("Main Camera"); }
    // Takes the mission number counted from 1: place("Open", 5) gives "Places/Open/Level5".
    std::string place(const char* group, int n) {
        return std::string("Places/") + group + "/Level" + std::to_string(n);
    }
    // Where a place's pin shows on screen.
    glm::vec2 onScreen(const std::string& path) {
        // Aims one unit above the object's origin. The point is projected through the camera as it
        // stands now, so ask again after the camera has moved.
        const glm::vec3 p = object(path)->transform().position() + glm::vec3(0, 1, 0);
        return glm::vec2(camera().worldToScreenPoint(p));
    }
    void tap(glm::vec2 at) {
        input.click(at);
        frames(3);
    }
    void tapPlace(const std::string& path) { tap(onScreen(path)); }
    // A ground point away from the places, projected at the moment of the call so that it stays
    // the same spot on the map after a pan or a glide.
    void tapEmptyMap() { tap(glm::vec2(camera().worldToScreenPoint({-8, 0, 3}))); }
    // The button is found even while its panel is hidden, which lets a test read what it would
    // start after a tap on a locked place.
    MissionSelection_CS& play() {
        return component<MissionSelection_CS>("Canvas/MissionPanel/PlayPanel/Button");
    }
    bool panelOpen() { return shown("Canvas/MissionPanel"); }
};

// --- Markers -------------------------------------------------------------------------------

struct MarkerCase {
    const char* name;
    std::vector<int> cleared;  // missions stored "true" before the screen opens
    int current;               // the mission index shown as current
    std::vector<int> open;     // missions shown open (cleared, not current)
    const char* caught;        // the line logged, or "" for none
};

struct Markers : MapFixture, ::testing::WithParamInterface<MarkerCase> {};

TEST_P(Markers, FollowTheClearedFlags) {
    const auto& c = GetParam();
    for (int n : c.cleared) game::setLevelCleared(*prefs, n, true);
    open();
    for (int n = 1; n <= 9; ++n) {
        // Missions count from 1 and the current index from 0, so an index of 2 means that Level3
        // carries the current marker.
        const bool current = n - 1 == c.current;
        const bool isOpen = std::find(c.open.begin(), c.open.end(), n) != c.open.end();
        EXPECT_EQ(shown(place("Current", n)), current) << n;
        // The current marker wins over the open one. With all nine cleared and index 0, mission 1
        // is in the open list but shows only as current.
        EXPECT_EQ(shown(place("Open", n)), isOpen && !current) << n;
        EXPECT_EQ(shown(place("Locked", n)), !isOpen && !current) << n;
        // A profile without mission 1 starts from "false", but never loses a cleared mission.
        const bool firstCleared =
            std::find(c.cleared.begin(), c.cleared.end(), 1) != c.cleared.end();
        const bool wasCleared = std::find(c.cleared.begin(), c.cleared.end(), n) != c.cleared.end();
        // Three outcomes. With only mission 3 cleared, level3Clear stays "true" and the other
        // eight become "false". With 1 and 3 cleared there is no reset, so level2Clear was never
        // written and reads as empty.
        EXPECT_EQ(prefString(game::ProfileKeys::levelClear(n)),
                  wasCleared ? "true" : (firstCleared ? "" : "false"))
            << n;
    }
    const glm::vec3 blinker = object("Blinker")->transform().position();
    const glm::vec3 marker = object(place("Current", c.current + 1))->transform().position();
    EXPECT_LT(glm::distance(blinker, marker), 1e-4f);
    // Where a line is expected, it must appear exactly once. Where none is, not even the beginning
    // common to these lines may appear.
    if (*c.caught)
        EXPECT_EQ(sink->count(c.caught), 1u);
    else
        EXPECT_EQ(sink->count("caught current open mission"), 0u);
    EXPECT_EQ(errorText(), "");
}

// The current mission is the first one not cleared: with 1 and 3 cleared that is mission 2, index
// 1, although mission 3 beyond it is open.
INSTANTIATE_TEST_SUITE_P(
    Profiles, Markers,
    ::testing::Values(
        MarkerCase{"Fresh", {}, 0, {}, "caught current open mission: 0"},
        MarkerCase{"FirstTwo", {1, 2}, 2, {1, 2}, "caught current open mission: 2"},
        MarkerCase{"OneAndThree", {1, 3}, 1, {1, 3}, "caught current open mission: 1"},
        // Reached through --scene: the cleared third mission survives the fresh-profile reset.
        MarkerCase{"OnlyThird", {3}, 0, {3}, "caught current open mission: 0"},
        // Every mission cleared: the scene's value (0) stays current, with no line.
        MarkerCase{"All", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapFixture, ListScreenKeepsClearedFlagsToo) {
    // Mission 4 is cleared but mission 1 is not, so this profile gets the reset, which must fill
    // in the missing flags and leave this one alone.
    prefs->setString("level4Clear", "true");
    load("MissionSelection");
    frames(2);
    EXPECT_EQ(prefString("level4Clear"), "true");
    EXPECT_EQ(prefString("level1Clear"), "false");
    EXPECT_EQ(prefString("level9Clear"), "false");
}

TEST_F(MapFixture, OutOfRangeCurrentIndexAndShortListsAreSkipped) {
    clear({1, 2, 3, 4, 5, 6, 7, 8, 9});
    open();
    auto& activator = component<MissionActivator>("MissionActivator");
    // The scene's value for an all-cleared profile may lie past the lists, and the lists may
    // differ in length: the markers are set from what there is.
    activator.currentOpenMission = 9;
    // Nine places have indexes 0 to 8, so 9 lies one past the end, and this list now holds fewer
    // entries than the others.
    activator.currentPlaces.resize(5);
    // Called directly to set the markers again from the edited fields; loading the scene anew
    // would bring back its own values.
    activator.awake();
    frames(2);
    EXPECT_EQ(errorText(), "");
    EXPECT_TRUE(shown(place("Open", 9)));
}

// --- Taps ----------------------------------------------------------------------------------

TEST_F(MapFixture, TapOnTheCurrentPlaceOpensItsPanelAndGlidesThere) {
    open();
    // Read before the tap, because the glide begins within the frames that the tap runs.
    const glm::vec3 start = camera().transform().position();
    tapPlace(place("Current", 1));
    EXPECT_TRUE(panelOpen());
    EXPECT_TRUE(shown("Canvas/MissionPanel/PlayPanel"));
    EXPECT_FALSE(shown("Canvas/MissionPanel/FadedPlayButton"));
    EXPECT_FALSE(shown("Blinker"));
    EXPECT_TRUE(shown("Spinner"));
    EXPECT_NEAR(object("Spinner")->transform().position().y, 0.022f, 1e-5f);
    EXPECT_EQ(text("Canvas/MissionPanel/Title"), "Mission 1 :");
    EXPECT_EQ(play().LevelSelected, "Level1");
    EXPECT_EQ(component<platform::Image>("Canvas/MissionPanel/Picture").texture.name,
              "fe_mission_ui_1");
    EXPECT_FALSE(component<MapDrag>("Map").enabled()) << "the map holds still on a place";

    // The glide stops after a second (LerpStop), short of the end by what the rate leaves.
    const glm::vec3 above = component<LevelPlanesFuncs>(place("Current", 1)).cameraAboveMe;
    // Together with the 3 frames of the tap this makes 75, past the one-second stop at 60.
    seconds(1.2);
    const glm::vec3 atStop = camera().transform().position();
    const float left = glm::distance(atStop, above);
    // The remainder must be under 2 percent of the way but above zero: the camera comes close and
    // stops without arriving.
    EXPECT_LT(left, 0.02f * glm::distance(start, above));
    EXPECT_GT(left, 0.0f);
    seconds(1);
    // Compared exactly, because after the stop the position must not change at all.
    EXPECT_EQ(camera().transform().position(), atStop);
}

TEST_F(MapFixture, OpenPlaceGlidesAllTheWay) {
    clear({1, 2});
    open();
    tapPlace(place("Open", 1));
    EXPECT_EQ(play().LevelSelected, "Level1");
    EXPECT_TRUE(shown("Canvas/MissionPanel/PlayPanel"));
    // A place already cleared has no one-second stop, so the glide runs on until it is close to
    // its target and then clears lerpCamera itself.
    seconds(2.5);
    const glm::vec3 above = component<LevelPlanesFuncs>(place("Open", 1)).cameraAboveMe;
    EXPECT_LT(glm::distance(camera().transform().position(), above), 0.1f);
    EXPECT_FALSE(component<LevelPlanesFuncs>(place("Open", 1)).lerpCamera);
}

TEST_F(MapFixture, LockedPlaceShowsItsBriefingWithoutPlay) {
    open();
    tapPlace(place("Locked", 5));
    EXPECT_TRUE(panelOpen());
    // Titles are compared to the letter: a locked place has no space before the colon, while the
    // current one has.
    EXPECT_EQ(text("Canvas/MissionPanel/Title"), "Mission 5:");
    EXPECT_FALSE(shown("Canvas/MissionPanel/PlayPanel"));
    EXPECT_TRUE(shown("Canvas/MissionPanel/FadedPlayButton"));
    EXPECT_EQ(play().LevelSelected, "") << "a locked place names no scene";
}

TEST_F(MapFixture, APressAndAReleaseOverAnotherObjectSelectNothing) {
    open();
    // Press on mission 1, release over mission 7.
    input.warpMouse(onScreen(place("Current", 1)));
    // The button is held for two frames, so that the press is seen on mission 1 before the pointer
    // moves on.
    input.mouseButton(platform::MouseButton::Left, true);
    frames(2);
    input.moveMouse(onScreen(place("Locked", 7)));
    frames(2);
    input.mouseButton(platform::MouseButton::Left, false);
    frames(3);
    EXPECT_FALSE(panelOpen());
    // The blinker disappears when a place is selected, so its presence shows that nothing was.
    EXPECT_TRUE(shown("Blinker"));
    // Pressed and released on the same place: selected.
    tapPlace(place("Locked", 7));
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(text("Canvas/MissionPanel/Title"), "Mission 7:");
}

TEST_F(MapFixture, TapOnTheEmptyMapReturnsToTheOverview) {
    open();
    // With no panel open, this tap has nothing to close; the second one below is the tap that does
    // the work.
    tapEmptyMap();
    EXPECT_FALSE(panelOpen()) << "the map alone opens nothing";
    tapPlace(place("Locked", 6));
    ASSERT_TRUE(panelOpen());
    tapEmptyMap();
    EXPECT_FALSE(panelOpen());
    EXPECT_FALSE(shown("Canvas/MissionPanel/PlayPanel")) << "no play button on the overview";
    EXPECT_FALSE(shown("Spinner"));
    EXPECT_TRUE(shown("Blinker"));
    EXPECT_TRUE(component<MapDrag>("Map").enabled());
    seconds(2);
    // The map object carries the same component as the places, and its own camera point is the
    // overview.
    const glm::vec3 overview = component<LevelPlanesFuncs>("Map").cameraAboveMe;
    EXPECT_LT(glm::distance(camera().transform().position(), overview), 0.1f);
}

TEST_F(MapFixture, ADragPansAndTheWheelZoomsWithinLimits) {
    open();
    auto& drag = component<MapDrag>("Map");
    const glm::vec3 start = camera().transform().position();
    const glm::vec2 from = glm::vec2(camera().worldToScreenPoint({-8, 0, 3}));
    // Dragging 200 pixels to the right moves the camera to the left, which keeps the ground under
    // the pointer. The 0.6 seconds that follow cover the whole drag of 0.3.
    input.drag(from, from + glm::vec2(200, 0), 0.3);
    seconds(0.6);
    EXPECT_LT(camera().transform().position().x, start.x - 1) << "the map follows the pointer";
    EXPECT_FALSE(panelOpen());
    // One notch per frame, and far more notches than needed, so the height ends exactly on the
    // limit whatever the size of a step.
    for (int i = 0; i < 40; ++i) {
        input.scroll(1);
        frames(1);
    }
    EXPECT_NEAR(camera().transform().position().y, drag.minHeight, 1e-3f);
    for (int i = 0; i < 40; ++i) {
        input.scroll(-1);
        frames(1);
    }
    EXPECT_NEAR(camera().transform().position().y, drag.maxHeight, 1e-3f);
}

// --- Play ----------------------------------------------------------------------------------

TEST_F(MapFixture, PlayStartsTheLoadAndEndsBrowsing) {
    open();
    tapPlace(place("Current", 1));
    click("Canvas/MissionPanel/PlayPanel/Button");
    // Checked straight after the 3 frames of the click, while the load is still under way. The
    // second half of the test looks at the same state after the load has failed.
    EXPECT_TRUE(LevelPlanesFuncs::isPlayClicked);
    EXPECT_FALSE(LevelPlanesFuncs::clickeallowed);
    EXPECT_TRUE(play().load());
    EXPECT_TRUE(shown("Canvas/LoadingPanel"));
    EXPECT_TRUE(shown("Canvas/LoadingCover"));
    EXPECT_FALSE(shown("Canvas/MissionPanel/Soldier"));
    EXPECT_FALSE(shown("Canvas/MissionPanel/PlayPanel/Glow"));
    EXPECT_FALSE(component<platform::Button>("Canvas/MissionPanel/PlayPanel/Button").enabled());
    EXPECT_TRUE(interstitials.empty()) << "the map shows no ads";
    EXPECT_EQ(SelectionLevel::imageCount, 1);

    // This test world lacks the mission's components, so the load fails: the map is given
    // back rather than a bar that never ends.
    seconds(1);
    EXPECT_FALSE(LevelPlanesFuncs::isPlayClicked);
    EXPECT_FALSE(shown("Canvas/LoadingPanel"));
    EXPECT_TRUE(component<platform::Button>("Canvas/MissionPanel/PlayPanel/Button").enabled());
}

TEST_F(MapFixture, WhilePlayLoadsTapsAndTheBackKeyDoNothing) {
    open();
    tapPlace(place("Current", 1));
    LevelPlanesFuncs::isPlayClicked = true;  // as PlayClicked leaves it while the load runs
    tapEmptyMap();
    EXPECT_TRUE(panelOpen());
    tapPlace(place("Locked", 4));
    EXPECT_EQ(text("Canvas/MissionPanel/Title"), "Mission 1 :");
    pressEscape();
    EXPECT_EQ(scene(), "MissionMap");
    // Calls the handler directly, since the lock must hold for the back button as well as for the
    // key.
    component<MissionActivator>("MissionActivator").BackClicked();
    frames(1);
    EXPECT_EQ(scene(), "MissionMap");
}

struct Refused {
    const char* levelSelected;
};
// Sets the scene name and calls PlayClicked by hand, because no place on the map would offer these
// names.
struct PlayRefused : MapFixture, ::testing::WithParamInterface<Refused> {};

TEST_P(PlayRefused, WithoutAMissionOfThisBuild) {
    open();
    play().LevelSelected = GetParam().levelSelected;
    play().PlayClicked();
    frames(2);
    EXPECT_FALSE(LevelPlanesFuncs::isPlayClicked);
    EXPECT_FALSE(play().load());
    EXPECT_FALSE(shown("Canvas/LoadingPanel"));
    size_t refusals = 0;
    // starts_with adds 1 or 0, so this counts the matching lines. Exactly one is expected: a
    // refusal is logged, and logged once.
    for (auto& l : sink->infos()) refusals += l.starts_with("mission map: play refused");
    EXPECT_EQ(refusals, 1u);
    // A refused play must not leave the screen locked, or this tap would open nothing.
    tapPlace(place("Current", 1));
    EXPECT_TRUE(panelOpen()) << "the map still answers taps";
}
// Covers no name at all, a real scene that is not a mission, the numbers just below and just above
// 1 to 9, and a name that differs only in the case of its first letter.
INSTANTIATE_TEST_SUITE_P(Names, PlayRefused,
                         ::testing::Values(Refused{""}, Refused{"Store"}, Refused{"Level0"},
                                           Refused{"Level10"}, Refused{"level1"}));

TEST_F(MapFixture, AMissionMissingFromTheListIsRefusedToo) {
    open();
    // A negative index means that the scene is not in the list, which the test needs to be true of
    // this name.
    ASSERT_LT(world.sceneIndex("Level404"), 0);
    play().LevelSelected = "Level404";
    play().PlayClicked();
    EXPECT_FALSE(LevelPlanesFuncs::isPlayClicked);
    // Level9 has a valid mission number, so it is tried only when this build's list lacks the
    // scene; otherwise the play would be accepted.
    if (world.sceneIndex("Level9") < 0) {
        play().LevelSelected = "Level9";
        play().PlayClicked();
        EXPECT_FALSE(LevelPlanesFuncs::isPlayClicked);
    }
}

TEST_F(MapFixture, TheListScreensMapButtonOpensTheMap) {
    load("MissionSelection");
    frames(2);
    click("Canvas/Header/MapButton");
    EXPECT_EQ(scene(), "MissionMap");
}

TEST_F(MapFixture, BackKeyLeadsToTheStore) {
    open();
    pressEscape();
    EXPECT_EQ(scene(), "Store");
}

TEST_F(MapFixture, MagnifierShowsThePictureFullScreen) {
    // Clearing mission 1 makes mission 2 the current one, so the picture to expect is number 2.
    clear({1});
    open();
    tapPlace(place("Current", 2));
    click("Canvas/MissionPanel/Picture/Magnifier");
    for (auto* p : {"Canvas/MagnifierScreen", "Canvas/MagnifierFrame", "Canvas/MagnifierClose",
                    "Canvas/MagnifierBlur"})
        EXPECT_TRUE(shown(p)) << p;
    EXPECT_EQ(component<platform::Image>("Canvas/MagnifierScreen").texture.name, "fe_mission_ui_2");
    click("Canvas/MagnifierClose");
    EXPECT_FALSE(shown("Canvas/MagnifierScreen"));
    EXPECT_FALSE(shown("Canvas/MagnifierBlur"));
    // Closing the magnifier goes back one step only, to the panel of the place.
    EXPECT_TRUE(panelOpen());
}

TEST_F(MapFixture, StarsOfTheFirstFourMissions) {
    // Missions 1 and 2 light the first two stars. Mission 5 has no star, and clearing it must not
    // light the third or fourth.
    clear({1, 2, 5});
    open();
    for (int k = 1; k <= 4; ++k) {
        const std::string star = "Canvas/Medals/Star" + std::to_string(k);
        EXPECT_EQ(shown(star + "/Unlocked"), k <= 2) << k;
        EXPECT_EQ(shown(star + "/Locked"), k > 2) << k;
    }
}

TEST_F(MapFixture, PlacesStandOnLevelGround) {
    open();
    // The table in the art code and the positions in the scene file must agree, so moving a place
    // means changing both. The ground is level where its height is 0.
    for (auto& p : art::missionMapPlaces()) {
        EXPECT_NEAR(art::missionMapHeight(p.x, p.z), 0.0f, 1e-4f) << p.mission;
        for (const char* group : {"Open", "Locked", "Current"}) {
            const glm::vec3 at = object(place(group, p.mission))->transform().position();
            EXPECT_NEAR(at.x, p.x, 1e-4f);
            EXPECT_NEAR(at.z, p.z, 1e-4f);
        }
    }
}

// --- --validate ----------------------------------------------------------------------------

std::string readFile(const fs::path& p) {
    // A file that cannot be opened gives an empty text, and the check on the unchanged scene or
    // the search for the text to replace then fails.
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ValidateCase {
    const char* name;
    const char* from;  // text of MissionMap.json to replace, everywhere
    const char* to;
    const char* expected;    // a problem line must contain this
    const char* from2 = "";  // a second replacement, if any
    const char* to2 = "";
};
// Takes the real scene file, spoils it in one respect per row, and expects the validator to name
// the spot.
struct Validate : MapFixture, ::testing::WithParamInterface<ValidateCase> {};

TEST_P(Validate, RefusesTheSceneWithTheFileObjectAndField) {
    auto folder = std::make_shared<platform::MemoryFolder>();
    // A folder in memory with two scenes stands in for the one on disk, so each row can change the
    // map without touching the real file.
    folder->put("build.list", "MissionMap\nLevel1\n");
    std::string map = readFile(repoRoot() / "scenes" / "MissionMap.json");
    folder->put("Level1.json", "{\"objects\": []}");
    auto report = [&](const std::string& text) {
        folder->put("MissionMap.json", text);
        char* buf = nullptr;
        size_t len = 0;
        std::FILE* out = open_memstream(&buf, &len);
        const int rc = platform::validateScenes(folder, registry, &assets, out);
        // The stream must be closed before buf and len are read, since only then are they sure to
        // be up to date. The buffer comes from malloc, so it is copied into a string and then
        // freed.
        std::fclose(out);
        std::string s(buf, len);
        std::free(buf);
        return std::pair{rc, s};
    };
    // The unchanged scene has to pass first; otherwise the failure expected below could come from
    // something other than the replacement.
    auto [okRc, okText] = report(map);
    EXPECT_EQ(okRc, 0) << okText;

    const auto& c = GetParam();
    const std::string from = c.from, to = c.to;
    // Guards against a scene file whose layout has changed: without a match the text would stay as
    // it was and no problem could be reported.
    ASSERT_NE(map.find(from), std::string::npos) << from;
    // The search resumes behind the inserted text, so the loop ends even if the new text contains
    // the old.
    for (size_t at = map.find(from); at != std::string::npos; at = map.find(from, at + to.size()))
        map.replace(at, from.size(), to);
    // Runs once at most, because of the break; the loop form just keeps the two strings local. The
    // first row uses it to rename the paths leading to an object that it has already renamed.
    for (std::string f2 = c.from2, t2 = c.to2; !f2.empty();) {
        for (size_t at = map.find(f2); at != std::string::npos; at = map.find(f2, at + t2.size()))
            map.replace(at, f2.size(), t2);
        break;
    }
    auto [rc, text] = report(map);
    EXPECT_EQ(rc, 1);
    // Looks for a part of the output, so other problems caused by the same change may be reported
    // beside it.
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
}

// The expected counts follow from the edits: taking Level9 off nine closed places leaves 8, and
// taking Star4 off four pictures leaves 3. The second row swaps the first two entries, so entry 0
// is Level2 where Level1 belongs.
INSTANTIATE_TEST_SUITE_P(
    Problems, Validate,
    ::testing::Values(
        ValidateCase{"PlaceNotAMission", R"("parent": "Places/Current", "name": "Level3")",
                     R"("parent": "Places/Current", "name": "Village")",
                     "MissionMap.json: Places/Current/Village: LevelPlanesFuncs.gameObject: a "
                     "place tagged \"MissionPlace\" is named 'Village'",
                     "Places/Current/Level3", "Places/Current/Village"},
        ValidateCase{"ActivatorEntryNotItsMission", R"("Places/Open/Level1", "Places/Open/Level2")",
                     R"("Places/Open/Level2", "Places/Open/Level1")",
                     "MissionMap.json: MissionActivator: MissionActivator.openPlaces: entry 0 "
                     "(Places/Open/Level2) is named 'Level2', not the mission scene 'Level1'"},
        ValidateCase{"ListsOfDifferentLength", R"(, "Places/Locked/Level9"])", R"(])",
                     "MissionActivator.closedPlaces: 8 entries, but openPlaces has 9"},
        ValidateCase{"TooFewPictures", R"(, "Canvas/Medals/Star4/Unlocked"])", R"(])",
                     "UnlockedMissionImageSelector.unlockedImageGO: 3 entries"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frontend::test
