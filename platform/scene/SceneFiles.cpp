/*
 * Turns the JSON scene and template files of one folder into game objects. A scene is parsed into
 * a Doc, expanded into a Plan, checked, and built only if the plan's report is empty; a template's
 * plan comes from the library and is built by the same call. FileSceneSource owns the Templates,
 * and its load jobs and checks work through that one library, so a job must not outlive its
 * source. The constructor reads the scene list, install() connects the source to a World, and
 * begin() then gives jobs that are advanced until ready and activated. The free instantiate()
 * functions find their templates through the World's service, which install() sets.
 */
#include "platform/scene/SceneFiles.h"

#include <algorithm>
#include <set>

#include "platform/scene/detail/SceneGraph.h"

namespace platform {

using scenefile::Plan;

// KV_SCENES_DIR is a build-time setting; without it the relative path depends on the working
// directory of the process.
std::filesystem::path defaultScenesDir() {
#ifdef KV_SCENES_DIR
    return KV_SCENES_DIR;
#else
    return "scenes";
#endif
}

namespace {

// The carriage return counts as blank because the list is split at \n only, so lines of a CRLF
// file would keep it. For " menu \r", a is 1 and b is 4, which gives the 4 characters "menu". A
// line of blanks gives an empty string.
std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// A scene name becomes a file name: keep it to one plain name inside the folder.
bool plainName(const std::string& n) {
    // Both slashes are refused whatever the platform, and the test on the first character rules
    // out "." and ".." along with hidden files. The empty test must come first, since n[0] is read
    // last.
    return !n.empty() && n.find_first_of("/\\") == std::string::npos && n[0] != '.';
}

// A null log drops the lines, so callers need not test for it.
void logLines(Log* log, const std::vector<std::string>& lines) {
    if (log)
        for (auto& l : lines) log->error(l);
}

}  // namespace

// --- Templates ---------------------------------------------------------------------------

Templates::Templates(std::shared_ptr<const SceneFolder> folder, const ComponentRegistry& registry,
                     const AssetCatalog* assets)
    : lib_(std::make_unique<scenefile::Library>(std::move(folder), registry, assets)) {}

Templates::~Templates() = default;

bool Templates::has(std::string_view name) const {
    return lib_->hasTemplate(name);
}

std::vector<std::string> Templates::names() const {
    return {lib_->templateNames.begin(), lib_->templateNames.end()};
}

// The name is tested first, so the library is asked for a plan only when it knows the template.
std::vector<std::string> Templates::check(std::string_view name) {
    if (!has(name))
        return {std::string(scenefile::kTemplateDir) + "/" + std::string(name) +
                ".json: no such template"};
    return lib_->templatePlan(name)->report.lines;
}

namespace {

// Shared by both instantiate() members. A null pos or rot keeps the placement the template file
// gives its root. Every failure is logged to the world and returns null.
GameObject* spawn(scenefile::Library& lib, World& world, std::string_view name, GameObject* parent,
                  const glm::vec3* pos, const glm::quat* rot) {
    std::string n(name);
    if (!lib.hasTemplate(name)) {
        world.log().error("cannot instantiate template '" + n + "': there is no such template");
        return nullptr;
    }
    auto plan = lib.templatePlan(name);
    // Exactly one root is required, because the caller gets a single object back.
    if (!plan->report.empty() || plan->roots.size() != 1) {
        world.log().error("cannot instantiate template '" + n + "': " +
                          std::to_string(plan->report.lines.size()) + " problem(s) in its file");
        logLines(&world.log(), plan->report.lines);
        return nullptr;
    }
    // The caller may hold a batch open to set fields before awake; this one nests in it.
    world.beginBatch();
    std::string error;
    auto objs = lib.build(world, *plan, parent, &error, "(Clone)");
    // The root is found by its index in the plan, so the built objects must stay in the plan's
    // order.
    GameObject* root = objs.empty() ? nullptr : objs[static_cast<size_t>(plan->roots[0])];
    if (root) {
        // Placed while the batch is still open, so that awake code finds the object where the
        // caller wanted it.
        if (pos) root->transform().setPosition(*pos);
        if (rot) root->transform().setRotation(*rot);
    }
    // Reached on failure too, so the batch opened above is closed on both paths.
    world.endBatch();
    if (!root) world.log().error("cannot instantiate template '" + n + "': " + error);
    return root;
}

}  // namespace

GameObject* Templates::instantiate(World& world, std::string_view name, GameObject* parent) {
    return spawn(*lib_, world, name, parent, nullptr, nullptr);
}

GameObject* Templates::instantiate(World& world, std::string_view name, const glm::vec3& position,
                                   const glm::quat& rotation, GameObject* parent) {
    return spawn(*lib_, world, name, parent, &position, &rotation);
}

// Needs a Templates service in the world; without one it logs an error and returns null.
GameObject* instantiate(World& world, std::string_view name, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent) {
    auto* t = world.service<Templates>();
    if (!t) {
        world.log().error("cannot instantiate template '" + std::string(name) +
                          "': no template library");
        return nullptr;
    }
    return t->instantiate(world, name, position, rotation, parent);
}

GameObject* instantiate(World& world, const TemplateRef& ref, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent) {
    return instantiate(world, ref.name, position, rotation, parent);
}

GameObject* instantiate(World& world, std::string_view name, GameObject* parent) {
    auto* t = world.service<Templates>();
    if (!t) {
        world.log().error("cannot instantiate template '" + std::string(name) +
                          "': no template library");
        return nullptr;
    }
    return t->instantiate(world, name, parent);
}

// --- Loading a scene ---------------------------------------------------------------------

// Works in slices: read, parse, expand, then check a slice of objects per call; only a
// scene with no problem reaches 1.0, and activate() builds it in one batch.
class FileLoadJob : public SceneLoadJob {
  public:
    FileLoadJob(FileSceneSource& src, std::string name) : src_(src), name_(std::move(name)) {}

    // One call does one stage, or one slice of the Check stage. After a failure it keeps returning
    // the progress reached so far, which stays below 1, so a caller has to watch failed() as well
    // as the number.
    float advance() override {
        if (failed_) return progress_;
        switch (stage_) {
            case Stage::Read:
                // Names reach the list only after plainName(), so a match here is also fit to be
                // used as a file name.
                if (std::find(src_.list_.begin(), src_.list_.end(), name_) == src_.list_.end())
                    return fail({"scene '" + name_ + "' is not in " + scenefile::kListFile});
                text_ = src_.folder_->read(name_ + ".json");
                stage_ = Stage::Parse;
                progress_ = 0.1f;
                break;
            case Stage::Parse:
                // If the file could not be read, text_ is an empty optional; parsed() decides
                // whether the job goes on.
                doc_ = scenefile::parseDoc(name_, name_ + ".json", false, text_, src_.registry_);
                text_.reset();
                if (!doc_->parsed()) return fail(doc_->report.lines);
                stage_ = Stage::Expand;
                progress_ = 0.25f;
                break;
            case Stage::Expand:
                src_.templates_.library_().expand(plan_, doc_);
                stage_ = Stage::Check;
                progress_ = 0.4f;
                break;
            case Stage::Check: {
                // The second argument is an end position, not a count: with 100 objects checked
                // and 50 per slice it is 150. The minimum of 1 keeps the job moving when
                // objectsPerSlice is 0.
                bool more = src_.templates_.library_().check(
                    plan_, plan_.checked + std::max<size_t>(1, src_.objectsPerSlice));
                // Avoids a division by zero for a scene without objects.
                size_t n = std::max<size_t>(1, plan_.nodes.size());
                // Checking fills the range from 0.4 to 0.95: 50 of 200 objects gives 0.4 + 0.55 *
                // 0.25 = 0.5375. The value 1.0 is kept for Ready.
                progress_ =
                    0.4f + 0.55f * static_cast<float>(plan_.checked) / static_cast<float>(n);
                if (more) break;
                // Looked at only after the last slice, so the problems of the whole scene are
                // reported together.
                if (!plan_.report.empty()) return fail(plan_.report.lines);
                stage_ = Stage::Ready;
                progress_ = 1.0f;
                break;
            }
            case Stage::Ready:
                break;
        }
        return progress_;
    }

    bool failed() const override { return failed_; }
    std::string error() const override { return error_; }

    bool activate(World& world) override {
        if (failed_ || stage_ != Stage::Ready) {
            // Calling too early does not set failed_, so the job can still be advanced and
            // activated later.
            if (!failed_) error_ = "the scene is not loaded yet";
            return false;
        }
        std::string err;
        auto objs = src_.templates_.library_().build(world, plan_, nullptr, &err);
        // An empty result is an error only if the plan had objects; an empty scene activates
        // successfully.
        if (objs.empty() && !plan_.nodes.empty()) {
            error_ = err;
            return false;
        }
        return true;
    }

  private:
    enum class Stage { Read, Parse, Expand, Check, Ready };

    // Ends the job for good and returns the progress unchanged. The lines go to the log if there
    // is one, and error_ becomes a summary such as "menu.json is refused: 3 problem(s) (listed
    // above)". Without a log, a single line is used as it is, and several are cut to their count
    // and the first. The list must not be empty, as front() is read.
    float fail(const std::vector<std::string>& lines) {
        failed_ = true;
        logLines(src_.log_, lines);
        std::string file = name_ + ".json";
        if (lines.size() == 1 && !src_.log_)
            error_ = lines[0];
        else
            error_ = file + " is refused: " + std::to_string(lines.size()) + " problem(s)" +
                     (src_.log_ ? " (listed above)" : ": " + lines.front());
        return progress_;
    }

    FileSceneSource& src_;
    std::string name_;
    Stage stage_ = Stage::Read;
    std::optional<std::string> text_;
    std::shared_ptr<const scenefile::Doc> doc_;
    Plan plan_;
    float progress_ = 0;
    bool failed_ = false;
    std::string error_;
};

// --- The source --------------------------------------------------------------------------

FileSceneSource::FileSceneSource(std::shared_ptr<const SceneFolder> folder,
                                 const ComponentRegistry& registry, const AssetCatalog* assets)
    : folder_(std::move(folder)),
      registry_(registry),
      assets_(assets),
      templates_(folder_, registry, assets) {
    // The initializers pass the member folder_ to templates_, since the parameter has been moved
    // from by then; folder_ must therefore stay declared before templates_. A missing list file
    // leaves a usable source with no scenes and one list problem.
    auto text = folder_->read(scenefile::kListFile);
    if (!text) {
        listProblems_.push_back(std::string(scenefile::kListFile) + ": no such file in " +
                                folder_->describe());
        return;
    }
    std::set<std::string> seen;
    size_t lineNo = 0, start = 0;
    // For "a\nb" (size 3) start goes 0, 2, 4 and the loop ends. A last line without a newline is
    // read because end falls back to the text's size.
    while (start <= text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNo;
        std::string line = trim(std::string_view(*text).substr(start, end - start));
        // Trimmed again because blanks may stand before the hash: "menu  # first" becomes "menu".
        if (auto hash = line.find('#'); hash != std::string::npos)
            line = trim(line.substr(0, hash));
        start = end + 1;
        if (line.empty()) continue;
        std::string where =
            std::string(scenefile::kListFile) + ": line " + std::to_string(lineNo) + ": ";
        if (!plainName(line)) {
            listProblems_.push_back(where + "'" + line + "' is not a plain scene name");
        } else if (!seen.insert(line).second) {
            listProblems_.push_back(where + "'" + line + "' is listed twice");
        } else {
            // A scene whose file is missing is reported but stays in the list.
            if (!folder_->read(line + ".json"))
                listProblems_.push_back(where + line + ": no file " + line + ".json");
            list_.push_back(line);
        }
    }
}

FileSceneSource::FileSceneSource(const std::filesystem::path& dir,
                                 const ComponentRegistry& registry, const AssetCatalog* assets)
    : FileSceneSource(std::make_shared<DiskFolder>(dir), registry, assets) {}

FileSceneSource::~FileSceneSource() = default;

// Until this runs, load jobs have no world log to write to and put their problems in error()
// instead.
void FileSceneSource::install(World& world) {
    world.setSceneSource(this);
    world.setService<Templates>(&templates_);
    log_ = &world.log();
}

std::vector<std::string> FileSceneSource::buildList() const {
    return list_;
}

std::vector<std::string> FileSceneSource::listProblems() const {
    return listProblems_;
}

// The name is not checked here; an unlisted one fails on the job's first advance().
std::unique_ptr<SceneLoadJob> FileSceneSource::begin(const std::string& name) {
    return std::make_unique<FileLoadJob>(*this, name);
}

// Does the job's stages in one go, without building anything. The scene need not be in the list,
// which is why the name is tested here.
std::vector<std::string> FileSceneSource::check(std::string_view scene) {
    std::string name(scene);
    if (!plainName(name)) return {name + ": not a plain scene name"};
    auto doc =
        scenefile::parseDoc(name, name + ".json", false, folder_->read(name + ".json"), registry_);
    if (!doc->parsed()) return doc->report.lines;
    Plan plan;
    templates_.library_().expand(plan, doc);
    templates_.library_().check(plan, plan.nodes.size());
    return plan.report.lines;
}

// Runs the components' own value checks on real instances, built in a throwaway world. It returns
// nothing for a scene that does not parse or has problems in its plan; check() reports those.
std::vector<std::string> FileSceneSource::checkValues(std::string_view scene) {
    std::string name(scene);
    if (!plainName(name)) return {};
    auto doc =
        scenefile::parseDoc(name, name + ".json", false, folder_->read(name + ".json"), registry_);
    if (!doc->parsed()) return {};
    Plan plan;
    auto& lib = templates_.library_();
    lib.expand(plan, doc);
    lib.check(plan, plan.nodes.size());
    if (!plan.report.empty()) return {};
    bool any = false;
    // Building is skipped when no component class in the plan has a check to run.
    for (auto& n : plan.nodes)
        for (auto& c : n.comps) any = any || static_cast<bool>(c.info->check);
    if (!any) return {};

    // Declared before the world so that it is destroyed after it.
    Log quiet;
    World scratch(quiet);
    scratch.setService<Templates>(&templates_);
    // An open batch keeps every awake from running: the values are read as the file sets them.
    scratch.beginBatch();
    std::string err;
    auto objs = lib.build(scratch, plan, nullptr, &err);
    scenefile::Report report;
    ValueCheck vc{list_, {}};
    for (auto* o : objs) {
        if (!o) continue;
        for (auto& c : o->components()) {
            const ClassInfo& info = c->classInfo();
            if (!info.check) continue;
            // Emptied before each component, so a problem is reported under the object and class
            // it belongs to.
            vc.problems.clear();
            info.check(*c, vc);
            for (auto& [field, what] : vc.problems)
                report.add({name + ".json", o->path(), info.name + "." + field, what});
        }
    }
    return report.lines;
}

// On a refused file it returns false before touching the world. Past that point the batch stays
// open whether or not the build succeeds, and the world keeps a pointer to this source's
// templates.
bool FileSceneSource::buildAsleep(const std::string& name, World& into) {
    if (!plainName(name)) return false;
    auto doc =
        scenefile::parseDoc(name, name + ".json", false, folder_->read(name + ".json"), registry_);
    if (!doc->parsed()) return false;
    Plan plan;
    auto& lib = templates_.library_();
    lib.expand(plan, doc);
    lib.check(plan, plan.nodes.size());
    if (!plan.report.empty()) return false;
    into.setService<Templates>(&templates_);
    into.beginBatch();  // left open: nothing wakes
    std::string err;
    lib.build(into, plan, nullptr, &err);
    return err.empty();
}

}  // namespace platform
