#pragma once
// The engine services of one run, built around one World in the order they depend on each
// other, and torn down in reverse. Headless runs get the same services with a null window
// (or an offscreen one when a screenshot is wanted), scripted input and a recording audio
// backend, so the game's code paths are the same.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Display.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/Window.h"
#include "platform/scene/AssetCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFiles.h"
#include "platform/sdk/SdkCore.h"
#include "platform/sdk/SdkHost.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/UiSystem.h"

namespace app {

// Where the game's data lives: scene files, clip files and the sounds made at build time.
struct DataPaths {
    std::filesystem::path scenes;
    std::filesystem::path clips;
    std::filesystem::path sounds;
    static DataPaths resolve(const Options& opt);
};

// Asset names for the scene validator, from the libraries that own each kind.
void fillAssetCatalog(platform::AssetNames& names, const platform::MeshLibrary& meshes,
                      const platform::TextureLibrary& textures, const platform::ClipLibrary& clips,
                      const platform::SoundBank& sounds);

class Engine {
  public:
    // Builds everything; `error` is set (and the engine unusable) when the window or GL
    // context cannot be had.
    Engine(const Options& opt, platform::Log& log, platform::Prefs& prefs, std::string& error);
    ~Engine();
    Engine(const Engine&) = delete;
    // `--validate`: every scene and template checked against the registry and asset names,
    // with no window and no profile. Returns the exit status.
    static int validate(const Options& opt, platform::Log& log);
    Engine& operator=(const Engine&) = delete;

    bool ok() const { return ok_; }
    platform::World& world() { return world_; }
    platform::FileSceneSource& scenes() { return *scenes_; }
    platform::Input& input() { return *input_; }
    platform::Window* window() { return window_.get(); }
    platform::Renderer& renderer() { return *renderer_; }
    platform::Audio& audio() { return *audio_; }
    const platform::AssetNames& assets() const { return assets_; }

  private:
    platform::Log& log_;
    platform::World world_;
    platform::Screen screen_;
    platform::ComponentRegistry registry_;
    platform::MeshLibrary meshes_;
    platform::TextureLibrary textures_;
    platform::ClipLibrary clips_;
    platform::SoundBank sounds_;
    platform::AssetNames assets_;
    std::unique_ptr<platform::FileSceneSource> scenes_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::Display> display_;  // the window's mode and size, for the game
    std::unique_ptr<platform::Input> input_;
    std::unique_ptr<platform::PhysicsWorld> physics_;
    std::unique_ptr<platform::NavMesh> nav_;
    std::unique_ptr<platform::AnimationSystem> anim_;
    std::unique_ptr<platform::Tweener> tween_;
    std::unique_ptr<platform::Audio> audio_;
    std::unique_ptr<platform::Renderer> renderer_;
    std::unique_ptr<platform::UiSystem> ui_;
    std::unique_ptr<platform::PrefsSystem> prefsSystem_;
    platform::AppPaths appPaths_;
    std::unique_ptr<platform::SdkHost> sdk_;
    bool ok_ = false;
};

}  // namespace app
