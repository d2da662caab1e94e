/*
 * Builds a complete game world in a test fixture's constructor and gives tests the means to drive
 * it a frame at a time. The constructor resets statics, registers component types, fills the asset
 * libraries, lists their names in the catalog, and then attaches services, systems and the scene
 * source, so a scene can be loaded only after it has run. Tests then call load, act through click
 * or pressEscape, and read the results from objects, preferences, the log sink and the audio
 * record. The destructor shuts the world down and detaches its systems before the members they
 * point to are destroyed.
 */
#pragma once
// The front end's scenes as the game runs them: the real scene files from scenes/, the clip
// files from assets/clips, the generated pictures, headless input, recording audio, the null
// renderer and the UI, and a profile in memory. Tests press buttons by name (a click at the
// button's rectangle on screen, the way a player does) or through scripted input.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdsAdopter.h"
#include "ads/AdsComponents.h"
#include "ads/AdsManager1.h"
#include "app/Engine.h"
#include "art/Art.h"
#include "frontend/FrontendArt.h"
#include "frontend/FrontendComponents.h"
#include "frontend/SelectionLevel.h"
#include "game/ProfileKeys.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Binding.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/UiOnRenderer.h"
#include "platform/scene/SceneFiles.h"
#include "platform/sdk/SdkHost.h"
#include "platform/sdk/ShareSheet.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

namespace frontend::test {

namespace fs = std::filesystem;

// Strips the file name and two folders from this header's path, so
// /r/tests/frontend/FrontendFixture.h gives /r. Moving the header to another depth breaks the
// paths to scenes and clips.
inline fs::path repoRoot() {
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// Resets the statics that outlive scenes, as a fresh launch would have them.
inline void freshLaunch() {
    // Tests share these values within one process and do change them: the Play test of the main
    // menu sets imageCount to 6 and leaves callAdmobInt false.
    SelectionLevel::imageCount = 1;
    SelectionLevel::isFirstTimeMenuLoaded = true;
    menu::firstTimeGameStart = true;
    MenuController::callAdmobInt = true;
}

// Declaration order matters here, because members are destroyed in reverse: the systems, audio and
// renderer go before the world they were built on, and the world before the log.
struct FrontendFixture : ::testing::Test {
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
    platform::World world{log};
    platform::Screen screen{1280, 720, 1.0f, false, true};
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::inMemory();
    platform::ComponentRegistry registry;
    platform::MeshLibrary meshes;
    platform::TextureLibrary textures;
    platform::ClipLibrary clips;
    platform::SoundBank bank;
    platform::AssetNames assets;
    platform::Input input{log};
    // Not owned: Audio owns the backend, so this pointer is good only as long as audio lives.
    platform::RecordingAudioBackend* audioRecord = nullptr;
    std::unique_ptr<platform::Audio> audio;
    std::unique_ptr<platform::AnimationSystem> anim;
    std::unique_ptr<platform::Renderer> renderer;
    std::unique_ptr<platform::UiSystem> ui;
    std::unique_ptr<platform::PrefsSystem> prefsSystem;
    std::unique_ptr<platform::FileSceneSource> scenes;
    platform::ShareSheet share{log};
    std::vector<std::string> interstitials, events;

    explicit FrontendFixture(platform::Window* window = nullptr) {
        log.addSink(sink);
        freshLaunch();
        ads::AdsAdopter::clearAll();
        ads::AdsAdopter::setLog(&log);
        // These two lambdas keep this fixture's address in static delegates that outlive it, which
        // is why the destructor calls clearAll again.
        ads::AdsAdopter::showAdmobInterstitialDelElseSPriority.bindUnowned(
            [this] { interstitials.push_back("admob"); });
        ads::AdsAdopter::firebaseDelegate.bindUnowned(
            [this](const std::string& e) { events.push_back(e); });

        platform::registerUiComponents(registry);
        platform::registerRenderComponents(registry);
        platform::registerAnimComponents(registry);
        platform::registerAudioComponents(registry);
        registerFrontendComponents(registry);

        // The pictures are drawn once per test run and copied into each test's library.
        static const platform::TextureLibrary drawn = [] {
            platform::TextureLibrary lib;
            addFrontendTextures(lib);
            return lib;
        }();
        art::addArtMeshes(meshes);
        art::addArtTextures(textures);
        for (auto& n : drawn.names()) textures.add(n, *drawn.find(n));
        art::addArtClips(clips);
        std::vector<std::string> clipErrors;
        clips.loadDirectory((repoRoot() / "assets" / "clips").string(), clipErrors);
        // The message is evaluated only when the check fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(clipErrors.empty()) << clipErrors.front();
        // The samples are a flat placeholder signal, since tests ask whether a sound was played
        // and not what it sounds like. clicksHeard depends on the name "ui_click".
        for (const char* name : {"ui_click", "typing", "music_menu"}) {
            platform::AudioClip c;
            c.name = name;
            c.samples.assign(4410, 0.1f);
            bank.add(std::move(c));
        }
        // Comes after the libraries are filled. MapFixture adds meshes and textures later and
        // therefore enters their names in the catalog itself.
        app::fillAssetCatalog(assets, meshes, textures, clips, bank);

        world.setService(&screen);
        world.setService(prefs.get());
        world.setService(&clips);
        world.setService(&share);
        world.setService(&input);
        world.addSystem(&input);
        anim = std::make_unique<platform::AnimationSystem>(world);
        auto backend = std::make_unique<platform::RecordingAudioBackend>();
        // Taken before the move below, after which the local pointer is empty.
        audioRecord = backend.get();
        audio = std::make_unique<platform::Audio>(world, bank, std::move(backend));
        renderer = std::make_unique<platform::Renderer>(meshes, textures, window);
        renderer->attach(world);
        ui = std::make_unique<platform::UiSystem>(world, &input);
        platform::drawUiWith(*ui, *renderer, textures);
        world.addSystem(ui.get());
        prefsSystem = std::make_unique<platform::PrefsSystem>(*prefs);
        world.addSystem(prefsSystem.get());
        scenes =
            std::make_unique<platform::FileSceneSource>(repoRoot() / "scenes", registry, &assets);
        scenes->install(world);
    }
    ~FrontendFixture() override {
        // Shutting down comes first, while the services and systems the scene's objects may use
        // still exist. In a MapFixture this is the second call, as its own destructor has already
        // made one.
        world.shutdown();
        world.removeSystem(ui.get());
        world.removeSystem(prefsSystem.get());
        world.removeSystem(&input);
        ads::AdsAdopter::clearAll();
        ads::AdsAdopter::setLog(nullptr);
        ads::AdsManager1::resetAlternation();
    }

    // The simulated ad services and the game's orchestrator, as the game runs them (the
    // fixture's own interstitial recorder stays bound beside them).
    platform::SdkSettings sdkSettings;
    std::unique_ptr<platform::SdkHost> sdk;
    // Call it before loading the scene under test, and change sdkSettings before calling it. The
    // wait of 1.5 seconds is 90 frames.
    void startAds() {
        ads::AdsManager1::resetAlternation();
        sdk = std::make_unique<platform::SdkHost>(world, sdkSettings);
        ads::createAdsObjects(world);
        seconds(1.5);  // the first loads answered
    }

    // --- Running ------------------------------------------------------------------------------
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    // Adding 0.5 rounds to the nearest frame, so 0.8 seconds gives 48 frames even if the product
    // falls a hair short of 48.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // A failed ASSERT returns from this helper only; the calling test carries on with the failure
    // recorded. The same goes for click.
    void load(const std::string& scene) {
        ASSERT_TRUE(world.loadSceneNow(scene)) << scene << "\n" << errorText();
    }
    const std::string& scene() const { return world.activeSceneName(); }

    // --- Objects and the UI
    // -----------------------------------------------------------------------
    platform::GameObject* object(const std::string& path) {
        return platform::findObjectAnyState(world, path);
    }
    // False for a missing object as well as for one that is inactive or under an inactive parent.
    bool shown(const std::string& path) {
        auto* o = object(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        auto* o = object(path);
        auto* t = o ? o->getComponent<platform::Text>() : nullptr;
        return t ? t->text : std::string("<no text at " + path + ">");
    }
    // Clicks the middle of a retained-UI element on screen; it takes effect over the next frames.
    void click(const std::string& path) {
        auto* o = object(path);
        ASSERT_TRUE(o) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is not on screen";
        auto* r = o->getComponent<platform::RectTransform>();
        ASSERT_TRUE(r) << path;
        input.click(r->screenRect().center());
        frames(3);
    }
    void pressEscape() {
        input.pressKey("escape");
        frames(1);
        input.releaseKey("escape");
        frames(2);
    }
    // Throws where other helpers assert, because an ASSERT needs a function returning void and
    // this one must return a reference. The exception fails the test with the path in its message.
    template <class T>
    T& component(const std::string& path) {
        auto* o = object(path);
        if (!o) throw std::runtime_error("no object " + path);
        auto* c = o->getComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    // Counts from the start of the test, so a test takes the number before an action and compares
    // the difference.
    size_t clicksHeard() const { return audioRecord->playsOf("ui_click").size(); }
    std::string errorText() const {
        std::string s;
        for (auto& e : sink->errors()) s += e + "\n";
        return s;
    }
    int prefInt(const game::IntKey& k) { return game::read(*prefs, k); }
    std::string prefString(std::string_view k) { return prefs->getString(k); }
};

}  // namespace frontend::test
