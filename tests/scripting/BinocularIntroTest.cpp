// The briefing intro: the mission objects stay inactive until its end or its skip, the
// first-run hint follows the profile, the briefings type as the missions expect, and the
// binocular view keeps its shape on every screen.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>

#include "platform/render/RenderComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"
#include "scripting/BinocularIntro.h"
#include "scripting/Briefing.h"
#include "tests/scripting/ScriptingFixture.h"

namespace scripting::test {
namespace {

// Builds each scene object by object in the scripting fixture's world, steps it in frames or
// seconds, and reads the result from active flags, component states, typed text, logs and audio
// records. The intro tests turn on one sequence: the camera script's first enabling sets up the
// intro, and a later disabling and enabling, or the skip, hands over to the mission. The briefing
// tests sample the text after each frame and compare the sequence of changes. The mask tests need
// no world: they check the lens geometry by itself, then sample the triangles the mask puts in an
// ImGui draw list.
struct Intro : ScriptingFixture {
    // The scene as a mission holds it: the mission's objects start inactive, the intro's on.
    GameObject *camera, *playerRig, *gamePlayer, *hud, *hudCanvas, *imp, *controller;
    GameObject *overlay, *briefing, *animSound, *typing, *env1, *env2, *checkerGo, *tutorial,
        *voice;
    BinocularCameraScript* script = nullptr;
    BinocAnimSkipBtn* skip = nullptr;

    void build(bool withSkipButton = false) {
        world.beginBatch();
        playerRig = &object("PlayerRig", false);
        gamePlayer = &object("Player", false);
        hud = &object("HUD", false);
        // Made active, unlike the other mission objects, so allActive(false) after the first frame
        // also shows that this canvas has been switched off.
        hudCanvas = &object("Canvas", true, hud);
        imp = &object("ImpFunctions", false);
        controller = &object("GameController", false);
        overlay = &object("BinocularCanvas");
        briefing = &object("Briefing", true, overlay);
        // Starts in the state opposite to the one expected during the intro, as do the two
        // environment sounds and the checker below, so the checks after the first frame see real
        // changes.
        animSound = &object("AnimBGSound", false);
        typing = &object("TypingSound");
        env1 = &object("EnvSounds1");
        env2 = &object("EnvSounds2");
        checkerGo = &object("FirstTimeChecker");
        tutorial = &object("Tutorial", false);
        voice = &soundObject("VoiceOver", "voice");
        // Turned on here so that the skip test's check for a disabled source means something.
        voice->getComponent<platform::AudioSource>()->setEnabled(true);
        checkerGo->addComponent<FirstTimeChecker>().checker = Ref<GameObject>(tutorial);
        camera = &object("BinocularCamera");
        camera->addComponent<platform::Camera>();
        auto& s = camera->addComponent<BinocularCameraScript>();
        s.firstTimeCheckerGO = checkerGo;
        s.player = playerRig;
        s.canvas = hudCanvas;
        s.BinocularCanvas = overlay;
        s.EnvSoundsGO1 = env1;
        s.EnvSoundsGO2 = env2;
        s.AnimBGSound = animSound;
        s.typingSoundGO = typing;
        s.GOimpFunctions = imp;
        s.GOplayer = gamePlayer;
        s.GOgameController = controller;
        s.GOMaincanvas = hud;
        script = &s;
        auto& k = camera->addComponent<BinocAnimSkipBtn>();
        k.player = playerRig;
        k.canvas = hudCanvas;
        k.BinocularCanvas = overlay;
        k.AnimBGSound = animSound;
        k.typingSoundGO = typing;
        k.GOimpFunctions = imp;
        k.GOplayer = gamePlayer;
        k.GOgameController = controller;
        k.GOMaincanvas = hud;
        k.envSoundGO1 = env1;
        k.envSoundGO2 = env2;
        k.firstTimeCheckerGO = checkerGo;
        k.voiceOvers = {Ref<GameObject>(voice)};
        skip = &k;
        camera->addComponent<IntroSweep>().minSeconds = 1000;  // the tests end the intro themselves
        if (withSkipButton) {
            // Anchors from corner to corner with a zero sizeDelta stretch the overlay over its
            // whole parent, so the button's corner anchor refers to the screen's corner.
            auto& rt = overlay->addComponent<platform::RectTransform>();
            rt.anchorMin = {0, 0};
            rt.anchorMax = {1, 1};
            rt.sizeDelta = {0, 0};
            overlay->addComponent<platform::Canvas>();
            auto& button = object("SkipButton", true, overlay);
            auto& br = button.addComponent<platform::RectTransform>();
            br.anchorMin = br.anchorMax = {1, 0};
            br.pivot = {1, 0};
            br.anchoredPosition = {-40, 40};
            br.sizeDelta = {240, 100};
            button.addComponent<platform::Image>();
            // The target is given as text: object, component, method. It must match the name the
            // camera object got above, or the press finds nothing to call.
            button.addComponent<platform::Button>().onClick = {
                "BinocularCamera:BinocAnimSkipBtn.SkipAnimation"};
            // No key is chosen here; the key pass of the skip test presses space and so relies on
            // the shortcut's own default.
            button.addComponent<KeyShortcut>();
        }
        world.endBatch();
    }
    // What the intro holds back.
    std::vector<GameObject*> missionObjects() const {
        return {playerRig, gamePlayer, hud, hudCanvas, imp, controller};
    }
    // True only when each object has the given state. With some on and some off, both
    // allActive(true) and allActive(false) are false, so neither is the negation of the other. It
    // reads each object's own flag, which a parent's state does not change.
    bool allActive(bool on) const {
        auto v = missionObjects();
        return std::all_of(v.begin(), v.end(),
                           [&](GameObject* o) { return o->activeSelf() == on; });
    }
    void endIntro() {  // what the scene's intro motion does when it has run
        // The script is already enabled from build(), so it has to go off first for the next line
        // to count as its second enabling.
        script->setEnabled(false);
        script->setEnabled(true);
    }
};

TEST_F(Intro, MissionStartsAtTheSecondEnablingNotBefore) {
    // A static flag outlives the world, so the first enabling has to clear it.
    mission::FPSInputController::firstFire = true;  // left over from another mission
    build();
    frames(1);
    EXPECT_FALSE(mission::FPSInputController::firstFire);
    EXPECT_TRUE(allActive(false));
    EXPECT_TRUE(animSound->activeSelf());
    EXPECT_FALSE(env1->activeSelf());
    EXPECT_FALSE(env2->activeSelf());
    EXPECT_FALSE(checkerGo->activeSelf());
    // Far below the sweep's minSeconds of 1000 set in build(), so the sweep cannot end the intro
    // during this wait.
    seconds(20);
    EXPECT_TRUE(allActive(false)) << "nothing starts the mission but the intro's end";

    endIntro();
    // Checked with no frame in between: the mission objects have to come on within the enabling
    // call itself, while the overlay is given one more frame.
    EXPECT_TRUE(allActive(true));
    EXPECT_TRUE(env1->activeSelf() && env2->activeSelf());
    EXPECT_FALSE(animSound->activeSelf());
    EXPECT_FALSE(typing->activeSelf());
    EXPECT_FALSE(camera->getComponent<platform::Camera>()->enabled());
    EXPECT_TRUE(checkerGo->activeSelf());
    EXPECT_TRUE(overlay->activeSelf()) << "the overlay goes on the next scheduling stage";
    frames(1);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(Intro, FirstRunHintFollowsTheProfile) {
    for (bool firstRun : {true, false}) {
        SCOPED_TRACE(firstRun ? "no FirstTime" : "FirstTime present");
        // Both passes share one fixture, so the world and the profile are emptied before each;
        // otherwise the first pass's objects or keys would decide the second.
        world.shutdown();
        prefs->deleteAll();
        if (!firstRun) prefs->setString(game::ProfileKeys::FirstTime, "False");
        build();
        // Taken while the objects exist, because the checker is destroyed during the test: a Ref
        // then tests false, where the raw pointer would dangle.
        Ref<GameObject> checker(checkerGo), hint(tutorial);
        frames(2);
        endIntro();
        frames(1);
        EXPECT_EQ(hint->activeSelf(), firstRun);
        if (firstRun) {
            EXPECT_TRUE(checker) << "the hint stays 2 s";
            seconds(2.1);
        }
        EXPECT_FALSE(checker);
    }
}

// Skipping by touch, by click and by key each activates the mission at once, stops the
// intro's motion and voice-overs, and removes the camera object 0.2 s later.
TEST_F(Intro, SkipByTouchClickAndKey) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way == 0 ? "touch" : way == 1 ? "click" : "key");
        world.shutdown();
        // Created anew for each pass. It is destroyed at the end of the loop body, which is why
        // the world is shut down explicitly just before that.
        platform::UiSystem ui(world, &input);
        build(true);
        frames(3);  // drawn once, so the button's rectangle is known
        ASSERT_TRUE(allActive(false));
        // The button's pivot is its bottom-right corner, 40 px in from the screen's. On 1920 x
        // 1080 it covers x 1640 to 1880 and y 940 to 1040 from the top, so the centre is (1760,
        // 990).
        const glm::vec2 at{1920 - 40 - 120,
                           1080 - 40 - 50};  // the button's centre, top-left pixels
        if (way == 0) input.tap(at);
        if (way == 1) input.click(at);
        if (way == 2) input.pressKey("space");
        frames(2);
        if (way == 2) input.releaseKey("space");
        EXPECT_TRUE(allActive(true));
        EXPECT_FALSE(overlay->activeSelf());
        EXPECT_FALSE(typing->activeSelf());
        EXPECT_FALSE(animSound->activeSelf());
        EXPECT_FALSE(voice->activeSelf());
        EXPECT_FALSE(voice->getComponent<platform::AudioSource>()->enabled());
        EXPECT_FALSE(camera->getComponent<IntroSweep>()->enabled());
        EXPECT_TRUE(env1->activeSelf() && env2->activeSelf() && checkerGo->activeSelf());
        // From here the camera object may go, and its components with it, so the checks that read
        // them come before the wait.
        Ref<GameObject> cam(camera);
        seconds(0.3);
        EXPECT_FALSE(cam);
        EXPECT_EQ(errorLines(), 0u);
        world.shutdown();
    }
}

TEST_F(Intro, SweepEndsTheIntroOnceTheBriefingHasClosed) {
    build();
    auto* sweep = camera->getComponent<IntroSweep>();
    sweep->minSeconds = 2;
    sweep->waitFor = briefing;
    sweep->angles = {{-5, -30, 0}, {-5, 30, 0}};
    sweep->legSeconds = 4;
    // Past the 2 s minimum, so only the open briefing can still hold the intro, and short of the 4
    // s leg, so the camera is caught in mid-sweep.
    seconds(3);
    EXPECT_TRUE(allActive(false)) << "the briefing is still open";
    const float yaw = camera->transform().localEulerAngles().y;
    EXPECT_GT(yaw, -30.5f);
    EXPECT_LT(yaw, 30.5f);
    briefing->setActive(false);
    frames(1);
    EXPECT_TRUE(allActive(true));
    seconds(5);
    EXPECT_TRUE(allActive(true)) << "the sweep ends the intro once";
}

TEST_F(Intro, SweepWaitsForItsMinimumWithoutABriefing) {
    build();
    // waitFor stays unset, leaving time as the only condition. The waits put the 2 s limit between
    // them: 1.9 s is too early, 2.1 s is enough.
    camera->getComponent<IntroSweep>()->minSeconds = 2;
    seconds(1.9);
    EXPECT_TRUE(allActive(false));
    seconds(0.2);
    EXPECT_TRUE(allActive(true));
}

// --- Briefings -------------------------------------------------------------------------------

struct Briefings : ScriptingFixture {
    platform::Text* text = nullptr;
    GameObject* panel = nullptr;
    std::vector<std::string> shown;  // the text on screen, each time it changed

    // Tests done before each frame, so the frame that satisfies it is recorded and no further one
    // runs. Only changes are stored, and two changes within one frame leave just the later text. A
    // second call goes on appending to the same list.
    void watch(int maxFrames, const std::function<bool()>& done = {}) {
        for (int i = 0; i < maxFrames && !(done && done()); ++i) {
            frames(1);
            if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
        }
    }
    bool saw(const std::string& s) const {
        return std::find(shown.begin(), shown.end(), s) != shown.end();
    }
    // Gives shown.size() for text that was never recorded, so the result may be used as an index
    // only when saw() holds.
    size_t indexOf(const std::string& s) const {
        return std::find(shown.begin(), shown.end(), s) - shown.begin();
    }
};

TEST_F(Briefings, FirstMissionSentencesReplaceEachOther) {
    panel = &object("Briefing");
    text = &panel->addComponent<platform::Text>();
    auto& typer = panel->addComponent<TyperEffect>();
    typer.AllText = text;
    typer.canvas = panel;
    typer.letterPause = 0.02f;
    // Must not matter: the expected sentences come from the FirstBriefing constants.
    typer.message = "whatever the scene says";
    double lastLetterAt = -1;
    // Notes the time on the first frame that shows the full last sentence; -1 means not yet. The
    // cap of 20000 frames, about 333 s at 60 a second, turns a stuck briefing into a failure
    // instead of an endless loop.
    watch(20000, [&] {
        if (lastLetterAt < 0 && text->text == FirstBriefing::kEnd3)
            lastLetterAt = world.time().unscaledTime;
        return lastLetterAt >= 0;
    });
    ASSERT_GE(lastLetterAt, 0) << "the briefing never finished";
    EXPECT_TRUE(sink->contains("called"));
    ASSERT_TRUE(saw(FirstBriefing::kEnd1));
    ASSERT_TRUE(saw(FirstBriefing::kEnd2));
    // The second sentence starts over on a clear screen, with its leading space.
    EXPECT_EQ(shown[indexOf(FirstBriefing::kEnd1) + 1], " ");
    EXPECT_EQ(shown[indexOf(FirstBriefing::kEnd2) + 1], "T");
    // Letters arrive one at a time: every step adds one character or starts a sentence.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].size() == shown[i - 1].size() + 1 || shown[i].size() == 1) << shown[i];
    // Each letter is a frame plus the pause: the whole briefing at this pace.
    const double letters = std::string(FirstBriefing::kFull).size();
    // A wait can end only on a frame, and 0.02 s is 1.2 frames, so the real pace is uneven; hence
    // the allowance of two frames a letter. For 300 letters that is 11 s, give or take 10 s.
    EXPECT_NEAR(lastLetterAt, letters * (1.0 / 60 + 0.02), letters * 2.0 / 60);
    EXPECT_TRUE(panel->activeSelf());
    seconds(0.9);
    EXPECT_TRUE(panel->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(panel->activeSelf()) << "the panel closes 1 s after the last letter";
}

struct LaterBriefing : Briefings {
    TyperEffectLevel3* typer = nullptr;
    std::vector<GameObject*> prompts;
    GameObject* music = nullptr;
    // Call it once a test: prompts is appended to and not cleared. The prompts' sources are
    // enabled but their objects inactive, so activating an object is all the typer needs to do for
    // its voice.
    void build() {
        world.beginBatch();
        panel = &object("Briefing");
        text = &panel->addComponent<platform::Text>();
        music = &object("IntroMusic", false);
        auto& t = panel->addComponent<TyperEffectLevel3>();
        t.AllText = text;
        t.canvas = panel;
        t.letterPause = 0.05f;
        t.message1 = "Alpha one.";
        t.message2 = "Bravo two.";
        t.message3 = "Charlie three.";
        t.MusicBGBinocularAnim = music;
        for (int i = 0; i < 3; ++i) {
            prompts.push_back(&soundObject("Prompt" + std::to_string(i), "voice", false));
            prompts.back()->getComponent<platform::AudioSource>()->setEnabled(true);
            t.voicePrompts.push_back(Ref<GameObject>(prompts.back()));
        }
        typer = &t;
        world.endBatch();
    }
};

TEST_F(LaterBriefing, ThreeMessagesEachWithItsVoicePrompt) {
    world.time().timeScale = 0;  // left by a paused mission: the briefing runs the clock again
    build();
    frames(1);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // With the frame before it this stays below 0.4 s; the next 0.2 s goes past it.
    seconds(0.3);
    EXPECT_FALSE(prompts[0]->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(prompts[0]->activeSelf()) << "voice prompt 0 after 0.4 s";
    EXPECT_TRUE(music->activeSelf());
    watch(600, [&] { return text->text == "Bravo two."; });
    EXPECT_TRUE(saw("Alpha one."));
    EXPECT_TRUE(prompts[1]->activeSelf());
    EXPECT_FALSE(prompts[2]->activeSelf());
    watch(600, [&] { return text->text == "Charlie three."; });
    EXPECT_TRUE(prompts[2]->activeSelf());
    EXPECT_EQ(shown[indexOf("Alpha one.") + 1], "B") << "the next message starts on a clear screen";
    seconds(5);
    EXPECT_EQ(text->text, "Charlie three.") << "the last message stays until the intro ends";
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(sink->count("ithy aa gya"), 2u);
}

TEST_F(LaterBriefing, WithoutSoundNoPromptPlaysButTheTextTypes) {
    // Written before build(), so the settings are in place when the scripts first run.
    prefs->setString(game::ProfileKeys::SoundOn, "False");
    prefs->setString(game::ProfileKeys::MusicOn, "False");
    build();
    watch(2000, [&] { return text->text == "Charlie three."; });
    EXPECT_EQ(text->text, "Charlie three.");
    for (auto* p : prompts) EXPECT_FALSE(p->activeSelf());
    EXPECT_FALSE(music->activeSelf());
    EXPECT_EQ(playsOf("voice"), 0u);
}

TEST_F(LaterBriefing, SkipWhileTypingSilencesTheVoiceOvers) {
    build();
    auto& cam = object("BinocularCamera");
    // Only the voice-overs and the player are wired, so the skip must also get through with its
    // other references unset.
    auto& skipper = cam.addComponent<BinocAnimSkipBtn>();
    for (auto* p : prompts) skipper.voiceOvers.push_back(Ref<GameObject>(p));
    auto& player = object("Player", false);
    skipper.GOplayer = &player;
    seconds(0.6);
    ASSERT_TRUE(prompts[0]->activeSelf());
    ASSERT_EQ(audioRecord->live().size(), 1u);
    skipper.SkipAnimation();
    EXPECT_TRUE(player.activeSelf());
    for (auto* p : prompts) EXPECT_FALSE(p->activeSelf());
    // The audio record is read a frame later, while the objects' flags change within the call.
    frames(1);
    EXPECT_TRUE(audioRecord->live().empty());
}

// --- The binocular view ------------------------------------------------------------------------

// The two lenses stay round, whole, overlapping and centred from a tall phone to a 4:3
// window and a portrait screen.
TEST(BinocularMaskShape, LensesFitEveryAspect) {
    BinocularMask mask;
    for (glm::vec2 size :
         {glm::vec2{2340, 1080}, {1920, 1080}, {1280, 800}, {1024, 768}, {1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        const platform::Rect r{0, 0, size.x, size.y};
        const auto l = mask.lenses(r);
        // Keeps a mask from passing with tiny lenses: at 1024 x 768 the radius must exceed 153.6
        // px.
        EXPECT_GT(l.radius, 0.2f * std::min(size.x, size.y));
        EXPECT_GE(l.left.x - l.radius, 0.0f);
        EXPECT_LE(l.right.x + l.radius, size.x);
        EXPECT_GE(l.left.y - l.radius, 0.0f);
        EXPECT_LE(l.left.y + l.radius, size.y);
        EXPECT_LT(l.right.x - l.left.x, 2 * l.radius) << "the lenses overlap";
        EXPECT_NEAR((l.left.x + l.right.x) / 2, size.x / 2, 0.5f);
    }
}

// What the mask covers, read back from its triangles: dark in the corners and between the
// lenses at the top, open in each lens's middle and where they overlap, the rim at the edge.
TEST(BinocularMaskShape, DarkOutsideTheLensesOpenInsideWithARim) {
    ImGuiContext* ctx = ImGui::CreateContext();
    // Builds the font atlas in memory, so the drawing needs no window or renderer.
    ImGui::GetIO().Fonts->Build();
    ImDrawList list(ImGui::GetDrawListSharedData());
    // Gives the list its initial draw command and state; a bare ImDrawList is not ready to take
    // shapes.
    list._ResetForNewFrame();
    platform::FontSet fonts;
    platform::UiPainter painter(&list, fonts, nullptr, nullptr, nullptr);
    BinocularMask mask;
    mask.color = {0, 0, 0, 1};
    mask.rimColor = {0.2f, 0.2f, 0.2f, 1};
    // Zero in all four channels, so the scale cannot tint the lens middles, which have to read 0.
    mask.scaleColor = {0, 0, 0, 0};
    const platform::Rect r{0, 0, 1280, 720};
    mask.draw(painter, r, 1, {1, 1, 1, 1});
    // The colour of the last triangle over a point, or 0 where nothing is drawn.
    auto colourAt = [&](glm::vec2 q) {
        unsigned found = 0;
        // The sign of this cross product tells on which side of the edge a to b the point lies.
        // For a (0,0), b (10,0) and p (5,3) it is 10 * 3 - 0 * 5 = 30; for p (5,-3) it is -30.
        auto side = [](ImVec2 a, ImVec2 b, glm::vec2 p) {
            return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        };
        for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
            const ImDrawVert& a = list.VtxBuffer[list.IdxBuffer[i]];
            const ImDrawVert& b = list.VtxBuffer[list.IdxBuffer[i + 1]];
            const ImDrawVert& c = list.VtxBuffer[list.IdxBuffer[i + 2]];
            const float s1 = side(a.pos, b.pos, q), s2 = side(b.pos, c.pos, q),
                        s3 = side(c.pos, a.pos, q);
            // Equal signs on all three edges mean inside, whichever way the triangle winds, and a
            // point on an edge counts too. The loop does not stop at a hit, because later
            // triangles are painted over earlier ones. The first vertex's colour stands for the
            // whole triangle, so the sample points keep clear of the blended edges.
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) found = a.col;
        }
        return found;
    };
    const unsigned dark = platform::toImColor(mask.color), rim = platform::toImColor(mask.rimColor);
    const auto l = mask.lenses(r);
    EXPECT_EQ(colourAt({3, 3}), dark);
    EXPECT_EQ(colourAt({1277, 717}), dark);
    // At 0.98 of the radius above the centres a lens is only about 0.2 radius wide to each side,
    // since sqrt(1 - 0.98 * 0.98) = 0.199, so neither reaches the middle line when the centres are
    // more than 0.4 radius apart.
    EXPECT_EQ(colourAt({640, l.left.y - l.radius * 0.98f}), dark)
        << "the notch between the lenses at the top";
    EXPECT_EQ(colourAt(l.left), 0u);
    EXPECT_EQ(colourAt(l.right), 0u);
    EXPECT_EQ(colourAt({640, 360}), 0u) << "the overlap is open, no rim across it";
    EXPECT_EQ(colourAt({l.left.x - l.radius + 2, l.left.y + 3}), rim);
    // The rim's lower right, at 45 degrees: 0.7071 is the cosine and the sine, and 2 px less on
    // both axes lands about 2.8 px inside the circle.
    EXPECT_EQ(colourAt({l.right.x + l.radius * 0.7071f - 2, l.right.y + l.radius * 0.7071f - 2}),
              rim);
    ImGui::DestroyContext(ctx);
}

}  // namespace
}  // namespace scripting::test
