#include "platform/prefs/Prefs.h"

#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Marks the file as ours, so a foreign SQLite file is told apart from an empty one.
constexpr int kApplicationId = 0x4B565046;  // "KVPF"
constexpr int kSchemaVersion = 1;
// Long enough to ride out another process's commit, short enough not to stall a frame.
constexpr int kBusyTimeoutMs = 100;
// The last save, at exit, has no next frame to retry in: it waits this long for another
// instance's write to finish rather than lose what this run changed.
constexpr int kLastSaveBusyTimeoutMs = 5000;
// Opening happens once, before the first frame: it waits as long for instances starting on the
// same folder at once (one of them creating the file, the others reading it).
constexpr int kOpenBusyTimeoutMs = 5000;

// SQLite may fail to open without giving a handle, and then only the code can be described. With a
// handle, the text belongs to its latest call, so ask before making another.
std::string sqliteError(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Rows the SQL yields are discarded. Callers that need the reason must read it from the connection
// before running anything else.
bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A file that is there but is no usable profile (as opposed to one we merely cannot reach).
bool isDamage(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Finalizes a statement on every way out of a scope. sqlite3_close refuses to close while
// statements are open, so these must be gone before closeDb runs. Finalizing null, as after a
// failed prepare, does nothing.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

// to_chars writes the shortest text that reads back as the same float, so 0.1f becomes "0.1". No
// float needs the full 32 bytes, so the result code is not checked.
std::string floatText(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

std::string pathText(const std::filesystem::path& p) {
    return p.string();
}

}  // namespace

const char* typeName(Prefs::Type type) {
    switch (type) {
        case Prefs::Type::Int:
            return "int";
        case Prefs::Type::Float:
            return "float";
        case Prefs::Type::String:
            return "string";
    }
    return "?";
}

// Opening is a small state machine over one file; kept out of the class so the header
// stays free of it.
struct PrefsOpener {
    // The verdict decides the file's fate in run: Damaged gets it moved aside and replaced,
    // Unreachable leaves it where it is and the run goes on in memory.
    enum class Verdict { Ok, Damaged, Unreachable };
    struct Probe {
        Verdict verdict = Verdict::Ok;
        std::string reason;
    };

    Prefs& p;

    // Checks the open database and loads it into the table, creating the schema if the
    // file is empty.
    Probe load(bool readOnly) {
        sqlite3* db = p.db_;
        sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
        int appId = 0, objects = 0;
        {
            Stmt st;
            int rc = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st.s, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(st.s);
            if (rc != SQLITE_ROW) return fail(rc, "cannot be read");
            appId = sqlite3_column_int(st.s, 0);
        }
        {
            Stmt st;
            int rc =
                sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st.s, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(st.s);
            if (rc != SQLITE_ROW) return fail(rc, "cannot be read");
            objects = sqlite3_column_int(st.s, 0);
        }
        if (objects == 0 && (appId == 0 || appId == kApplicationId)) {
            if (readOnly) return {};  // an empty file: an empty profile
            if (Probe c = create(); c.verdict != Verdict::Ok) return c;
            appId = kApplicationId;  // and read it back: another instance may have won
        }
        if (appId != kApplicationId) return {Verdict::Damaged, "is not a profile"};
        {
            Stmt st;
            int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st.s, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(st.s);
            if (rc != SQLITE_ROW) return fail(rc, "fails its integrity check");
            auto* first = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
            if (!first || std::string_view(first) != "ok")
                return {Verdict::Damaged, std::string("fails its integrity check (") +
                                              (first ? first : "no answer") + ")"};
        }
        if (!readOnly &&
            (!exec(db, "PRAGMA journal_mode=WAL") || !exec(db, "PRAGMA synchronous=FULL")))
            return fail(sqlite3_errcode(db), "cannot be opened for writing");
        Stmt st;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st.s, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "is not a profile", /*damagedByDefault=*/true);
        while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
            std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st.s, 0)));
            switch (sqlite3_column_int(st.s, 1)) {
                case 0: {
                    auto v = sqlite3_column_int64(st.s, 2);
                    if (v < std::numeric_limits<std::int32_t>::min() ||
                        v > std::numeric_limits<std::int32_t>::max())
                        continue;
                    p.table_[key] = static_cast<std::int32_t>(v);
                    break;
                }
                case 1:
                    // SQLite keeps a NaN as NULL; that is the only way a float row is NULL.
                    p.table_[key] = sqlite3_column_type(st.s, 2) == SQLITE_NULL
                                        ? std::numeric_limits<float>::quiet_NaN()
                                        : static_cast<float>(sqlite3_column_double(st.s, 2));
                    break;
                case 2: {
                    auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 2));
                    p.table_[key] =
                        std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(st.s, 2)));
                    break;
                }
                default:
                    break;  // a type this build does not know: leave it in the file, unread
            }
        }
        if (rc != SQLITE_DONE) return fail(rc, "cannot be read");
        return {};
    }

    Probe create() {
        sqlite3* db = p.db_;
        // The journal mode cannot change inside a transaction; the rest is one transaction
        // so a crash here leaves an empty file, which the next open creates afresh. Several
        // instances may start on one new folder at once: whoever takes the write lock first
        // creates the table, the others find it there.
        bool ok = exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=FULL") &&
                  exec(db, "BEGIN IMMEDIATE") &&
                  exec(db,
                       "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                       "type INTEGER NOT NULL, "
                       "value) WITHOUT ROWID") &&
                  exec(db, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str()) &&
                  exec(db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str()) &&
                  exec(db, "COMMIT");
        if (!ok) {
            int rc = sqlite3_extended_errcode(db);
            std::string why = sqliteError(db, rc);
            exec(db, "ROLLBACK");
            return {isDamage(rc) ? Verdict::Damaged : Verdict::Unreachable,
                    "cannot be created (" + why + ")"};
        }
        return {};
    }

    Probe fail(int rc, const std::string& what, bool damagedByDefault = false) {
        bool damaged = damagedByDefault || isDamage(rc);
        return {damaged ? Verdict::Damaged : Verdict::Unreachable,
                what + " (" + sqliteError(p.db_, rc) + ")"};
    }

    // Bytes that are not an SQLite file never reach SQLite: it would delete the -wal and
    // -shm files beside them on close, and those belong with the file we move aside.
    Probe checkHeader() const {
        std::error_code ec;
        auto status = std::filesystem::status(p.file_, ec);
        if (!std::filesystem::exists(status)) return {};
        if (!std::filesystem::is_regular_file(status))
            return {Verdict::Unreachable, "is not a file"};
        if (std::filesystem::file_size(p.file_, ec) == 0) return {};
        char head[16] = {};
        std::FILE* f = std::fopen(p.file_.c_str(), "rb");
        if (!f)
            return {Verdict::Unreachable,
                    "cannot be read (" + std::generic_category().message(errno) + ")"};
        size_t n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        if (n != sizeof head || std::memcmp(head, "SQLite format 3", sizeof head) != 0)
            return {Verdict::Damaged, "is not a profile (not an SQLite file)"};
        return {};
    }

    Probe openAndLoad() {
        if (Probe h = checkHeader(); h.verdict != Verdict::Ok) return h;
        int rc = sqlite3_open_v2(p.file_.c_str(), &p.db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            Probe r = fail(rc, "cannot be opened");
            p.closeDb();
            return r;
        }
        // A write-protected file opens read-only without a word; say so and read it as such.
        if (sqlite3_db_readonly(p.db_, "main") == 1) {
            p.closeDb();
            return openReadOnly({Verdict::Unreachable, "cannot be written"});
        }
        Probe r = load(false);
        if (r.verdict == Verdict::Ok && !p.prepareStatements())
            r = fail(sqlite3_errcode(p.db_), "cannot be prepared for writing");
        // From the first frame on a commit waits briefly and retries next frame instead.
        if (r.verdict == Verdict::Ok) sqlite3_busy_timeout(p.db_, kBusyTimeoutMs);
        if (r.verdict != Verdict::Ok) {
            p.table_.clear();
            p.closeDb();
        }
        if (r.verdict == Verdict::Unreachable) return openReadOnly(r);
        return r;
    }

    // A profile we may read but not write (read-only file or folder, full disk): the
    // player's progress stays in play for the run, unsaved. `why` is what happens if even
    // reading fails.
    Probe openReadOnly(Probe why) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p.file_, ec) ||
            std::filesystem::file_size(p.file_, ec) == 0)
            return why;
        // Read-only first; a WAL file in a read-only folder can only be read as immutable
        // (its shared-memory file cannot be made), which is right for a file nobody writes.
        const std::string uri = "file:" + uriPath(p.file_) + "?immutable=1";
        for (const std::string& name : {pathText(p.file_), uri}) {
            int flags = SQLITE_OPEN_READONLY | (name == uri ? SQLITE_OPEN_URI : 0);
            if (sqlite3_open_v2(name.c_str(), &p.db_, flags, nullptr) == SQLITE_OK &&
                load(true).verdict == Verdict::Ok) {
                p.closeDb();
                p.readOnly_ = true;
                return {};
            }
            p.table_.clear();
            p.closeDb();
        }
        return why;
    }

    // A path as an SQLite URI path: every byte but unreserved ones and '/' percent-encoded.
    static std::string uriPath(const std::filesystem::path& file) {
        std::string abs = std::filesystem::absolute(file).string(), out;
        for (unsigned char c : abs) {
            if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
                out += static_cast<char>(c);
            } else {
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", c);
                out += buf;
            }
        }
        return out;
    }

    // "<file>.corrupt-N", N the first number free for the file and its -wal/-shm siblings,
    // so an earlier casualty is never overwritten.
    std::filesystem::path asideName() const {
        for (int n = 1;; ++n) {
            std::filesystem::path cand = p.file_;
            cand += ".corrupt-" + std::to_string(n);
            std::error_code ec;
            bool taken = false;
            for (const char* suffix : {"", "-wal", "-shm"}) {
                auto s = cand;
                s += suffix;
                // Links are not followed, so a dangling one also blocks the name. If only
                // ".corrupt-1-wal" exists, number 1 is taken and 2 is tried.
                if (std::filesystem::exists(std::filesystem::symlink_status(s, ec))) taken = true;
            }
            if (!taken) return cand;
        }
    }

    // The main file goes first: when it cannot be renamed, nothing has moved and the caller gives
    // up with the profile still in place.
    bool moveAside(const std::filesystem::path& aside, std::string& why) {
        std::error_code ec;
        std::filesystem::rename(p.file_, aside, ec);
        if (ec) {
            why = ec.message();
            return false;
        }
        // SQLite finds these files by the database's name. They take the new name to stay with
        // their data, and left behind they would sit beside the fresh database.
        for (const char* suffix : {"-wal", "-shm"}) {
            auto from = p.file_, to = aside;
            from += suffix;
            to += suffix;
            if (std::filesystem::exists(std::filesystem::symlink_status(from, ec)))
                std::filesystem::rename(from, to, ec);
        }
        return true;
    }

    void run() {
        std::error_code ec;
        if (p.file_.has_parent_path())
            std::filesystem::create_directories(p.file_.parent_path(), ec);
        Probe r = openAndLoad();
        if (r.verdict == Verdict::Damaged) {
            auto aside = asideName();
            std::string why;
            if (!moveAside(aside, why)) {
                p.log_->error("profile store: " + pathText(p.file_) + " " + r.reason +
                              " and could not be moved to " + pathText(aside) + " (" + why +
                              "); progress this run will not be saved");
                return;
            }
            p.log_->error("profile store: " + pathText(p.file_) + " " + r.reason +
                          "; moved it to " + pathText(aside) + " and started a fresh profile");
            r = openAndLoad();
        }
        if (r.verdict != Verdict::Ok)
            p.log_->error("profile store: " + pathText(p.file_) + " " + r.reason +
                          "; progress this run will not be saved");
        else if (p.readOnly_)
            p.log_->error("profile store: " + pathText(p.file_) +
                          " cannot be written; progress this run will not be saved");
    }
};

std::unique_ptr<Prefs> Prefs::open(const std::filesystem::path& file, Log& log) {
    std::unique_ptr<Prefs> p(new Prefs());
    p->file_ = file;
    p->log_ = &log;
    p->wantsFile_ = true;
    PrefsOpener{*p}.run();
    if (!p->db_ && !p->readOnly_) p->file_.clear();
    return p;
}

std::unique_ptr<Prefs> Prefs::inMemory() {
    return std::unique_ptr<Prefs>(new Prefs());
}

Prefs::~Prefs() {
    if (db_ && dirty()) sqlite3_busy_timeout(db_, kLastSaveBusyTimeoutMs);
    save();
    closeDb();
}

bool Prefs::prepareStatements() {
    return sqlite3_prepare_v3(db_,
                              "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                              -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1,
                              SQLITE_PREPARE_PERSISTENT, &erase_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &eraseAll_,
                              nullptr) == SQLITE_OK;
}

// Statements go before the connection, which would not close while they exist. Nulling the
// pointers makes a repeated call do nothing.
void Prefs::closeDb() {
    for (auto** s : {&upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// --- Reads -------------------------------------------------------------------------------

int Prefs::getInt(std::string_view key, int def) const {
    auto it = table_.find(key);
    if (it == table_.end()) return def;
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    auto it = table_.find(key);
    if (it == table_.end()) return def;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    auto it = table_.find(key);
    if (it != table_.end())
        if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

bool Prefs::hasKey(std::string_view key) const {
    return table_.find(key) != table_.end();
}

std::optional<Prefs::Type> Prefs::typeOf(std::string_view key) const {
    auto it = table_.find(key);
    if (it == table_.end()) return std::nullopt;
    // Relies on Type listing its values in the same order as the variant's alternatives.
    return static_cast<Type>(it->second.index());
}

// --- Writes ------------------------------------------------------------------------------

void Prefs::put(std::string_view key, Stored value) {
    auto it = table_.find(key);
    if (it != table_.end()) {
        // Rewriting the same value (many callers do, every frame) is not a change.
        bool same = it->second.index() == value.index();
        if (same) {
            if (auto* f = std::get_if<float>(&value))
                same = std::bit_cast<std::uint32_t>(*f) ==
                       std::bit_cast<std::uint32_t>(std::get<float>(it->second));
            else
                same = it->second == value;
        }
        if (same) return;
        it->second = std::move(value);
    } else {
        it = table_.emplace(std::string(key), std::move(value)).first;
    }
    dirtyKeys_.insert(it->first);
}

void Prefs::setInt(std::string_view key, int value) {
    put(key, static_cast<std::int32_t>(value));
}
void Prefs::setFloat(std::string_view key, float value) {
    put(key, value);
}
void Prefs::setString(std::string_view key, std::string_view value) {
    put(key, std::string(value));
}

void Prefs::deleteKey(std::string_view key) {
    auto it = table_.find(key);
    if (it == table_.end()) return;
    // Done before the erase, which destroys the string it->first refers to. A dirty key that is
    // absent from table_ is how commit knows to delete the row.
    dirtyKeys_.insert(it->first);
    table_.erase(it);
}

// Earlier marks are pointless once everything goes, so they are dropped. Keys set afterwards
// become dirty again and are written after the wipe. This also removes rows that load had skipped.
void Prefs::deleteAll() {
    table_.clear();
    dirtyKeys_.clear();
    clearAll_ = true;
}

// --- Commits -----------------------------------------------------------------------------

void Prefs::save() {
    commitIfDirty();
}

void Prefs::commitIfDirty() {
    if (!dirty()) return;
    if (!db_) {  // nothing behind the table to commit to
        dirtyKeys_.clear();
        clearAll_ = false;
        lost_ = wantsFile_;
        return;
    }
    if (commit()) {
        dirtyKeys_.clear();
        clearAll_ = false;
        if (commitFailing_ && log_) log_->info("profile store: saving works again");
        commitFailing_ = false;
    }
}

bool Prefs::commit() {
    auto step = [](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    };
    bool ok = exec(db_, "BEGIN IMMEDIATE");
    if (ok && clearAll_) ok = step(eraseAll_);
    for (auto k = dirtyKeys_.begin(); ok && k != dirtyKeys_.end(); ++k) {
        auto it = table_.find(*k);
        if (it == table_.end()) {
            sqlite3_bind_text(erase_, 1, k->data(), static_cast<int>(k->size()), SQLITE_STATIC);
            ok = step(erase_);
            continue;
        }
        sqlite3_bind_text(upsert_, 1, k->data(), static_cast<int>(k->size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(it->second.index()));
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::int32_t>)
                    sqlite3_bind_int(upsert_, 3, v);
                else if constexpr (std::is_same_v<V, float>)
                    sqlite3_bind_double(upsert_, 3, v);
                else
                    sqlite3_bind_text(upsert_, 3, v.data(), static_cast<int>(v.size()),
                                      SQLITE_STATIC);
            },
            it->second);
        ok = step(upsert_);
    }
    if (ok) ok = exec(db_, "COMMIT");
    if (ok) return true;
    std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    if (!commitFailing_ && log_)
        log_->error("profile store: could not save to " + pathText(file_) + " (" + why +
                    "); will retry");
    commitFailing_ = true;
    return false;
}

std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> out;
    out.reserve(table_.size());
    for (auto& [key, v] : table_) {
        Entry e{key, static_cast<Type>(v.index()), {}};
        if (auto* i = std::get_if<std::int32_t>(&v))
            e.value = std::to_string(*i);
        else if (auto* f = std::get_if<float>(&v))
            e.value = floatText(*f);
        else
            e.value = std::get<std::string>(v);
        out.push_back(std::move(e));
    }
    return out;
}

// --- Command line ------------------------------------------------------------------------

std::optional<std::string> applySetOption(Prefs& prefs, std::string_view entry) {
    // Built by appending: GCC 12 warns (-Wrestrict, a false positive) on a literal joined to
    // a temporary string in a Release build.
    auto bad = [&](std::string_view why) {
        std::string line = "--set \"";
        line.append(entry).append("\": ").append(why);
        line += " (expected KEY=TYPE:VALUE, TYPE int, float or string)";
        return line;
    };
    auto quoted = [](std::string_view what, std::string_view after) {
        std::string s = "'";
        s.append(what).append("'").append(after);
        return s;
    };
    auto eq = entry.find('=');
    if (eq == std::string_view::npos) return bad("missing '='");
    std::string_view key = entry.substr(0, eq), rest = entry.substr(eq + 1);
    if (key.empty()) return bad("empty key");
    auto colon = rest.find(':');
    if (colon == std::string_view::npos) return bad("missing ':' after the '='");
    std::string_view type = rest.substr(0, colon), value = rest.substr(colon + 1);
    auto number = value;
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    const char* end = number.data() + number.size();
    if (type == "int") {
        std::int32_t v = 0;
        auto r = std::from_chars(number.data(), end, v);
        if (number.empty() || r.ec != std::errc() || r.ptr != end)
            return bad(quoted(value, " is not a 32-bit integer"));
        prefs.setInt(key, v);
    } else if (type == "float") {
        float v = 0;
        auto r = std::from_chars(number.data(), end, v);
        if (number.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
            return bad(quoted(value, " is not a finite 32-bit number"));
        prefs.setFloat(key, v);
    } else if (type == "string") {
        prefs.setString(key, value);
    } else {
        return bad("unknown type " + quoted(type, ""));
    }
    return std::nullopt;
}

// One line per entry: key, type and value separated by tabs. Keys and values are written by
// length, so embedded zeros do not cut them short, and tabs or line breaks inside them come out as
// they are.
void printEntries(const Prefs& prefs, std::FILE* out) {
    for (auto& e : prefs.entries()) {
        std::fwrite(e.key.data(), 1, e.key.size(), out);
        std::fprintf(out, "\t%s\t", typeName(e.type));
        std::fwrite(e.value.data(), 1, e.value.size(), out);
        std::fputc('\n', out);
    }
}

}  // namespace platform
