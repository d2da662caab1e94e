#pragma once
// A component with one field of every kind, a registry and an in-memory folder for tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/SceneFiles.h"
#include "platform/scene/demo/DemoComponents.h"

namespace scenetest {

using namespace platform;

// Scene files may give a mode by number, so the order here is part of what the tests expect: 0 is
// Off and 2 is Fast.
enum class Mode { Off, Slow, Fast };
}  // namespace scenetest

// A specialisation has to stand in a namespace that encloses the template, so scenetest is closed
// before it and opened again after. It must also come before Probe uses Mode as a field.
template <>
struct platform::EnumNames<scenetest::Mode> {
    // The position of each name must equal the value of its enumerator.
    static std::vector<std::string> get() { return {"Off", "Slow", "Fast"}; }
};

namespace scenetest {
using namespace platform;

class Probe : public Component {
    KV_COMPONENT(Probe)
  public:
    // The defaults of count, speed and mode differ from the values the tests write, so a field
    // that was skipped can be told from one that was read.
    int count = 1;
    float speed = 2.5f;
    double big = 0;
    bool on = false;
    std::string label;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::vec4 v4{0};
    glm::quat q{1, 0, 0, 0};
    Color colour;
    Mode mode = Mode::Slow;
    Ref<GameObject> target;
    Ref<Probe> peer;
    MeshRef mesh;
    SoundRef sound;
    TemplateRef spawn;
    std::vector<int> counts;
    std::vector<Ref<GameObject>> points;

    // What awake saw: references are resolved before any awake runs.
    bool awakeSawTarget = false;
    size_t awakeSawObjects = 0;
    void awake() override {
        awakeSawTarget = static_cast<bool>(target);
        awakeSawObjects = world().objectCount();
    }

    static void describe(ClassBuilder<Probe>& c) {
        c.field("count", &Probe::count).field("speed", &Probe::speed).field("big", &Probe::big);
        c.field("on", &Probe::on)
            .field("label", &Probe::label)
            .field("v2", &Probe::v2)
            .field("v3", &Probe::v3);
        c.field("v4", &Probe::v4)
            .field("q", &Probe::q)
            .field("colour", &Probe::colour)
            .field("mode", &Probe::mode);
        c.field("target", &Probe::target).field("peer", &Probe::peer).field("mesh", &Probe::mesh);
        c.field("sound", &Probe::sound)
            .field("spawn", &Probe::spawn)
            .field("counts", &Probe::counts);
        c.field("points", &Probe::points);
    }
};

// A subclass answers a reference to its base class.
class SubProbe : public Probe {
    KV_COMPONENT(SubProbe)
  public:
    // Takes over the fields of Probe, which lets a scene set mode or colour on a SubProbe.
    static void describe(ClassBuilder<SubProbe>& c) { c.base<Probe>(); }
};

// A class whose list needs two entries in every file.
class Span : public Component {
    KV_COMPONENT(Span)
  public:
    std::vector<Ref<GameObject>> ends;
    static void describe(ClassBuilder<Span>& c) { c.field("ends", &Span::ends).atLeast(2); }
};

// A reference every scene must give (templates may leave it to their placements).
class Leash : public Component {
    KV_COMPONENT(Leash)
  public:
    Ref<GameObject> anchor;
    float length = 1;
    static void describe(ClassBuilder<Leash>& c) {
        c.field("anchor", &Leash::anchor).required().field("length", &Leash::length);
    }
};

inline void registerTestComponents(ComponentRegistry& r) {
    demo::registerSceneDemo(r);
    r.add<Probe>();
    r.add<SubProbe>();
    r.add<Span>();
    r.add<Leash>();
}

// Goes from this header's folder up three levels, past scene, platform and tests, and then into
// scenes. The source tree must therefore be present where the tests run.
inline std::filesystem::path repoScenes() {
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "scenes";
}

struct SceneFixture : ::testing::Test {
    Log log;
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    ComponentRegistry registry;
    AssetNames assets;
    std::shared_ptr<MemoryFolder> folder = std::make_shared<MemoryFolder>();
    std::unique_ptr<World> world;
    std::unique_ptr<FileSceneSource> source;

    SceneFixture() {
        log.addSink(sink);
        registerTestComponents(registry);
        assets.add(AssetKind::Mesh, "Cube");  // meshes are checked, sounds are not
    }
    // Files are read when the source is made: put them first.
    void put(const std::string& path, const std::string& text) { folder->put(path, text); }
    World& start(const std::string& list = "S\n") {
        folder->put("build.list", list);
        world = std::make_unique<World>(log);
        source = std::make_unique<FileSceneSource>(folder, registry, &assets);
        source->install(*world);
        return *world;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->frame(1.0 / 60);
    }
    template <class T>
    T* comp(const std::string& path) {
        auto* o = world->find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
};

}  // namespace scenetest
