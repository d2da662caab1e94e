// From a parsed file to objects in the world: expanding template placements and their
// overrides into one graph, checking every value against its field's description, and
// building the graph in one batch.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/World.h"
#include "platform/scene/detail/SceneGraph.h"

namespace platform::scenefile {

namespace {

// Control runs in three steps that depend on their order: Library::expand turns a Doc into a Plan,
// Library::check goes over the Plan's nodes, and Library::build creates objects from a Plan that
// passed. Expander recurses once per template placement and ties values to fields without
// converting them, so each Assign carries the scope, file and path it was written in. Convert then
// serves both later steps with the same code, first without a destination, then with one. Nodes,
// scopes and parents are linked by index into the Plan's vectors, while messages use pointers into
// its docs and strings, which must outlive them.
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Euler degrees to a rotation, in the convention of Transform::setLocalEulerAngles.
glm::quat fromEuler(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    // Quaternion products act from right to left: a vector is turned about z first, then x, then
    // y. Changing the order of the factors gives another rotation as soon as two angles are
    // non-zero.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Every AssetRef<K> is one name, its first member, so a pointer to it is a pointer to that.
static_assert(std::is_standard_layout_v<MeshRef>);
std::string& assetName(void* assetRef) {
    return *reinterpret_cast<std::string*>(assetRef);
}

// --- Expansion ---------------------------------------------------------------------------

struct Expander {
    Library& lib;
    Plan& plan;
    // A name is on the stack just while its template's expand call runs, so meeting it again means
    // a cycle. The same template placed twice side by side is not one.
    std::vector<std::string> stack;  // templates being expanded, outermost first

    // What one expand call hands back to place. The root stays -1 for a scene, and for a template
    // whose root object could not be placed; the placement is then dropped too.
    struct Result {
        int scope = -1;
        int root = -1;         // a template's root node
        std::string rootPath;  // its path in the template's own namespace
    };
    using Created = std::vector<std::pair<std::string, int>>;

    void problem(const Doc& d, const std::string& path, const std::string& field,
                 const std::string& what) {
        plan.report.add({d.file, path, field, what});
    }

    // Returns an index, or -1 at the limit. Callers hold on to the index and not to a reference,
    // because the next emplace_back may move every node.
    int newNode(const Doc& d, int parent) {
        if (plan.nodes.size() >= kMaxObjects) {
            // The flag also says the limit was already reported. Later refusals can come from
            // other files and would otherwise add a line for each of those.
            if (!plan.tooBig)
                problem(
                    d, "", "",
                    "too many objects: a scene expands to at most " + std::to_string(kMaxObjects));
            plan.tooBig = true;
            return -1;
        }
        int k = static_cast<int>(plan.nodes.size());
        plan.nodes.emplace_back();
        plan.nodes.back().parent = parent;
        // On failure, build destroys the objects listed here, so a node without a parent in the
        // plan has to be in this list.
        if (parent < 0) plan.roots.push_back(k);
        return k;
    }

    // Components are appended, so those a placement adds follow the ones its template root already
    // has. Both doc and where are kept as bare pointers and must point into a Doc held by
    // plan.docs or into plan.strings.
    void addComps(int k, const ObjEntry& entry, int scope, const Doc& doc,
                  const std::string* where) {
        for (auto& c : entry.comps) {
            NodeComp nc;
            nc.info = c.info;
            nc.key = c.key;
            nc.enabled = c.enabled;
            nc.doc = &doc;
            nc.where = where;
            nc.assigns.reserve(c.fields.size());
            // The scope is that of the file that wrote the value, so a path written in a template
            // is later looked up inside that one copy.
            for (auto& [f, v] : c.fields) nc.assigns.push_back({f, v, scope, &doc, where});
            plan.nodes[static_cast<size_t>(k)].comps.push_back(std::move(nc));
        }
    }

    // Replaces just what the entry states. On a template's root node this lets a placement change,
    // say, the position and keep the template's tag, layer and scale.
    void setProps(Node& n, const ObjEntry& s) {
        if (!s.name.empty()) n.name = s.name;
        if (s.tag) n.tag = *s.tag;
        if (s.layer) n.layer = *s.layer;
        if (s.active) n.active = *s.active;
        if (s.pos) n.pos = *s.pos;
        if (s.rot) n.rot = *s.rot;
        if (s.scale) n.scale = *s.scale;
    }

    // With A and B on the stack and A placed again, this gives "A -> B -> A".
    std::string chain(const std::string& last) const {
        std::string s;
        for (auto& t : stack) s += t + " -> ";
        return s + last;
    }

    // Where a placement's override lands: "path/Component.field" below the template root.
    void applyOverride(const Doc& doc, int scope, const std::string& placePath, const Result& r,
                       const std::string& templ, const std::string& key, JVal value) {
        // For "Body/Wheel/Collider#2.radius" the last slash gives rel "Body/Wheel" and rest
        // "Collider#2.radius"; the first dot in rest then gives compKey "Collider#2" and fname
        // "radius". Dots in object names do no harm, since the dot is searched for after the last
        // slash.
        size_t slash = key.rfind('/');
        std::string rel = slash == std::string::npos ? "" : key.substr(0, slash);
        std::string rest = slash == std::string::npos ? key : key.substr(slash + 1);
        size_t dot = rest.find('.');
        std::string target = rel.empty() ? placePath : placePath + "/" + rel;
        if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
            problem(doc, placePath, "set",
                    "override '" + key + "' is not \"[path/]Component.field\"");
            return;
        }
        std::string compKey = rest.substr(0, dot), fname = rest.substr(dot + 1);
        // The "#2" is cut off for messages and the registry lookup, which go by class; finding the
        // component on the node uses the whole key.
        std::string cls = compKey.substr(0, compKey.find('#'));
        std::string label = cls + "." + fname;
        auto& byPath = plan.scopes[static_cast<size_t>(r.scope)].byPath;
        // The lookup uses the template copy's own scope, where paths start at the template's root
        // name and not at the placement's name. Objects of templates nested in it are recorded
        // there as well, so an override can reach them.
        auto it = byPath.find(rel.empty() ? r.rootPath : r.rootPath + "/" + rel);
        if (it == byPath.end()) {
            problem(doc, target, label, "no object '" + rel + "' in template '" + templ + "'");
            return;
        }
        if (it->second.size() > 1) {
            problem(doc, target, label,
                    "'" + rel + "' names " + std::to_string(it->second.size()) +
                        " objects in template '" + templ + "'; an override needs a unique path");
            return;
        }
        Node& n = plan.nodes[static_cast<size_t>(it->second[0])];
        NodeComp* comp = nullptr;
        // The first match wins, so where a placement adds a component with a key the template root
        // already has, the template's one is overridden.
        for (auto& c : n.comps)
            if (c.key == compKey) {
                comp = &c;
                break;
            }
        if (!comp) {
            problem(doc, target, cls,
                    lib.registry.find(cls) ? "the object has no " + compKey + " to override"
                                           : "unknown component");
            return;
        }
        // This is a property of the component and not an entry in its field list, so it is handled
        // before the field lookup and set at once instead of becoming an Assign.
        if (fname == "enabled") {
            if (value.is_boolean())
                comp->enabled = value.boolean();
            else
                problem(doc, target, label, "expected true or false, got " + brief(value));
            return;
        }
        const FieldInfo* f = comp->info->field(fname);
        if (!f) {
            problem(doc, target, label, "unknown field");
            return;
        }
        // Appended last, so it wins over the template's value. The scope is the placing file's, so
        // an object path in an override is resolved there and not in the template. The target path
        // goes into plan.strings because the Assign keeps a pointer to it.
        comp->assigns.push_back({f, value, scope, &doc, &plan.strings.emplace_back(target)});
    }

    Result expand(const std::shared_ptr<const Doc>& docp, int parentNode, Created& created) {
        const Doc& doc = *docp;
        // Assigns, paths and values point into the Doc, so the plan must share ownership of it
        // before any of them is made.
        plan.docs.push_back(docp);
        plan.report.merge(doc.report);
        Result res;
        // Each call opens a scope of its own, so two copies of one template never share paths. It
        // is kept as an index because nested expansions grow plan.scopes and may move its
        // elements.
        res.scope = static_cast<int>(plan.scopes.size());
        plan.scopes.push_back(Scope{&doc, {}});
        const int s = res.scope;
        const size_t n = doc.objects.size();

        // Paths; a placement without a name takes its template root's.
        std::vector<const std::string*> path(n);
        for (size_t i = 0; i < n; ++i) {
            const ObjEntry& o = doc.objects[i];
            path[i] = &o.path;
            // Checking hasTemplate first leaves an unknown name to place, which reports it, and
            // avoids asking for a document that cannot be read.
            if (!o.templ.empty() && o.name.empty() && lib.hasTemplate(o.templ)) {
                auto t = lib.templateDoc(o.templ);
                if (t->root >= 0) {
                    auto& rootEntry = t->objects[static_cast<size_t>(t->root)];
                    std::string rootName =
                        rootEntry.name.empty() ? rootEntry.templ : rootEntry.name;
                    // A nameless placement under "Yard" of a template whose root is "Crate" gets
                    // the path "Yard/Crate". Two of them share that path: both are placed, but
                    // neither can serve as a parent or be referred to by it. The deque keeps
                    // earlier strings in place as it grows, so the pointer stays good.
                    path[i] = &plan.strings.emplace_back(
                        o.parent.empty() ? rootName : o.parent + "/" + rootName);
                }
            }
        }
        // Built for the whole file before anything is placed, because an object may be listed
        // ahead of its parent. The keys are views of the strings behind path.
        std::unordered_map<std::string_view, std::vector<int>> entriesByPath;
        for (size_t i = 0; i < n; ++i) entriesByPath[*path[i]].push_back(static_cast<int>(i));

        std::vector<int> nodeOf(n, -1);
        std::vector<char> done(n, 0);
        std::vector<int> todo;
        for (size_t first = 0; first < n; ++first) {
            // Place the parents first, without recursion: hierarchies may be deep.
            todo.clear();
            for (int i = static_cast<int>(first); i >= 0 && !done[static_cast<size_t>(i)];) {
                todo.push_back(i);
                const ObjEntry& o = doc.objects[static_cast<size_t>(i)];
                auto it = o.parent.empty() ? entriesByPath.end() : entriesByPath.find(o.parent);
                i = (it == entriesByPath.end() || it->second.size() != 1) ? -1 : it->second[0];
            }
            for (size_t t = todo.size(); t-- > 0;) {
                size_t i = static_cast<size_t>(todo[t]);
                // Marked even when place fails, so a failed object is not tried or reported a
                // second time; its nodeOf entry stays -1 for its children to see.
                done[i] = 1;
                nodeOf[i] = place(doc, s, i, path, entriesByPath, nodeOf, parentNode, created);
            }
        }
        if (doc.isTemplate && doc.root >= 0) {
            res.root = nodeOf[static_cast<size_t>(doc.root)];
            res.rootPath = *path[static_cast<size_t>(doc.root)];
        }
        return res;
    }

    // Fills two lists: the scope's paths for lookups within this file, and created for the caller,
    // which records the same nodes again under its own paths. A path collects all its nodes so
    // that an ambiguous one can be told from a unique one.
    void record(int s, const std::string& p, int k, Created& created) {
        plan.scopes[static_cast<size_t>(s)].byPath[p].push_back(k);
        created.emplace_back(p, k);
    }

    // Turns one entry into a node, or into a whole template copy, and returns the index of its top
    // node or -1. It reads the parent's index from nodeOf, so the parent must have been handled
    // before.
    int place(const Doc& doc, int s, size_t i, const std::vector<const std::string*>& path,
              const std::unordered_map<std::string_view, std::vector<int>>& entriesByPath,
              const std::vector<int>& nodeOf, int parentNode, Created& created) {
        const ObjEntry& entry = doc.objects[i];
        const std::string& p = *path[i];
        if (entry.bad) return -1;  // reported with the file
        int parent = parentNode;
        if (!entry.parent.empty()) {
            auto it = entriesByPath.find(entry.parent);
            if (it == entriesByPath.end()) {
                problem(doc, p, "parent", "no object '" + entry.parent + "' in this file");
                return -1;
            }
            if (it->second.size() > 1) {
                problem(doc, p, "parent",
                        "'" + entry.parent + "' names " + std::to_string(it->second.size()) +
                            " objects; a parent needs a unique path");
                return -1;
            }
            parent = nodeOf[static_cast<size_t>(it->second[0])];
            if (parent < 0) return -1;  // the parent's own problem is reported
        }
        if (entry.templ.empty()) {
            int k = newNode(doc, parent);
            if (k < 0) return -1;
            setProps(plan.nodes[static_cast<size_t>(k)], entry);
            addComps(k, entry, s, doc, &p);
            record(s, p, k, created);
            return k;
        }
        // A template placement.
        if (!lib.hasTemplate(entry.templ)) {
            problem(doc, p, "template", "unknown template '" + entry.templ + "'");
            return -1;
        }
        if (std::find(stack.begin(), stack.end(), entry.templ) != stack.end()) {
            problem(doc, p, "template", "cyclic template nesting: " + chain(entry.templ));
            return -1;
        }
        auto tdoc = lib.templateDoc(entry.templ);
        // A template in this state is never expanded, so its own problems have to be merged here;
        // otherwise the placement would vanish without a message.
        if (!tdoc->parsed() || tdoc->root < 0) {
            plan.report.merge(tdoc->report);
            return -1;
        }
        stack.push_back(entry.templ);
        Created inner;
        // The template's root gets the placement's parent directly. There is no extra node for the
        // placement: the root is the placed object.
        Result r = expand(tdoc, parent, inner);
        stack.pop_back();
        if (r.root < 0) return -1;
        // The order matters: the template has set its root's properties by now, so the placement's
        // come second and win. Overrides come last, after the placement's own components are on
        // the node, so they can reach those too.
        setProps(plan.nodes[static_cast<size_t>(r.root)], entry);
        addComps(r.root, entry, s, doc, &p);
        // Swaps the template's root path for the placement's. With root "Crate" placed as
        // "Yard/Box", the inner path "Crate/Lid" becomes "Yard/Box/Lid" and "Crate" itself becomes
        // "Yard/Box".
        for (auto& [q, k] : inner) record(s, p + q.substr(r.rootPath.size()), k, created);
        if (entry.set.valid())
            for (size_t k = 0; k < entry.set.size(); ++k)
                applyOverride(doc, s, p, r, entry.templ, entry.set.key(k), entry.set[k]);
        return r.root;
    }
};

// --- Values ------------------------------------------------------------------------------

// Checks a value against a field description and, given a destination, writes it. Checking
// (report set) runs before anything is built; writing (built set) only on a sound plan.
struct Convert {
    Library& lib;
    const Plan& plan;
    const Assign& a;
    const ClassInfo& owner;
    Report* report = nullptr;
    const std::vector<GameObject*>* built = nullptr;
    std::string sub;  // "[2]" inside arrays

    // Always returns false so that callers can return it directly. Without a report, as in build,
    // the text is dropped and build makes a message of its own.
    bool fail(const std::string& what) {
        if (report)
            report->add({a.doc->file, *a.where, owner.name + "." + a.field->name + sub, what});
        return false;
    }

    // Looks in the scope the value was written in. The comma expressions report first and then
    // yield -1; a path must name exactly one node.
    int resolve(const std::string& p) {
        const Scope& sc = plan.scopes[static_cast<size_t>(a.scope)];
        auto it = sc.byPath.find(p);
        if (it == sc.byPath.end())
            return fail("no object '" + p + "' in this " +
                        (sc.doc->isTemplate ? "template" : "scene")),
                   -1;
        if (it->second.size() > 1)
            return fail("'" + p + "' names " + std::to_string(it->second.size()) +
                        " objects; a reference needs a unique path"),
                   -1;
        return it->second[0];
    }

    // Accepts 3 and also 3.0, but not 3.5 or a non-finite number. The range is left to the caller.
    static bool isInt(JVal v) {
        if (v.is_number_integer()) return true;
        if (!v.is_number()) return false;
        double d = v.number();
        return std::isfinite(d) && d == std::floor(d);
    }

    // Needs exactly N numbers. On failure some of out may already be written, so callers pass a
    // local and copy it to the destination after success.
    template <int N>
    bool floats(JVal v, float* out) {
        if (!v.is_array() || v.size() != N) return false;
        for (size_t i = 0; i < N; ++i) {
            if (!v[i].is_number()) return false;
            out[i] = static_cast<float>(v[i].number());
        }
        return true;
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Alpha stays 1 unless a fourth number or a fourth hex pair is given. Numbers in an array are
    // taken as they are, without clamping to 0..1.
    bool colour(JVal v, Color& c) {
        float f[4] = {1, 1, 1, 1};
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) return false;
                f[i] = static_cast<float>(v[i].number());
            }
        } else if (v.is_string()) {
            const std::string& s = v.str();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
            // Seven characters give three pairs and nine give four. "#ff8000" becomes 255/255,
            // 128/255 and 0/255, about 1, 0.502 and 0, with alpha 1.
            for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
                if (hi < 0 || lo < 0) return false;
                f[i] = static_cast<float>(hi * 16 + lo) / 255.f;
            }
        } else {
            return false;
        }
        c = {f[0], f[1], f[2], f[3]};
        return true;
    }

    std::string enumList(const TypeDesc& d) {
        std::string s;
        for (auto& n : d.enumNames) s += (s.empty() ? "" : ", ") + n;
        return s;
    }

    // Converts one value by its type description and calls itself for array elements. With dst
    // null it only checks; with dst set, built must be set as well, because references are read
    // from it. Each case tests the value before writing.
    bool run(const TypeDesc& d, JVal v, void* dst) {
        switch (d.type) {
            case FieldType::Int: {
                if (!isInt(v)) return fail("expected an integer, got " + brief(v));
                double x = v.number();
                // Compared as a double, before the cast, since casting a value outside int's range
                // is undefined. 2147483647 passes and 2147483648 is refused.
                if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
                    return fail(brief(v) + " is out of range for an integer");
                if (dst) *static_cast<int*>(dst) = static_cast<int>(x);
                return true;
            }
            case FieldType::Float:
            case FieldType::Double:
                if (!v.is_number()) return fail("expected a number, got " + brief(v));
                if (dst && d.type == FieldType::Float)
                    *static_cast<float*>(dst) = static_cast<float>(v.number());
                if (dst && d.type == FieldType::Double) *static_cast<double*>(dst) = v.number();
                return true;
            case FieldType::Bool:
                if (!v.is_boolean()) return fail("expected true or false, got " + brief(v));
                if (dst) *static_cast<bool*>(dst) = v.boolean();
                return true;
            case FieldType::String:
                if (!v.is_string()) return fail("expected a string, got " + brief(v));
                if (dst) *static_cast<std::string*>(dst) = v.str();
                return true;
            case FieldType::Vec2: {
                glm::vec2 x;
                if (!floats<2>(v, &x[0])) return fail("expected [x, y], got " + brief(v));
                if (dst) *static_cast<glm::vec2*>(dst) = x;
                return true;
            }
            case FieldType::Vec3: {
                glm::vec3 x;
                if (!floats<3>(v, &x[0])) return fail("expected [x, y, z], got " + brief(v));
                if (dst) *static_cast<glm::vec3*>(dst) = x;
                return true;
            }
            case FieldType::Vec4: {
                glm::vec4 x;
                if (!floats<4>(v, &x[0])) return fail("expected [x, y, z, w], got " + brief(v));
                if (dst) *static_cast<glm::vec4*>(dst) = x;
                return true;
            }
            case FieldType::Quat: {
                glm::vec3 x;
                if (!floats<3>(v, &x[0]))
                    return fail("expected [x, y, z] angles in degrees, got " + brief(v));
                if (dst) *static_cast<glm::quat*>(dst) = fromEuler(x);
                return true;
            }
            case FieldType::Color: {
                Color c;
                if (!colour(v, c))
                    return fail("expected [r, g, b], [r, g, b, a] or \"#rrggbb\", got " + brief(v));
                if (dst) *static_cast<Color*>(dst) = c;
                return true;
            }
            case FieldType::Enum: {
                int n = static_cast<int>(d.enumNames.size()), index = -1;
                if (v.is_string()) {
                    auto it = std::find(d.enumNames.begin(), d.enumNames.end(), v.str());
                    if (it == d.enumNames.end())
                        return fail(brief(v) + " is not one of " + enumList(d));
                    index = static_cast<int>(it - d.enumNames.begin());
                } else if (isInt(v)) {
                    // With three names the indices 0, 1 and 2 pass, while -1 and 3 are refused.
                    // The cast comes after the test, so a huge number cannot overflow it.
                    double x = v.number();
                    if (x < 0 || x >= n)
                        return fail(brief(v) + " is out of range: 0.." + std::to_string(n - 1) +
                                    " (" + enumList(d) + ")");
                    index = static_cast<int>(x);
                } else {
                    return fail("expected one of " + enumList(d) + ", got " + brief(v));
                }
                if (dst && d.setEnum) d.setEnum(dst, index);
                return true;
            }
            case FieldType::ObjectRef:
            case FieldType::ComponentRef: {
                // Null and the empty string both mean no object. They are valid here and clear the
                // reference, overwriting whatever the field held; a required field refuses them in
                // checkRequired.
                if (v.is_null() || (v.is_string() && v.str().empty())) {
                    if (dst && d.type == FieldType::ObjectRef)
                        *static_cast<Ref<GameObject>*>(dst) = nullptr;
                    if (dst && d.type == FieldType::ComponentRef && d.assignComponent)
                        d.assignComponent(dst, nullptr);
                    return true;
                }
                if (!v.is_string()) return fail("expected an object path, got " + brief(v));
                const std::string& p = v.str();
                int k = resolve(p);
                if (k < 0) return false;
                if (d.type == FieldType::ObjectRef) {
                    // Nodes and built objects share the same indices, so the node found by path is
                    // also the object's place in built.
                    if (dst) *static_cast<Ref<GameObject>*>(dst) = (*built)[static_cast<size_t>(k)];
                    return true;
                }
                // No objects exist yet while checking, so the registry's prototype of each planned
                // component stands in for the real one. Without an accepts test any component will
                // do.
                if (!dst) {
                    for (auto& c : plan.nodes[static_cast<size_t>(k)].comps) {
                        const Component* proto = lib.registry.prototype(*c.info);
                        if (!d.accepts || (proto && d.accepts(proto))) return true;
                    }
                    return fail("object '" + p + "' has no " + d.componentClass);
                }
                // Tries the object's components in turn, and the first one the field takes is
                // used. If an object holds two that fit, the earlier wins.
                for (auto& c : (*built)[static_cast<size_t>(k)]->components())
                    if (d.assignComponent && d.assignComponent(dst, c.get())) return true;
                return fail("object '" + p + "' has no " + d.componentClass);
            }
            case FieldType::Asset: {
                const char* kind = assetKindName(d.assetKind);
                if (v.is_null() || (v.is_string() && v.str().empty())) {
                    if (dst) assetName(dst).clear();
                    return true;
                }
                if (!v.is_string())
                    return fail(std::string("expected a ") + kind + " name, got " + brief(v));
                const std::string& name = v.str();
                // Templates are known from the library's own listing. Another kind is refused just
                // when a catalog is present and covers that kind; without one, any name passes.
                bool known = d.assetKind == AssetKind::Template
                                 ? lib.hasTemplate(name)
                                 : (!lib.assets || !lib.assets->covers(d.assetKind) ||
                                    lib.assets->has(d.assetKind, name));
                if (!known) return fail(std::string("unknown ") + kind + " '" + name + "'");
                // A known name can still be refused: the catalog may return a text saying what is
                // wrong with it, and an empty text means no objection.
                if (lib.assets)
                    if (std::string bad = lib.assets->problem(d.assetKind, name); !bad.empty())
                        return fail(bad);
                if (dst) assetName(dst) = name;
                return true;
            }
            case FieldType::Array: {
                if (!v.is_array()) return fail("expected an array, got " + brief(v));
                if (!d.element) return fail("array without an element type");
                // Must come before the loop, because d.at needs the elements to exist.
                if (dst) d.resize(dst, v.size());
                bool ok = true;
                size_t keep = sub.size();
                for (size_t i = 0; i < v.size(); ++i) {
                    sub += "[" + std::to_string(i) + "]";
                    // The call to run stands left of && so that it happens even after an earlier
                    // element failed, and one check reports every bad element. The index suffix is
                    // cut back afterwards; nested arrays build up names such as "[2][0]".
                    ok = run(*d.element, v[i], dst ? d.at(dst, i) : nullptr) && ok;
                    sub.resize(keep);
                }
                return ok;
            }
        }
        return fail("field type not supported");
    }
};

}  // namespace

// --- Library -----------------------------------------------------------------------------

Library::Library(std::shared_ptr<const SceneFolder> f, const ComponentRegistry& r,
                 const AssetCatalog* a)
    : folder(std::move(f)), registry(r), assets(a) {
    // Cuts the five characters of ".json", so "Crate.json" is known as "Crate". The listing is
    // taken once here, and hasTemplate answers from it afterwards.
    for (auto& file : folder->list(kTemplateDir))
        if (endsWith(file, ".json")) templateNames.insert(file.substr(0, file.size() - 5));
}

// Parses on first use and caches the result, even when there was no text or the text was faulty.
// Callers must look at found, parsed() and the report rather than expect a null pointer.
std::shared_ptr<const Doc> Library::templateDoc(std::string_view name) {
    auto it = docs.find(name);
    if (it != docs.end()) return it->second;
    std::string file = std::string(kTemplateDir) + "/" + std::string(name) + ".json";
    // Only names found in the folder listing are read: a name in a file never becomes a path.
    std::optional<std::string> text;
    if (hasTemplate(name)) text = folder->read(file);
    auto doc = parseDoc(std::string(name), file, true, text, registry);
    docs.emplace(std::string(name), doc);
    return doc;
}

// A placement counts as its template's whole size and not one more, since the template's root is
// the placed object. With a template A of 10 objects, a file with a root and 100 placements of A
// counts 1 + 100 * 10 = 1001.
size_t Library::objectCount(const Doc& doc, std::vector<std::string>& open) {
    size_t n = 0;
    for (const ObjEntry& o : doc.objects) {
        size_t add = 1;
        if (!o.templ.empty() && hasTemplate(o.templ) &&
            std::find(open.begin(), open.end(), o.templ) == open.end()) {
            if (auto it = objectCounts.find(o.templ); it != objectCounts.end()) {
                add = it->second;
            } else {
                auto t = templateDoc(o.templ);
                open.push_back(o.templ);
                // The name is in open during this call, so a template that leads back to itself
                // falls through to the plain count of 1 and the recursion ends.
                add = t->parsed() ? objectCount(*t, open) : 1;
                open.pop_back();
                objectCounts.emplace(o.templ, add);
            }
        }
        // Clamping at each step keeps the sum from overflowing however deep the nesting
        // multiplies, and one past the limit is enough to show that it was exceeded.
        n = std::min(n + add, kMaxObjects + 1);
    }
    return n;
}

void Library::expand(Plan& plan, const std::shared_ptr<const Doc>& doc) {
    // Counted first: templates that place each other many times over grow geometrically,
    // and a refusal should not cost the memory and time of building a million nodes.
    std::vector<std::string> open;
    // Seeding the list, and the expander's stack below, with the template's own name makes a
    // direct placement of itself count as a cycle at once.
    if (doc->isTemplate) open.push_back(doc->name);
    if (objectCount(*doc, open) > kMaxObjects) {
        plan.report.merge(doc->report);
        plan.report.add(
            {doc->file, "", "",
             "too many objects: a scene expands to at most " + std::to_string(kMaxObjects)});
        plan.tooBig = true;
        return;
    }
    Expander ex{*this, plan, {}};
    if (doc->isTemplate) ex.stack.push_back(doc->name);
    // A template may leave required fields open for the scene that places it, so they are demanded
    // of scenes only.
    plan.requireFields = !doc->isTemplate;
    plan.file = doc->file;
    Expander::Created created;
    ex.expand(doc, -1, created);
}

// Arrays that must hold a minimum number of entries: the value that wins (the last one
// assigned), or the class's default when none is.
void Library::checkMinimums(Plan& plan, const NodeComp& c) {
    for (const FieldInfo& f : c.info->fields) {
        if (f.minElements == 0) continue;
        const Assign* last = nullptr;
        for (auto& a : c.assigns)
            if (a.field == &f) last = &a;
        // Stays 0 if there is neither an assignment nor a prototype, so a minimum is then reported
        // as unmet.
        size_t n = 0;
        if (last) {
            if (!last->value.is_array()) continue;  // reported as a wrong type
            n = last->value.size();
        } else if (const Component* proto = registry.prototype(*c.info)) {
            // The const_cast is needed because address takes a mutable component; only the size is
            // read here, and the shared prototype is not written to.
            n = f.type.size(f.address(const_cast<Component&>(*proto)));
        }
        if (n >= f.minElements) continue;
        // Blames the place that decides the value. If a template gives 3 entries and an override
        // gives none, the message names the override's file and path and says "has 0"; with no
        // assignment it names the component's own.
        const Doc* doc = last ? last->doc : c.doc;
        const std::string* where = last ? last->where : c.where;
        plan.report.add({doc ? doc->file : std::string(), where ? *where : std::string(),
                         c.info->name + "." + f.name,
                         "needs at least " + std::to_string(f.minElements) + " entries, has " +
                             std::to_string(n)});
    }
}

namespace {
// Joins the names of the plan's nodes from the top down, so it gives the path in the expanded
// scene and not the one in the file that wrote the object.
std::string nodePath(const Plan& plan, size_t i) {
    std::string path = plan.nodes[i].name;
    for (int p = plan.nodes[i].parent; p >= 0; p = plan.nodes[static_cast<size_t>(p)].parent)
        path = plan.nodes[static_cast<size_t>(p)].name + "/" + path;
    return path;
}

// The value a component ends up with for `field`: the last assignment wins.
const Assign* lastAssign(const NodeComp& c, const FieldInfo& field) {
    const Assign* last = nullptr;
    for (auto& a : c.assigns)
        if (a.field == &field) last = &a;
    return last;
}

void checkRequired(const Plan& plan, size_t i, Report& report) {
    for (auto& c : plan.nodes[i].comps)
        for (auto& f : c.info->fields) {
            if (!f.required) continue;
            const Assign* a = lastAssign(c, f);
            // Only the winning value counts, so an override of null or "" undoes what the template
            // gave. A class default does not satisfy the rule either, while an empty array does,
            // as far as this test goes.
            if (a && !a->value.is_null() && !(a->value.is_string() && a->value.str().empty()))
                continue;
            report.add({plan.file, nodePath(plan, i), c.info->name + "." + f.name,
                        "required: the scene must set it"});
        }
}
}  // namespace

// Can be called in slices: plan.checked remembers where to go on, and the result is true while
// nodes remain. The plan must be fully expanded first, since a reference may point at a node
// further on.
bool Library::check(Plan& plan, size_t upTo) {
    size_t end = std::min(upTo, plan.nodes.size());
    for (; plan.checked < end; ++plan.checked) {
        for (auto& c : plan.nodes[plan.checked].comps) {
            // Every assignment is checked, including those a later one overrides, so a wrong value
            // in a template is reported even where the scene replaces it.
            for (auto& a : c.assigns) {
                Convert cv{*this, plan, a, *c.info, &plan.report, nullptr, {}};
                cv.run(a.field->type, a.value, nullptr);
            }
            checkMinimums(plan, c);
        }
        if (plan.requireFields) checkRequired(plan, plan.checked, plan.report);
    }
    return plan.checked < plan.nodes.size();
}

// Expands and checks in one go and caches the outcome, sound or not. The caller must see that the
// report is empty before building from it.
std::shared_ptr<const Plan> Library::templatePlan(std::string_view name) {
    auto it = plans.find(name);
    if (it != plans.end()) return it->second;
    auto plan = std::make_shared<Plan>();
    auto doc = templateDoc(name);
    if (!doc->found)
        plan->report.add({doc->file, "", "", "no such template"});
    else
        expand(*plan, doc);
    check(*plan, plan->nodes.size());
    plans.emplace(std::string(name), plan);
    return plan;
}

// Works in two passes within one batch: first all objects and components, then all values. Success
// leaves error untouched, which matters for a plan without nodes, whose result is empty too.
std::vector<GameObject*> Library::build(World& world, const Plan& plan, GameObject* parent,
                                        std::string* error, std::string_view rootSuffix) {
    std::vector<GameObject*> objs(plan.nodes.size(), nullptr);
    // A flat list in node and component order. The second pass walks the plan in the same order
    // and counts along with ci, so the two loops must stay in step.
    std::vector<Component*> comps;
    size_t count = 0;
    for (const Node& n : plan.nodes) count += n.comps.size();
    comps.reserve(count);
    world.beginBatch();
    try {
        for (size_t i = 0; i < plan.nodes.size(); ++i) {
            const Node& n = plan.nodes[i];
            // Parents come before their children in the plan, so the entry in objs is already
            // filled. Roots go under the caller's parent and alone get the suffix.
            GameObject* up = n.parent >= 0 ? objs[static_cast<size_t>(n.parent)] : parent;
            GameObject& o = n.parent >= 0 || rootSuffix.empty()
                                ? world.createObject(n.name, up)
                                : world.createObject(n.name + std::string(rootSuffix), up);
            objs[i] = &o;
            if (n.tag != "Untagged") o.setTag(n.tag);
            o.setLayer(n.layer);
            Transform& t = o.transform();
            t.setLocalPosition(n.pos);
            if (n.rot != glm::vec3(0)) t.setLocalEulerAngles(n.rot);
            if (n.scale != glm::vec3(1)) t.setLocalScale(n.scale);
            if (!n.active) o.setActive(false);
            for (auto& c : n.comps) {
                auto made = c.info->create();
                // Done before the component is attached, so the object never holds it in the
                // enabled state.
                if (!c.enabled) made->setEnabled(false);
                comps.push_back(&o.addComponent(std::move(made), *c.info));
            }
        }
        // Values last, so that every reference finds its object.
        size_t ci = 0;
        for (auto& n : plan.nodes)
            for (auto& c : n.comps) {
                Component* target = comps[ci++];
                // Assignments are written in order, and a later one for the same field simply
                // overwrites the earlier. This is what makes overrides win.
                for (auto& a : c.assigns) {
                    Convert cv{*this, plan, a, *c.info, nullptr, &objs, {}};
                    if (!cv.run(a.field->type, a.value, a.field->address(*target)))
                        throw std::runtime_error("value of " + c.info->name + "." + a.field->name +
                                                 " on " + *a.where + " could not be set");
                }
            }
    } catch (const std::exception& e) {
        // Nothing of a failed build stays behind.
        for (int r : plan.roots)
            if (auto* o = objs[static_cast<size_t>(r)]) world.destroy(*o);
        world.endBatch();
        if (error) *error = e.what();
        return {};
    }
    world.endBatch();
    return objs;
}

}  // namespace platform::scenefile
