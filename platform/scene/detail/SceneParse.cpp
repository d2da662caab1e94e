// Reading one scene or template file into a Doc: the JSON, the object keys, component
// classes and field names. Values are checked later, once references can be resolved.
#include <algorithm>
#include <charconv>

#include "platform/scene/detail/SceneGraph.h"

namespace platform::scenefile {

Doc::Doc() = default;
Doc::~Doc() = default;

namespace {

// One report line must stay one line, whatever a file holds.
std::string oneLine(std::string s) {
    // Newlines and tabs taken from file text become spaces. The cast matters where char is signed:
    // UTF-8 bytes from 0x80 up would be negative there and would be blanked as well.
    for (auto& ch : s)
        if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    // A line over 300 bytes keeps its first 297 plus three dots, so it ends at exactly 300; a line
    // of 300 stays whole.
    if (s.size() > 300) s = s.substr(0, 297) + "...";
    return s;
}

// Feeds the text of the unknown-key message and plays no part in matching: parseObject compares
// the keys itself, so a key added there must be added here too.
const char* const kObjectKeys[] = {"name", "parent", "tag",        "layer",    "active", "pos",
                                   "rot",  "scale",  "components", "template", "set"};

std::string objectKeyList() {
    std::string s;
    for (auto* k : kObjectKeys) s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

// Accepts exactly three numbers. Components are written as they are read, so after a false return
// out may be partly filled: [1, 2, "a"] leaves 1 and 2 in it. The caller must then discard it.
bool readVec3(JVal v, glm::vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return false;
        out[static_cast<int>(i)] = static_cast<float>(v[i].number());
    }
    return true;
}

std::string fieldList(const ClassInfo& info) {
    std::string s;
    for (auto& f : info.fields) s += (s.empty() ? "" : ", ") + f.name;
    return s.empty() ? "it has none" : "fields: " + s;
}

// Fills one Doc. Both members are references, so the document and the registry must outlive the
// parser. Problems go into doc.report and do not stop the parse.
struct Parser {
    Doc& doc;
    const ComponentRegistry& registry;

    void problem(const std::string& path, const std::string& field, const std::string& what) {
        doc.report.add({doc.file, path, field, what});
    }

    // Appends to o.comps in file order. An unknown class, a class without create or a body that is
    // not an object is reported and left out; a component with bad fields is still added, holding
    // the fields that were found.
    void parseComponents(ObjEntry& o, JVal comps) {
        if (!comps.is_object()) {
            problem(o.path, "components",
                    "expected an object of components by class, got " + brief(comps));
            return;
        }
        for (size_t ci = 0; ci < comps.size(); ++ci) {
            const std::string& key = comps.key(ci);
            JVal body = comps[ci];
            // The class is the key up to '#', so one object can hold "Light" and "Light#2" under
            // different keys. Without a '#', find gives npos and substr keeps the whole key. The
            // full key stays in c.key.
            std::string cls = key.substr(0, key.find('#'));
            const ClassInfo* info = registry.find(cls);
            if (!info) {
                problem(o.path, cls, "unknown component");
                continue;
            }
            if (!info->create) {
                problem(o.path, cls, "this component class cannot be created from a file");
                continue;
            }
            CompEntry c;
            c.key = key;
            c.info = info;
            if (!body.is_object()) {
                problem(o.path, cls, "expected an object of field values, got " + brief(body));
                continue;
            }
            // A bad field is reported and skipped; the rest is still checked, so that one
            // run lists every problem (any problem refuses the file).
            for (size_t fi = 0; fi < body.size(); ++fi) {
                const std::string& fname = body.key(fi);
                JVal value = body[fi];
                // Handled ahead of the class's own fields, so a registered field called enabled
                // would not be reached from a file.
                if (fname == "enabled") {
                    if (value.is_boolean())
                        c.enabled = value.boolean();
                    else
                        problem(o.path, cls + ".enabled",
                                "expected true or false, got " + brief(value));
                    continue;
                }
                const FieldInfo* f = info->field(fname);
                if (!f) {
                    problem(o.path, cls + "." + fname, "unknown field (" + fieldList(*info) + ")");
                    continue;
                }
                // f, like c.info, is a plain pointer from the registry lookup, so those
                // descriptions must live as long as the entry is used.
                c.fields.emplace_back(f, value);
            }
            o.comps.push_back(std::move(c));
        }
    }

    // An element that is not an object is reported and adds no entry, so positions in doc.objects
    // can differ from those in the file. Other elements are added even with problems, marked bad
    // when the name, parent or template is unusable.
    void parseObject(JVal j, size_t index) {
        ObjEntry o;
        // Counts from 1 by place in the file: the element at index 2 is called "(object 3)".
        std::string fallback = "(object " + std::to_string(index + 1) + ")";
        if (!j.is_object()) {
            problem(fallback, "", "expected an object, got " + brief(j));
            return;
        }
        // Reads an optional string. A missing key is no error and leaves out as it was; a wrong
        // type is reported and marks the object bad.
        auto str = [&](const char* key, std::string& out) {
            JVal it = j.find(key);
            if (!it.valid()) return true;
            if (it.is_string()) {
                out = it.str();
                return true;
            }
            problem(o.path.empty() ? fallback : o.path, key, "expected a string, got " + brief(it));
            o.bad = true;
            return false;
        };
        // Read ahead of the main loop because later reports need the path and the check of "set"
        // needs o.templ, wherever these keys stand in the file. A wrong type here is reported
        // under fallback, as o.path is still empty.
        str("parent", o.parent);
        str("name", o.name);
        str("template", o.templ);
        // Picks the name, else the template, else the fallback. With parent "World", template
        // "Tree" and no name, the path becomes "World/Tree".
        std::string label = o.name.empty() ? (o.templ.empty() ? fallback : o.templ) : o.name;
        o.path = o.parent.empty() ? label : o.parent + "/" + label;
        // A template placement may omit its name. In the second test, !o.bad keeps a name of the
        // wrong type, already reported by str, from being called empty as well. A '/' is refused
        // because it separates the parts of a path.
        if (o.name.empty() && o.templ.empty() && !j.contains("name")) {
            problem(o.path, "name", "an object needs a name");
            o.bad = true;
        } else if (j.contains("name") && o.name.empty() && !o.bad) {
            problem(o.path, "name", "a name may not be empty");
            o.bad = true;
        } else if (o.name.find('/') != std::string::npos) {
            problem(o.path, "name", "a name may not contain '/'");
            o.bad = true;
        }

        for (size_t ki = 0; ki < j.size(); ++ki) {
            const std::string& key = j.key(ki);
            JVal v = j[ki];
            if (key == "name" || key == "parent" || key == "template") continue;
            if (key == "tag") {
                if (v.is_string())
                    o.tag = v.str();
                else
                    problem(o.path, key, "expected a string, got " + brief(v));
            } else if (key == "layer") {
                if (v.is_number_integer() && v.integer() >= 0 && v.integer() <= 31)
                    o.layer = static_cast<int>(v.integer());
                else
                    problem(o.path, key, "expected a layer number 0..31, got " + brief(v));
            } else if (key == "active") {
                if (v.is_boolean())
                    o.active = v.boolean();
                else
                    problem(o.path, key, "expected true or false, got " + brief(v));
            } else if (key == "pos" || key == "rot" || key == "scale") {
                // Read into a local, so that a failed read leaves the entry's own vector untouched
                // instead of half overwritten.
                glm::vec3 x;
                if (!readVec3(v, x)) {
                    problem(o.path, key, "expected [x, y, z], got " + brief(v));
                    continue;
                }
                (key == "pos" ? o.pos : key == "rot" ? o.rot : o.scale) = x;
            } else if (key == "components") {
                parseComponents(o, v);
            } else if (key == "set") {
                if (o.templ.empty())
                    problem(o.path, key, "only a template placement has overrides");
                else if (!v.is_object())
                    problem(o.path, key, "expected an object of overrides, got " + brief(v));
                else
                    o.set = v;
            } else {
                problem(o.path, key, "unknown key (keys: " + objectKeyList() + ")");
            }
        }
        doc.objects.push_back(std::move(o));
    }
};

}  // namespace

// Joins the non-empty parts with ": ". File "a.json" with no path or field gives "a.json: no such
// file".
std::string formatProblem(const Problem& p) {
    std::string s = p.file;
    if (!p.path.empty()) s += ": " + p.path;
    if (!p.field.empty()) s += ": " + p.field;
    s += ": " + p.what;
    return oneLine(std::move(s));
}

void Report::add(const Problem& p) {
    std::string line = formatProblem(p);
    // insert copies the line and tells whether it was new, so a repeated problem is listed once.
    // The move has to come after it, as it may empty the string.
    if (seen.insert(line).second) lines.push_back(std::move(line));
}

void Report::merge(const Report& other) {
    for (auto& l : other.lines)
        if (seen.insert(l).second) lines.push_back(l);
}

// Returns a document in every case; failures are found in its report, not in a null pointer. An
// empty text means the file was not found.
std::shared_ptr<Doc> parseDoc(std::string name, std::string file, bool isTemplate,
                              const std::optional<std::string>& text,
                              const ComponentRegistry& registry) {
    auto doc = std::make_shared<Doc>();
    doc->name = std::move(name);
    doc->file = std::move(file);
    doc->isTemplate = isTemplate;
    doc->found = text.has_value();
    if (!text) {
        doc->report.add({doc->file, "", "", "no such file"});
        return doc;
    }
    if (auto err = parseJson(*text, doc->tree)) {
        doc->report.add(
            {doc->file,
             "line " + std::to_string(err->line) + ", column " + std::to_string(err->column), "",
             "malformed JSON: " + err->what});
        return doc;
    }
    // Means that the JSON was readable, no more: the checks below can still add problems to the
    // report while ok stays true.
    doc->ok = true;
    JVal j = doc->tree.root();
    Parser parser{*doc, registry};
    if (!j.is_object()) {
        doc->report.add(
            {doc->file, "", "", "expected an object with \"objects\", got " + brief(j)});
        return doc;
    }
    for (size_t i = 0; i < j.size(); ++i)
        if (j.key(i) != "objects")
            doc->report.add({doc->file, "", j.key(i), "unknown key (keys: objects)"});
    JVal list = j.find("objects");
    if (!list.valid()) return doc;  // an empty scene
    if (!list.is_array()) {
        doc->report.add(
            {doc->file, "", "objects", "expected an array of objects, got " + brief(list)});
        return doc;
    }
    doc->objects.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) parser.parseObject(list[i], i);

    if (isTemplate) {
        int roots = 0;
        for (size_t i = 0; i < doc->objects.size(); ++i)
            if (doc->objects[i].parent.empty()) {
                // root indexes doc->objects, not the array in the file. The first object without a
                // parent is taken for now; if a second turns up, roots becomes 2 and root is reset
                // to -1 below.
                if (roots++ == 0) doc->root = static_cast<int>(i);
            }
        if (roots != 1) {
            doc->report.add(
                {doc->file, "", "",
                 "a template has exactly one root object; this one has " + std::to_string(roots)});
            doc->root = -1;
        }
    }
    return doc;
}

}  // namespace platform::scenefile
