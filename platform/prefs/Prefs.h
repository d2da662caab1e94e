#pragma once
// The persistent profile store: typed int/float/string entries under string keys, in one
// SQLite file. Reads come from an in-memory table; a write is visible to the next read at
// once and reaches the file in one transaction when commitIfDirty() runs at the end of the
// frame (or at once on save()). So a crash loses at most the last frame's writes, and the
// WAL journal means the file can always be opened afterwards.
//
// Main thread only. Keys are outside input (the command line, scene data): every statement
// binds them as parameters.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/World.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Log;

class Prefs {
  public:
    enum class Type { Int, Float, String };
    struct Entry {
        std::string key;
        Type type;
        std::string value;  // ints in decimal, floats shortest round-trip, strings raw
    };

    // Opens (or creates) the profile at `file`, creating its folder. A file that is not a
    // profile or fails its integrity check is moved aside to "<file>.corrupt-N" (never
    // deleted) with one error line, and a fresh profile starts. A file that can be read but
    // not written is read (one error line: "cannot be written; progress this run will not be
    // saved"). If the file cannot be opened at all, one error line says so and the store
    // runs in memory for this run.
    // Never returns null.
    static std::unique_ptr<Prefs> open(const std::filesystem::path& file, Log& log);
    // A store with no file behind it (tests, tools).
    static std::unique_ptr<Prefs> inMemory();

    ~Prefs();  // commits pending writes
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Reads give the default when the key is absent or holds another type.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    bool hasKey(std::string_view key) const;
    std::optional<Type> typeOf(std::string_view key) const;

    // Create or replace the entry (its type becomes the written one).
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Commit pending writes now.
    void save();
    // The end-of-frame commit: one transaction if anything changed since the last one.
    // A failed commit (disk full, file locked) logs one error line and is retried next time.
    void commitIfDirty();
    bool dirty() const { return clearAll_ || !dirtyKeys_.empty(); }

    std::vector<Entry> entries() const;  // sorted by key
    size_t size() const { return table_.size(); }
    // The file behind the store; empty for an in-memory one.
    const std::filesystem::path& file() const { return file_; }
    // The file could be read but not written: its entries are in play, unsaved.
    bool readOnly() const { return readOnly_; }
    // Some write of this run has not reached the file (and, as things stand, will not):
    // the profile could not be opened for writing, or the last commit failed.
    bool unsaved() const { return lost_ || commitFailing_; }

  private:
    using Stored = std::variant<std::int32_t, float, std::string>;  // index == Type

    Prefs() = default;
    void put(std::string_view key, Stored value);
    bool commit();
    bool prepareStatements();
    void closeDb();

    std::map<std::string, Stored, std::less<>> table_;
    std::set<std::string, std::less<>> dirtyKeys_;  // written or deleted since the last commit
    bool clearAll_ = false;                         // deleteAll since the last commit
    bool commitFailing_ = false;                    // the last commit failed (already logged)
    bool wantsFile_ = false;                        // opened on a file, not in memory
    bool readOnly_ = false;                         // read from the file, never written back
    bool lost_ = false;                             // writes dropped for want of a file

    std::filesystem::path file_;
    Log* log_ = nullptr;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;

    friend struct PrefsOpener;
};

const char* typeName(Prefs::Type type);  // "int", "float", "string"

// Commits the profile at the end of every frame and after a scene change, and saves it when
// the system goes away (quit). Register with World::addSystem; the store must outlive it.
class PrefsSystem : public System {
  public:
    explicit PrefsSystem(Prefs& prefs) : prefs_(prefs) {}
    ~PrefsSystem() override { prefs_.save(); }
    void frameEnd(World&) override { prefs_.commitIfDirty(); }
    void sceneChanged(World&) override { prefs_.commitIfDirty(); }

  private:
    Prefs& prefs_;
};

// Command-line helpers. applySetOption takes "KEY=TYPE:VALUE" (TYPE int|float|string) and
// writes the entry; on bad input it writes nothing and returns a one-line error.
std::optional<std::string> applySetOption(Prefs& prefs, std::string_view entry);
// Prints every entry as "key<TAB>type<TAB>value", sorted by key.
void printEntries(const Prefs& prefs, std::FILE* out);

}  // namespace platform
