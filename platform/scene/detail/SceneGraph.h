#pragma once
// Inside the scene-file module: a parsed file (Doc), the expanded object graph ready to
// build (Plan) and the template library both are made from. Only the module's own .cpp
// files include this.
#include <glm/glm.hpp>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/scene/AssetCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFolder.h"
#include "platform/scene/detail/JsonTree.h"

namespace platform {
class World;
class GameObject;
}  // namespace platform

namespace platform::scenefile {

constexpr const char* kListFile = "build.list";
constexpr const char* kTemplateDir = "templates";
constexpr size_t kMaxObjects = 1'000'000;  // a file that expands past this is refused

struct Problem {
    std::string file, path, field, what;
};
// "file: object/path: Component.field: what is wrong", empty parts left out; one line.
std::string formatProblem(const Problem& p);

// Problem lines in the order found, each once (a template placed twice reports once).
struct Report {
    std::vector<std::string> lines;
    std::unordered_set<std::string> seen;
    void add(const Problem& p);
    void merge(const Report& other);
    bool empty() const { return lines.empty(); }
};

struct CompEntry {
    std::string key;  // "Class" or "Class#2" for a second component of a class
    const ClassInfo* info = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, JVal>> fields;
};

struct ObjEntry {
    std::string name;  // empty for a placement that keeps the template root's name
    std::string parent;
    std::string path;  // parent/name, within the file
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<glm::vec3> pos, rot, scale;  // rot: Euler degrees
    std::string templ;
    JVal set;  // overrides, if any
    std::vector<CompEntry> comps;
    bool bad = false;  // has a problem that stops it being placed
};

struct Doc {
    Doc();
    ~Doc();
    std::string name;  // scene or template name
    std::string file;  // path for messages: "Demo.json", "templates/Crate.json"
    bool isTemplate = false;
    bool found = false;
    JsonTree tree;
    bool ok = false;  // the JSON parsed
    std::vector<ObjEntry> objects;
    int root = -1;  // template: index of its one root object
    Report report;  // problems of the file on its own (parse, keys, names, classes, fields)
    bool parsed() const { return ok; }
};

std::shared_ptr<Doc> parseDoc(std::string name, std::string file, bool isTemplate,
                              const std::optional<std::string>& text,
                              const ComponentRegistry& registry);

// Object paths of one file's namespace: the scene's, or a template copy's own.
struct Scope {
    const Doc* doc = nullptr;
    std::unordered_map<std::string, std::vector<int>> byPath;
};

struct Assign {
    const FieldInfo* field = nullptr;
    JVal value;
    int scope = 0;                       // where object paths in the value are looked up
    const Doc* doc = nullptr;            // the file the value is written in
    const std::string* where = nullptr;  // object path for messages, in that file
};

struct NodeComp {
    const ClassInfo* info = nullptr;
    std::string key;
    bool enabled = true;
    std::vector<Assign> assigns;         // in order; later ones win
    const Doc* doc = nullptr;            // where the component is written, for messages
    const std::string* where = nullptr;  // its object's path in that file
};

struct Node {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 pos{0}, rot{0}, scale{1};
    int parent = -1;  // index in Plan::nodes, always before this one
    std::vector<NodeComp> comps;
};

struct Plan {
    std::vector<Node> nodes;  // creation order: parents first
    std::vector<int> roots;   // nodes without a parent in the plan
    std::vector<Scope> scopes;
    std::vector<std::shared_ptr<const Doc>> docs;  // keeps the values alive
    std::deque<std::string> strings;               // override paths for messages
    Report report;
    size_t checked = 0;  // nodes whose values are checked
    bool tooBig = false;
    // A scene's plan (not a template's): its components must give their required fields.
    bool requireFields = false;
    std::string file;  // the scene's file, for messages
};

// Template files by name, parsed once; plans for copies made once.
struct Library {
    Library(std::shared_ptr<const SceneFolder> folder, const ComponentRegistry& registry,
            const AssetCatalog* assets);

    std::shared_ptr<const SceneFolder> folder;
    const ComponentRegistry& registry;
    const AssetCatalog* assets;
    std::set<std::string, std::less<>> templateNames;
    std::map<std::string, std::shared_ptr<const Doc>, std::less<>> docs;
    std::map<std::string, std::shared_ptr<const Plan>, std::less<>> plans;
    std::map<std::string, size_t, std::less<>> objectCounts;  // each template's expanded size

    bool hasTemplate(std::string_view name) const { return templateNames.count(name) != 0; }
    std::shared_ptr<const Doc> templateDoc(std::string_view name);
    std::shared_ptr<const Plan> templatePlan(std::string_view name);  // expanded and checked

    // Expand a parsed file into a plan (template placements, overrides, parents).
    void expand(Plan& plan, const std::shared_ptr<const Doc>& doc);
    void checkMinimums(Plan& plan, const NodeComp& c);
    // How many objects a file expands to, up to kMaxObjects + 1; `open` holds the templates
    // being counted (a cycle counts as one object: the expansion reports it).
    size_t objectCount(const Doc& doc, std::vector<std::string>& open);
    // Check the values of nodes [plan.checked, upTo); false when the plan is finished.
    bool check(Plan& plan, size_t upTo);
    // Build a sound plan into the world (inside a batch). `parent` takes the roots, whose
    // names end in `rootSuffix` (a clone's "(Clone)"). Returns the built objects by node
    // index; empty (nothing left behind) on failure.
    std::vector<GameObject*> build(World& world, const Plan& plan, GameObject* parent,
                                   std::string* error, std::string_view rootSuffix = {});
};

}  // namespace platform::scenefile
