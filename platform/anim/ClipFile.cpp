// Reading clip files. The only file of the module that includes the JSON parser.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/anim/ClipLibrary.h"

namespace platform {

namespace {
using json = nlohmann::json;

// Thrown by the readers below with the field's location in its text. parse() catches it per clip
// or per alias, so one bad entry is dropped and the rest of the file still loads.
struct ClipError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Makes a misspelt optional field an error; otherwise "lenght" would pass unnoticed and the clip
// would silently take its default. The caller must have checked that `obj` is an object.
void allowOnly(const json& obj, std::initializer_list<const char*> fields,
               const std::string& where) {
    for (auto& [k, v] : obj.items()) {
        bool known = false;
        for (const char* f : fields) known = known || k == f;
        if (!known) throw ClipError(where + "unknown field '" + k + "'");
    }
}

float number(const json& j, const std::string& where) {
    // Integers pass as well as fractions, so 1 and 1.0 read the same; a quoted "1" throws.
    if (!j.is_number())
        throw ClipError(where + "expected a number, found " + std::string(j.type_name()));
    return j.get<float>();
}

// [[t, a, b, c], ...] or [[t, v], ...]: `width` numbers after the time.
template <class F>
void readKeys(const json& list, size_t width, const std::string& where, F&& put) {
    if (!list.is_array()) throw ClipError(where + "expected a list of keys");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& k = list[i];
        std::string at = where + "[" + std::to_string(i) + "]: ";
        if (!k.is_array() || k.size() != width + 1)
            throw ClipError(at + "expected [time" + (width == 1 ? ", value]" : ", x, y, z]"));
        // Room for the time and three values, so `width` must not exceed 3. The key [0.5, 1, 2, 3]
        // fills all four slots; with width 1, [0.5, 2] fills v[0] and v[1] and leaves the rest at
        // 0.
        float v[4] = {};
        for (size_t c = 0; c <= width; ++c) v[c] = number(k[c], at);
        if (v[0] < 0) throw ClipError(at + "key time is negative");
        put(v);
    }
}

template <class V>
void sortKeys(std::vector<Key<V>>& keys) {
    // A file may list its keys in any order. The sort is stable so that keys with equal times stay
    // in file order: a jump written as [1, 0], [1, 5] remains 0 first, then 5.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key<V>& a, const Key<V>& b) { return a.time < b.time; });
}

Interpolation readInterpolation(const json& j, const std::string& where) {
    if (!j.is_string()) throw ClipError(where + "interpolation: expected \"Linear\" or \"Step\"");
    auto s = j.get<std::string>();
    if (s == "Linear") return Interpolation::Linear;
    if (s == "Step") return Interpolation::Step;
    throw ClipError(where + "interpolation: '" + s + "' is not Linear or Step");
}

WrapMode readWrap(const json& j, const std::string& where) {
    WrapMode m = WrapMode::Once;
    if (!j.is_string() || !parseWrapMode(j.get<std::string>(), m))
        throw ClipError(where + "wrap: expected Once, Loop, PingPong or ClampForever");
    return m;
}

std::string readString(const json& j, const std::string& where) {
    if (!j.is_string()) throw ClipError(where + "expected a string");
    return j.get<std::string>();
}

// Builds a clip from its JSON object, all but the name, which parse() fills in afterwards. The
// first problem throws, so a partly read clip never reaches the library.
AnimationClip readClip(const json& c, const std::string& where) {
    if (!c.is_object()) throw ClipError(where + "expected an object");
    allowOnly(c, {"name", "length", "wrap", "tracks", "properties"}, where);
    AnimationClip clip;
    // 0 marks a length still to be worked out from the keys, whether the field is absent or given
    // as 0.
    clip.length = c.contains("length") ? number(c["length"], where + "length: ") : 0.f;
    if (clip.length < 0) throw ClipError(where + "length: is negative");
    if (c.contains("wrap")) clip.wrapMode = readWrap(c["wrap"], where);
    // Default on a player state means "the clip's own mode"; a clip has nothing further to refer
    // to, so it becomes Once.
    if (clip.wrapMode == WrapMode::Default) clip.wrapMode = WrapMode::Once;
    std::set<std::string> paths;
    if (c.contains("tracks")) {
        const json& tracks = c["tracks"];
        if (!tracks.is_array()) throw ClipError(where + "tracks: expected a list");
        for (size_t i = 0; i < tracks.size(); ++i) {
            const json& t = tracks[i];
            std::string at = where + "tracks[" + std::to_string(i) + "].";
            if (!t.is_object()) throw ClipError(at + " expected an object");
            allowOnly(t, {"path", "relative", "interpolation", "position", "rotation", "scale"},
                      at);
            TransformTrack tr;
            if (t.contains("path")) tr.path = readString(t["path"], at + "path: ");
            // An object path may have one track only. A track without "path" counts as "", the
            // animated object itself, so two such tracks clash as well.
            if (!paths.insert(tr.path).second)
                throw ClipError(at + "path: '" + tr.path + "' has a track already");
            if (t.contains("relative")) {
                if (!t["relative"].is_boolean())
                    throw ClipError(at + "relative: expected true or false");
                tr.relative = t["relative"].get<bool>();
            }
            if (t.contains("interpolation"))
                tr.interpolation = readInterpolation(t["interpolation"], at);
            if (t.contains("position"))
                readKeys(t["position"], 3, at + "position", [&](float* v) {
                    tr.position.push_back({v[0], {v[1], v[2], v[3]}});
                });
            if (t.contains("rotation"))
                readKeys(t["rotation"], 3, at + "rotation", [&](float* v) {
                    // Degrees become a quaternion once, at load, so later interpolation runs
                    // between rotations and not between angles.
                    tr.rotation.push_back({v[0], eulerDegrees({v[1], v[2], v[3]})});
                });
            if (t.contains("scale"))
                readKeys(t["scale"], 3, at + "scale", [&](float* v) {
                    tr.scale.push_back({v[0], {v[1], v[2], v[3]}});
                });
            sortKeys(tr.position);
            sortKeys(tr.rotation);
            sortKeys(tr.scale);
            clip.tracks.push_back(std::move(tr));
        }
    }
    if (c.contains("properties")) {
        const json& props = c["properties"];
        if (!props.is_array()) throw ClipError(where + "properties: expected a list");
        // Paths may repeat here, unlike in "tracks", because one part can have several animated
        // properties.
        for (size_t i = 0; i < props.size(); ++i) {
            const json& p = props[i];
            std::string at = where + "properties[" + std::to_string(i) + "].";
            if (!p.is_object()) throw ClipError(at + " expected an object");
            allowOnly(p, {"path", "property", "interpolation", "keys"}, at);
            PropertyTrack pt;
            if (p.contains("path")) pt.path = readString(p["path"], at + "path: ");
            // "path" may be left out, meaning the object itself, but without a property name there
            // is no binding to look for.
            if (!p.contains("property")) throw ClipError(at + "property: missing");
            pt.property = readString(p["property"], at + "property: ");
            if (p.contains("interpolation"))
                pt.interpolation = readInterpolation(p["interpolation"], at);
            if (p.contains("keys"))
                readKeys(p["keys"], 1, at + "keys", [&](float* v) {
                    pt.keys.push_back({v[0], v[1]});
                });
            sortKeys(pt.keys);
            clip.properties.push_back(std::move(pt));
        }
    }
    // Has to follow both lists, since a property key can be the latest of all: position keys up to
    // 1.0 and alpha keys up to 1.5 call for a length of 1.5.
    if (clip.length == 0) clip.fitLength();
    return clip;
}
}  // namespace

// Adds the clips of one document to the library at once, but only collects its aliases, because
// the clip an alias names may be loaded later. The caller passes them to resolve(). The return
// value counts clips alone.
int ClipLibrary::parse(std::string_view text, const std::string& origin,
                       std::vector<std::string>& errors, std::vector<PendingAlias>& aliases) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        errors.push_back(origin + ": not valid JSON: " + e.what());
        return 0;
    }
    if (!doc.is_object()) {
        errors.push_back(origin + ": expected an object with \"clips\" and/or \"aliases\"");
        return 0;
    }
    // Unknown top-level fields are reported without stopping the load.
    for (auto& [k, v] : doc.items())
        if (k != "clips" && k != "aliases")
            errors.push_back(origin + ": unknown field '" + k + "'");
    int added = 0;
    if (doc.contains("clips")) {
        const json& clips = doc["clips"];
        if (!clips.is_array()) {
            errors.push_back(origin + ": clips: expected a list");
        } else {
            for (size_t i = 0; i < clips.size(); ++i) {
                const json& c = clips[i];
                // Names the clip in error messages, falling back to its position, such as
                // clips[2], when it has no usable name.
                std::string label = c.is_object() && c.contains("name") && c["name"].is_string()
                                        ? "clip '" + c["name"].get<std::string>() + "'"
                                        : "clips[" + std::to_string(i) + "]";
                try {
                    // The order of the tests matters: operator[] on a const json requires the key
                    // to exist, so contains() must come before it.
                    if (!c.is_object() || !c.contains("name") || !c["name"].is_string() ||
                        c["name"].get<std::string>().empty())
                        throw ClipError("name: missing");
                    // No location prefix is passed, as the handler below puts the origin and label
                    // in front of the message.
                    AnimationClip clip = readClip(c, "");
                    clip.name = c["name"].get<std::string>();
                    // A clip whose name is taken replaces the earlier one and is counted again.
                    if (add(std::move(clip))) ++added;
                } catch (const std::exception& e) {
                    errors.push_back(origin + ": " + label + ": " + e.what());
                }
            }
        }
    }
    if (doc.contains("aliases")) {
        const json& al = doc["aliases"];
        if (!al.is_object()) {
            errors.push_back(origin + ": aliases: expected an object of name: clip");
        } else {
            for (auto& [name, v] : al.items()) {
                std::string at = origin + ": alias '" + name + "': ";
                if (v.is_string()) {
                    // Default here leaves the wrap mode of the source clip unchanged in the copy.
                    aliases.push_back({name, v.get<std::string>(), origin, WrapMode::Default});
                } else if (v.is_object() && v.contains("clip") && v["clip"].is_string()) {
                    WrapMode w = WrapMode::Default;
                    try {
                        allowOnly(v, {"clip", "wrap"}, "");
                        if (v.contains("wrap")) w = readWrap(v["wrap"], "");
                    } catch (const std::exception& e) {
                        errors.push_back(at + e.what());
                        // Drops this alias alone; the loop goes on with the next.
                        continue;
                    }
                    aliases.push_back({name, v["clip"].get<std::string>(), origin, w});
                } else {
                    errors.push_back(at +
                                     "expected a clip name or {\"clip\": name, \"wrap\": mode}");
                }
            }
        }
    }
    return added;
}

int ClipLibrary::loadFile(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot be read");
        return 0;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // Aliases resolve as soon as this one file is parsed, so they can name its own clips or those
    // already in the library, but not clips from a file loaded later.
    return loadJson(ss.str(), path, errors);
}

int ClipLibrary::loadDirectory(const std::string& dir, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overload returns false for a path that is absent or cannot be examined, where
    // the plain one could throw.
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir + ": not a directory");
        return 0;
    }
    std::vector<fs::path> files;
    // Looks at this directory only, not below it, and the extension must match in case.
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified. Sorting makes the outcome repeatable when two files define
    // the same clip: the one from b.json replaces the one from a.json.
    std::sort(files.begin(), files.end());
    // Aliases wait for every file, so one file may name a clip from another.
    std::vector<PendingAlias> aliases;
    int added = 0;
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            errors.push_back(f.string() + ": cannot be read");
            // An unreadable file costs only its own clips; the others still load.
            continue;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        added += parse(ss.str(), f.string(), errors, aliases);
    }
    // By now the clips of all readable files are in the library, so the order of the files does
    // not matter to an alias.
    return added + resolve(aliases, errors);
}

}  // namespace platform
