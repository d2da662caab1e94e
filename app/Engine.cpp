#include "app/Engine.h"

#include <SDL.h>

#include <unistd.h>

#include <future>

#include "app/Registry.h"
#include "art/Art.h"
#include "frontend/FrontendArt.h"
#include "game/Settings.h"
#include "platform/anim/AnimProperty.h"
#include "platform/audio/MixingAudioBackend.h"
#include "platform/render/UiOnRenderer.h"
#include "platform/ui/Fonts.h"

namespace app {

namespace fs = std::filesystem;

namespace {
// Follows the Linux link to the running binary. The error_code overload reports failure without
// throwing, and the working directory then stands in.
fs::path executableDir() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : self.parent_path();
}
}  // namespace

// Only the scenes folder can be changed by an option. A build that defines KV_ASSETS_DIR reads
// clips from there, while sounds are looked up beside the executable in either build: a binary in
// /opt/game reads /opt/game/assets/sounds.
DataPaths DataPaths::resolve(const Options& opt) {
    DataPaths p;
    p.scenes = opt.scenesDir.empty() ? platform::defaultScenesDir() : fs::path(opt.scenesDir);
#ifdef KV_ASSETS_DIR
    p.clips = fs::path(KV_ASSETS_DIR) / "clips";
#else
    p.clips = executableDir() / "assets" / "clips";
#endif
    p.sounds = executableDir() / "assets" / "sounds";
    return p;
}

void fillAssetCatalog(platform::AssetNames& names, const platform::MeshLibrary& meshes,
                      const platform::TextureLibrary& textures, const platform::ClipLibrary& clips,
                      const platform::SoundBank& sounds) {
    using K = platform::AssetKind;
    for (K k : {K::Mesh, K::Texture, K::Clip, K::Sound}) names.cover(k);
    for (auto& n : meshes.names()) names.add(K::Mesh, n);
    for (auto& n : textures.names()) names.add(K::Texture, n);
    for (auto& n : clips.names()) {
        names.add(K::Clip, n);
        // A track on a property nobody registered would do nothing on screen: a scene that
        // plays the clip is refused, with the clip and property named.
        if (auto clip = clips.find(n))
            for (auto& p : clip->properties)
                if (!platform::findAnimProperty(p.property)) {
                    names.addProblem(
                        K::Clip, n,
                        "clip '" + n + "' animates unknown property '" + p.property + "'");
                    break;
                }
    }
    for (auto& n : sounds.names()) names.add(K::Sound, n);
}

namespace {
void loadClips(platform::ClipLibrary& clips, const DataPaths& paths, platform::Log& log) {
    std::vector<std::string> errors;
    clips.loadDirectory(paths.clips.string(), errors);
    for (auto& e : errors) log.error(e);
}
}  // namespace

int Engine::validate(const Options& opt, platform::Log& log) {
    const DataPaths paths = DataPaths::resolve(opt);
    platform::ComponentRegistry registry;
    registerAllComponents(registry);
    platform::MeshLibrary meshes;
    platform::TextureLibrary textures;
    platform::ClipLibrary clips;
    art::registerArt(meshes, textures, clips);
    frontend::addFrontendTextures(textures);
    loadClips(clips, paths, log);
    platform::SoundBank sounds;
    sounds.loadDirectory(paths.sounds.string(), log);
    platform::AssetNames assets;
    fillAssetCatalog(assets, meshes, textures, clips, sounds);
    return platform::validateScenes(paths.scenes, registry, &assets, stdout);
}

Engine::Engine(const Options& opt, platform::Log& log, platform::Prefs& prefs, std::string& error)
    : log_(log), world_(log) {
    const DataPaths paths = DataPaths::resolve(opt);
    world_.random().engine.seed(opt.seed);
    world_.time().targetFrameRate = 60;
    screen_ = platform::Screen{opt.width, opt.height, 1.0f, opt.fullscreen, true};
    world_.setService(&screen_);
    world_.setService(&prefs);
    // The UI's font atlas bakes on a thread of its own while the rest starts (the UI system
    // waits for it).
    auto fonts = std::async(std::launch::async, [] { platform::uiFonts(nullptr); });
    // Components first: their modules register what clips may animate, which the catalog checks.
    registerAllComponents(registry_);

    // Assets: the game's generated art, clips from files on top of its clips, sounds made at
    // build time. The art and the sounds are made on threads of their own while the window
    // opens; their error lines are logged here, in order.
    auto artMade = std::async(std::launch::async, [this] {
        art::registerArt(meshes_, textures_, clips_);
        frontend::addFrontendTextures(textures_);
    });
    auto soundsMade = std::async(std::launch::async, [this, dir = paths.sounds.string()] {
        std::vector<std::string> errors;
        sounds_.loadDirectory(dir, errors);
        return errors;
    });
    // A window for players; an offscreen one when a headless run wants a screenshot.
    const bool wantGl = !opt.headless || !opt.screenshot.empty();
    if (wantGl) {
        platform::WindowOptions wo;
        wo.width = opt.width;
        wo.height = opt.height;
        wo.fullscreen = opt.fullscreen;
        // A player's window opens as it was left; the command line decides for its own run.
        std::optional<glm::ivec2> saved;
        if (!opt.headless) {
            if (!opt.sizeGiven) saved = game::savedWindowSize(prefs);
            if (saved) wo.width = saved->x, wo.height = saved->y;
            if (!opt.fullscreenGiven) wo.fullscreen = game::savedFullscreen(prefs).value_or(false);
        }
        wo.offscreen = opt.headless;
        wo.vsync = false;  // the frame cap paces the loop; vsync on top of it drops frames
        window_ = platform::Window::create(wo, error);
        if (!window_) return;
        window_->bindScreen(&screen_);
        display_ = std::make_unique<platform::Display>(
            window_.get(), glm::ivec2{wo.width, wo.height}, wo.fullscreen);
        // Saved on a larger display than this one: the largest size that fits here.
        if (saved) {
            const glm::ivec2 fitted = game::fitWindowSize(*saved, display_->displaySize());
            if (fitted != *saved) display_->setWindowSize(fitted);
        }
    } else {
        display_ = std::make_unique<platform::Display>(nullptr, glm::ivec2{opt.width, opt.height},
                                                       opt.fullscreen);
    }
    world_.setService(display_.get());
    for (auto& e : soundsMade.get()) log.error(e);
    world_.setService(&sounds_);
    artMade.get();
    loadClips(clips_, paths, log);
    world_.setService(&clips_);
    world_.setService(&meshes_);
    world_.setService(&textures_);
    fillAssetCatalog(assets_, meshes_, textures_, clips_, sounds_);

    scenes_ = std::make_unique<platform::FileSceneSource>(paths.scenes, registry_, &assets_);
    for (auto& p : scenes_->listProblems()) log.error(p);
    scenes_->install(world_);

    input_ = std::make_unique<platform::Input>(
        log, opt.headless ? platform::Input::Backend::Headless : platform::Input::Backend::Sdl);
    world_.setService(input_.get());
    world_.addSystem(input_.get(), platform::SystemOrder::Input);

    physics_ = std::make_unique<platform::PhysicsWorld>(world_);
    // Mesh colliders take their triangles from the render meshes of the same name.
    physics_->setMeshSource([this](const std::string& name, std::vector<glm::vec3>& vertices,
                                   std::vector<int>& indices) {
        const platform::Mesh* mesh = meshes_.find(name);
        if (!mesh) return false;
        vertices.clear();
        for (auto& v : mesh->vertices) vertices.push_back(v.position);
        indices.assign(mesh->indices.begin(), mesh->indices.end());
        return true;
    });
    nav_ = std::make_unique<platform::NavMesh>(world_);
    anim_ = std::make_unique<platform::AnimationSystem>(world_);
    tween_ = std::make_unique<platform::Tweener>(world_);
    std::unique_ptr<platform::AudioBackend> sound;
    if (opt.headless && (opt.mixAudio || !opt.audioOut.empty()))
        sound = std::make_unique<platform::MixingAudioBackend>(!opt.audioOut.empty());
    else
        sound = platform::openAudioBackend(opt.headless, log);
    audio_ = std::make_unique<platform::Audio>(world_, sounds_, std::move(sound));

    input_->windowEventHandler = [this, &prefs](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) audio_->setFocusPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) audio_->setFocusPaused(false);
        }
        // F11 is the full-screen switch of the settings page too: its state is kept.
        if (window_ && window_->handleEvent(e) && e.type == SDL_KEYDOWN)
            game::saveFullscreen(prefs, window_->fullscreen());
    };
    // Aiming with the mouse: the window hides and holds the pointer while the game asks.
    input_->pointerHeldChanged = [this](bool held) {
        if (window_) window_->setRelativeMouse(held);
    };

    renderer_ = std::make_unique<platform::Renderer>(meshes_, textures_, window_.get());
    renderer_->attach(world_);
    fonts.get();
    ui_ = std::make_unique<platform::UiSystem>(world_, input_.get());
    platform::drawUiWith(*ui_, *renderer_, textures_);
    world_.addSystem(ui_.get(), platform::SystemOrder::Ui);

    prefsSystem_ = std::make_unique<platform::PrefsSystem>(prefs);
    world_.addSystem(prefsSystem_.get(), platform::SystemOrder::Prefs);

    // The simulated ad and analytics services; the event log goes to the data folder.
    appPaths_.dataDir = opt.dataDir;
    world_.setService(&appPaths_);
    platform::SdkSettings sdk = platform::SdkSettings::fromEnvironment();
    sdk.seed = opt.seed;
    if (opt.headless && sdk.autoCloseSeconds <= 0)
        sdk.autoCloseSeconds = 3;  // nobody is there to close an ad
    sdk.virtualClock = opt.headless;
    if (!opt.sdk.empty()) {
        if (auto bad = sdk.apply(opt.sdk)) {
            error = "--sdk " + opt.sdk + ": " + *bad;
            return;
        }
    }
    sdk_ = std::make_unique<platform::SdkHost>(world_, sdk);
    ok_ = true;
}

Engine::~Engine() {
    // Objects go first, while every service they may call on is still there.
    world_.shutdown();
    // The tests matter after an early return: if the window failed, none of these three was
    // created.
    if (ui_) world_.removeSystem(ui_.get());
    if (prefsSystem_) world_.removeSystem(prefsSystem_.get());
    if (input_) world_.removeSystem(input_.get());
}

}  // namespace app
