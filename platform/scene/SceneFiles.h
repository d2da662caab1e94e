#pragma once
// Scenes and templates as JSON files (see scenes/README.md for the format).
//
//   <dir>/build.list            scene names in build order, one a line ('#' comments)
//   <dir>/<Scene>.json          one file per scene
//   <dir>/templates/<T>.json    one file per template (one root object)
//
// A file is read, parsed, expanded (template placements and their overrides), then every
// value is checked against the component classes' field descriptions; only a file with no
// problem is built. Building happens inside World::beginBatch/endBatch with every reference
// already resolved, so awake runs once the whole scene or copy exists.
// Everything here runs on the main thread.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/AssetCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFolder.h"

namespace platform {

namespace scenefile {
struct Library;
}

// The installed scenes folder: KV_SCENES_DIR when the build defines it, else "scenes".
std::filesystem::path defaultScenesDir();

// Templates by name, parsed and checked once, then copied on demand. A component reaches
// it as world.service<Templates>() or through platform::instantiate below.
class Templates {
  public:
    Templates(std::shared_ptr<const SceneFolder> folder, const ComponentRegistry& registry,
              const AssetCatalog* assets = nullptr);
    ~Templates();
    Templates(const Templates&) = delete;
    Templates& operator=(const Templates&) = delete;

    bool has(std::string_view name) const;
    std::vector<std::string> names() const;  // sorted

    // A copy of the template, its root named "<root>(Clone)" under `parent`. The first form
    // keeps the template's own transform; the second puts the root at a world position and
    // rotation. awake runs before this returns, unless the caller holds a World batch open
    // (beginBatch ... endBatch), which lets it set fields on the copy first. A template
    // that does not exist or has problems logs them and gives null.
    GameObject* instantiate(World& world, std::string_view name, GameObject* parent = nullptr);
    GameObject* instantiate(World& world, std::string_view name, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);

    // Every problem of one template file, as report lines; empty when it is sound.
    std::vector<std::string> check(std::string_view name);

    scenefile::Library& library_() { return *lib_; }

  private:
    std::unique_ptr<scenefile::Library> lib_;
};

// Spawning through the world's Templates service; null (with an error line) if the world
// has none or the template cannot be built.
GameObject* instantiate(World& world, std::string_view templateName, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent = nullptr);
GameObject* instantiate(World& world, const TemplateRef& ref, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent = nullptr);
GameObject* instantiate(World& world, std::string_view templateName, GameObject* parent = nullptr);

// The scene source of the game: scenes and the build list from a folder.
class FileSceneSource : public SceneSource {
  public:
    FileSceneSource(std::shared_ptr<const SceneFolder> folder, const ComponentRegistry& registry,
                    const AssetCatalog* assets = nullptr);
    FileSceneSource(const std::filesystem::path& dir, const ComponentRegistry& registry,
                    const AssetCatalog* assets = nullptr);
    ~FileSceneSource() override;

    // Make this the world's scene source and its Templates service; failed loads log their
    // problems to the world's log. The source must outlive the world's use of it.
    void install(World& world);

    std::vector<std::string> buildList() const override;  // read once, at construction
    std::unique_ptr<SceneLoadJob> begin(const std::string& name) override;
    bool buildAsleep(const std::string& name, World& into) override;

    // Problems of the list file itself (missing, duplicate names, a scene with no file).
    std::vector<std::string> listProblems() const;
    // Every problem of one scene file, as report lines; empty when it is sound.
    std::vector<std::string> check(std::string_view scene);
    // The problems the scene's component classes find in their built values (ValueCheck):
    // the scene is built into a world of its own, never woken, and thrown away. Empty when
    // the file has other problems (check reports those) or no class checks its values.
    std::vector<std::string> checkValues(std::string_view scene);

    Templates& templates() { return templates_; }
    const SceneFolder& folder() const { return *folder_; }

    // How many objects one advance() of a background load checks or expands.
    size_t objectsPerSlice = 2000;

  private:
    friend class FileLoadJob;
    std::shared_ptr<const SceneFolder> folder_;
    const ComponentRegistry& registry_;
    const AssetCatalog* assets_;
    Templates templates_;
    std::vector<std::string> list_;
    std::vector<std::string> listProblems_;
    Log* log_ = nullptr;
};

// `korvane --validate`: checks every scene and template under `dir` without running them.
// Writes one line per problem (`file: object/path: Component.field: what is wrong`) and
// returns 1, or writes a one-line summary and returns 0.
int validateScenes(const std::filesystem::path& dir, const ComponentRegistry& registry,
                   const AssetCatalog* assets, std::FILE* out);
int validateScenes(std::shared_ptr<const SceneFolder> folder, const ComponentRegistry& registry,
                   const AssetCatalog* assets, std::FILE* out);

// Prints every object of the world, indented by hierarchy, with each component's fields as
// the engine sees them now.
void dumpWorld(const World& world, std::FILE* out);
// `korvane --scene-dump NAME`: loads the scene into `world` (its awake calls run, no frame)
// and dumps it. Returns 0, or 1 when the scene cannot load (its problems are in the log).
int dumpScene(World& world, FileSceneSource& source, const std::string& scene, std::FILE* out);

}  // namespace platform
