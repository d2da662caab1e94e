// Arbitrary bytes as a scene file and as a template file: loading, checking, building and
// dumping must never crash, leak or hang, whatever the file holds.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/scene/SceneFiles.h"
#include "platform/scene/demo/DemoComponents.h"

namespace {

using namespace platform;

enum class Pick { A, B };

// Carries fields of many kinds, from plain numbers to references and nested lists, so that input
// naming this component can reach the conversion of each kind.
class FuzzProbe : public Component {
    KV_COMPONENT(FuzzProbe)
  public:
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    glm::vec2 v2{0};
    glm::vec4 v4{0};
    // glm takes w first, so this is the identity rotation.
    glm::quat q{1, 0, 0, 0};
    Color c;
    Pick e = Pick::A;
    Ref<GameObject> obj;
    Ref<FuzzProbe> peer;
    TemplateRef spawn;
    SoundRef sound;
    std::vector<std::vector<Ref<GameObject>>> nested;
    static void describe(ClassBuilder<FuzzProbe>& b) {
        b.field("i", &FuzzProbe::i)
            .field("f", &FuzzProbe::f)
            .field("b", &FuzzProbe::b)
            .field("s", &FuzzProbe::s);
        b.field("v2", &FuzzProbe::v2)
            .field("v4", &FuzzProbe::v4)
            .field("q", &FuzzProbe::q)
            .field("c", &FuzzProbe::c);
        b.field("e", &FuzzProbe::e).field("obj", &FuzzProbe::obj).field("peer", &FuzzProbe::peer);
        b.field("spawn", &FuzzProbe::spawn)
            .field("sound", &FuzzProbe::sound)
            .field("nested", &FuzzProbe::nested);
    }
};

}  // namespace

template <>
struct platform::EnumNames<Pick> {
    static std::vector<std::string> get() { return {"A", "B"}; }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and reused by later ones; the static pointer keeps it reachable, so
    // a leak checker does not report it.
    static ComponentRegistry* registry = [] {
        auto* r = new ComponentRegistry;
        demo::registerSceneDemo(*r);
        r->add<FuzzProbe>();
        return r;
    }();
    // The input has no terminating zero and may contain zero bytes, so the length is passed.
    std::string text(reinterpret_cast<const char*>(data), size);
    auto folder = std::make_shared<MemoryFolder>();
    folder->put("build.list", "Fuzz\n");
    folder->put("Fuzz.json", text);
    folder->put("templates/Fuzz.json", text);  // the input may place itself
    // A well-formed parent and child that an input can place by name.
    folder->put("templates/DemoCrate.json", R"({"objects": [
      {"name": "DemoCrate", "components": {"DemoSpinner": {"speed": 10}}},
      {"parent": "DemoCrate", "name": "Lid", "components": {"DemoSpinner": {"axis": "X"}}}]})");

    Log log;
    World world(log);
    FileSceneSource source(folder, *registry);
    source.install(world);
    if (world.loadSceneNow("Fuzz")) {
        world.frame(1.0 / 60);
        // The text is discarded, but the dump still has to visit the whole loaded world.
        std::FILE* null = std::fopen("/dev/null", "w");
        if (null) {
            dumpWorld(world, null);
            std::fclose(null);
        }
    }
    // Runs even if the scene was refused, so the same bytes are tried as a template in either
    // case, and the frame after it updates whatever was built.
    instantiate(world, "Fuzz");
    world.frame(1.0 / 60);
    return 0;
}
