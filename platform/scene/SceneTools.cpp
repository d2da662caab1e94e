// The command-line tools over scene files: --validate and --scene-dump.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "platform/scene/SceneFiles.h"

namespace platform {

// Each problem goes through `add`, which keeps first-seen order and drops a line already reported,
// so a problem that turns up in several checks is printed once. Nothing is written until all
// checks have run, and the exit code depends only on whether any line was collected.
int validateScenes(std::shared_ptr<const SceneFolder> folder, const ComponentRegistry& registry,
                   const AssetCatalog* assets, std::FILE* out) {
    FileSceneSource source(folder, registry, assets);
    std::vector<std::string> lines;
    std::unordered_set<std::string> seen;
    auto add = [&](const std::vector<std::string>& more) {
        for (auto& l : more)
            if (seen.insert(l).second) lines.push_back(l);
    };
    add(source.listProblems());
    // An empty list that loaded without complaint is still a problem for a game. When the list has
    // problems of its own, those lines already explain the emptiness, so this one is held back.
    if (source.buildList().empty() && source.listProblems().empty())
        add({"build.list: lists no scene; the game would have nothing to start"});
    size_t scenes = 0;
    // Goes by the files in the top folder, not by the build list, so a scene left out of the list
    // is checked too.
    for (auto& file : folder->list("")) {
        // The size test also rejects a file named just ".json", whose scene name would be empty;
        // "Demo.json" passes and is checked as "Demo".
        if (file.size() <= 5 || file.compare(file.size() - 5, 5, ".json") != 0) continue;
        ++scenes;
        add(source.check(file.substr(0, file.size() - 5)));
        // Needs no test of the result of `check`: `checkValues` gives nothing for a file with
        // other problems.
        add(source.checkValues(file.substr(0, file.size() - 5)));
    }
    auto templates = source.templates().names();
    // Checks each template on its own, so one that no scene places is covered as well.
    for (auto& t : templates) add(source.templates().check(t));
    for (auto& l : lines) std::fprintf(out, "%s\n", l.c_str());
    if (!lines.empty()) return 1;
    std::fprintf(out, "scenes ok: %zu scene(s), %zu template(s) in %s, no problems\n", scenes,
                 templates.size(), folder->describe().c_str());
    return 0;
}

// Tests the folder first so that a mistyped path gives one clear line. With the `error_code` form
// a path that cannot be examined counts as not a folder instead of throwing.
int validateScenes(const std::filesystem::path& dir, const ComponentRegistry& registry,
                   const AssetCatalog* assets, std::FILE* out) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(out, "%s: not a folder\n", dir.string().c_str());
        return 1;
    }
    return validateScenes(std::make_shared<DiskFolder>(dir), registry, assets, out);
}

// --- Dump --------------------------------------------------------------------------------

namespace {

// `%g` keeps six significant digits and drops trailing zeros: 0.1f prints as 0.1, 1234567 as
// 1.23457e+06.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string vec(const float* v, int n) {
    std::string s = "(";
    for (int i = 0; i < n; ++i) s += (i ? ", " : "") + num(v[i]);
    return s + ")";
}

// Escapes quotes, backslashes and newlines, so a string with line breaks still takes one line of
// the dump.
std::string quote(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        if (c == '\n') {
            q += "\\n";
            continue;
        }
        q += c;
    }
    return q + "\"";
}

// Euler degrees of a rotation, in Transform's convention (yaw Y, pitch X, roll Z; 0..360).
std::string eulerOf(const glm::quat& q) {
    // `fmod` keeps the sign, hence the added turn: -90 becomes 270. Angles from 359.9995 up become
    // 0, because six digits would print them as 360, outside the range.
    auto wrap = [](float d) {
        d = std::fmod(d, 360.f);
        if (d < 0) d += 360.f;
        return d >= 359.9995f ? 0.f : d;
    };
    glm::mat3 m = glm::mat3_cast(q);
    // glm indexes column first, so m[2][1] is column 2, row 1, which holds minus the sine of the
    // pitch. Rounding can push it slightly past 1, where `asin` would give NaN, hence the clamp.
    float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx), y, z;
    // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and the
    // terms used here shrink towards zero. The other branch then fixes roll at 0 and lets yaw
    // carry the whole turn.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    float e[3] = {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
    return vec(e, 3);
}

// `f` is the address of the field's storage and is cast purely by `d.type`, so the two must belong
// together. Arrays call back into this function for their elements.
std::string valueText(const TypeDesc& d, void* f) {
    switch (d.type) {
        case FieldType::Int:
            return std::to_string(*static_cast<int*>(f));
        case FieldType::Float:
            return num(*static_cast<float*>(f));
        case FieldType::Double:
            return num(*static_cast<double*>(f));
        case FieldType::Bool:
            return *static_cast<bool*>(f) ? "true" : "false";
        case FieldType::String:
            return quote(*static_cast<std::string*>(f));
        case FieldType::Vec2:
            return vec(&(*static_cast<glm::vec2*>(f))[0], 2);
        case FieldType::Vec3:
            return vec(&(*static_cast<glm::vec3*>(f))[0], 3);
        case FieldType::Vec4:
            return vec(&(*static_cast<glm::vec4*>(f))[0], 4);
        case FieldType::Quat:
            return eulerOf(*static_cast<glm::quat*>(f));
        case FieldType::Color: {
            auto* c = static_cast<Color*>(f);
            float v[4] = {c->r, c->g, c->b, c->a};
            return vec(v, 4);
        }
        case FieldType::Enum: {
            // An index without a name is printed as a number, and a description without `getEnum`
            // prints -1, so an odd value shows up in the dump instead of reading past `enumNames`.
            int i = d.getEnum ? d.getEnum(f) : -1;
            if (i >= 0 && i < static_cast<int>(d.enumNames.size()))
                return d.enumNames[static_cast<size_t>(i)];
            return std::to_string(i);
        }
        case FieldType::ObjectRef: {
            // A missing `target` function, a null result and an object of another type all print
            // as "none".
            auto* o = d.target ? dynamic_cast<GameObject*>(d.target(f)) : nullptr;
            return o ? "-> " + o->path() : "none";
        }
        case FieldType::ComponentRef: {
            auto* c = d.target ? dynamic_cast<Component*>(d.target(f)) : nullptr;
            return c ? "-> " + c->describe() : "none";
        }
        case FieldType::Asset: {
            // Reads the field's own address as a `std::string`, so an asset reference must begin
            // with its name.
            const std::string& n = *reinterpret_cast<std::string*>(f);
            return n.empty() ? "none" : std::string(assetKindName(d.assetKind)) + " " + quote(n);
        }
        case FieldType::Array: {
            // `d.at` gives the address of an element and `d.element` describes its type; three
            // ints print as [1, 2, 3], an empty array as [].
            std::string s = "[";
            size_t n = d.size(f);
            for (size_t i = 0; i < n; ++i) s += (i ? ", " : "") + valueText(*d.element, d.at(f, i));
            return s + "]";
        }
    }
    return "?";
}

// Writes one object and then its subtree. Tag, layer, active state and transform appear only when
// they differ from the defaults, so a bare name means an untagged, active object on layer 0 with
// an identity local transform. At depth 1 the name is indented by 2 spaces, its components by 4
// and their fields by 6.
void dumpObject(const GameObject& o, int depth, std::FILE* out) {
    std::string pad(static_cast<size_t>(depth) * 2, ' ');
    const Transform& t = o.transform();
    glm::vec3 p = t.localPosition(), r = t.localEulerAngles(), s = t.localScale();
    std::string line = pad + o.name();
    if (o.tag() != "Untagged") line += "  tag=" + o.tag();
    if (o.layer() != 0) line += "  layer=" + std::to_string(o.layer());
    if (!o.activeSelf()) line += "  inactive";
    if (p != glm::vec3(0)) line += "  pos=" + vec(&p[0], 3);
    if (r != glm::vec3(0)) line += "  rot=" + vec(&r[0], 3);
    if (s != glm::vec3(1)) line += "  scale=" + vec(&s[0], 3);
    std::fprintf(out, "%s\n", line.c_str());
    for (auto& c : o.components()) {
        // Components and objects already marked for destruction are left out, though they are
        // still in the lists.
        if (c->destroyRequested_) continue;
        std::fprintf(out, "%s  [%s]%s\n", pad.c_str(), c->className().c_str(),
                     c->enabled() ? "" : " disabled");
        for (auto& f : c->classInfo().fields)
            std::fprintf(out, "%s    %s = %s\n", pad.c_str(), f.name.c_str(),
                         valueText(f.type, f.address(*c)).c_str());
    }
    // Skipping a child here skips everything below it too.
    for (auto* ch : o.children())
        if (!ch->destroyRequested()) dumpObject(*ch, depth + 1, out);
}

}  // namespace

void dumpWorld(const World& world, std::FILE* out) {
    for (auto* r : world.roots())
        if (!r->destroyRequested()) dumpObject(*r, 0, out);
}

int dumpScene(World& world, FileSceneSource& source, const std::string& scene, std::FILE* out) {
    // Installing comes before the load because the world finds the scene through its source, and
    // components that spawn templates as they wake need the Templates service. A source already in
    // place is not installed again.
    if (world.sceneSource() != &source) source.install(world);
    if (!world.loadSceneNow(scene)) return 1;
    std::fprintf(out, "scene %s (%zu objects)\n", scene.c_str(), world.objectCount());
    dumpWorld(world, out);
    return 0;
}

}  // namespace platform
