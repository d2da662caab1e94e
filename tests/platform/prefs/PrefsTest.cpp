/*
 * Exercises the key-value store from typed reads up to the command-line option that sets an entry.
 * Tests of types, order, printing and option parsing run on a store in memory and leave the disk
 * alone. Tests of persistence use a scratch folder: they write, then commit through a save, a
 * frame or closing the store, and judge the result by reopening the profile or by reading its rows
 * over a separate SQLite connection.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "PrefsTestSupport.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

using namespace platform;
using prefs_test::committedRows;
namespace fs = std::filesystem;

namespace {

// --- Types and defaults ------------------------------------------------------------------

// One entry written (or none), then read back through every typed read with and without
// a caller's default: only a read of the written type sees the value.
struct TypeCase {
    const char* name;
    // Empty means that the key is never written. It is compared directly with typeOf(), which is
    // empty for an absent key as well.
    std::optional<Prefs::Type> written;
    // Each type has a column for the plain read and one for a read with the default in its name.
    // The plain read alone is not enough, as its 0 could be a stored value or a miss.
    int asInt, asIntDef7;
    float asFloat, asFloatDef15;
    const char* asString;
    const char* asStringDefD;
};

// The values 42, 2.5 and "12" differ from every default the reads can fall back on (0, 7, 1.5, ""
// and "d"), so a miss cannot pass for a hit.
void writeCase(Prefs& p, const TypeCase& c) {
    if (!c.written) return;
    switch (*c.written) {
        case Prefs::Type::Int:
            p.setInt("k", 42);
            break;
        case Prefs::Type::Float:
            p.setFloat("k", 2.5f);
            break;
        case Prefs::Type::String:
            p.setString("k", "12");
            break;
    }
}

class PrefsTypes : public ::testing::TestWithParam<TypeCase> {};

// Numbers are not converted either: after setInt("k", 42), getFloat("k", 1.5f) has to give 1.5 and
// not 42.
TEST_P(PrefsTypes, ReadsGiveValueOnlyForTheWrittenType) {
    const auto& c = GetParam();
    auto p = Prefs::inMemory();
    writeCase(*p, c);
    EXPECT_EQ(p->hasKey("k"), c.written.has_value());
    EXPECT_EQ(p->typeOf("k"), c.written);
    EXPECT_EQ(p->getInt("k"), c.asInt);
    EXPECT_EQ(p->getInt("k", 7), c.asIntDef7);
    EXPECT_EQ(p->getFloat("k"), c.asFloat);
    EXPECT_EQ(p->getFloat("k", 1.5f), c.asFloatDef15);
    EXPECT_EQ(p->getString("k"), c.asString);
    EXPECT_EQ(p->getString("k", "d"), c.asStringDefD);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrefsTypes,
    ::testing::Values(
        //        name      written                int  def7  fl    def1.5 str   defD
        TypeCase{"absent", std::nullopt, 0, 7, 0.f, 1.5f, "", "d"},
        TypeCase{"int", Prefs::Type::Int, 42, 42, 0.f, 1.5f, "", "d"},
        TypeCase{"float", Prefs::Type::Float, 0, 7, 2.5f, 2.5f, "", "d"},
        // A string of digits is a string: integer reads do not parse it.
        TypeCase{"string", Prefs::Type::String, 0, 7, 0.f, 1.5f, "12", "12"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Prefs, KeysAreCaseSensitiveAndARewriteChangesTheType) {
    auto p = Prefs::inMemory();
    p->setString("SoundOn", "True");
    p->setInt("soundOn", 1);
    EXPECT_EQ(p->getString("SoundOn"), "True");
    EXPECT_EQ(p->getInt("soundOn"), 1);
    // If keys were folded to one case, this would find the 1 stored under "soundOn" instead of
    // falling back to -1.
    EXPECT_EQ(p->getInt("SoundOn", -1), -1);

    p->setInt("cash", 30);
    p->setFloat("cash", 1000.f);  // the one key two writers share with different types
    EXPECT_EQ(p->typeOf("cash"), Prefs::Type::Float);
    // The float replaced the integer under this key. Were both kept, one for each type, this would
    // still read 30.
    EXPECT_EQ(p->getInt("cash", -1), -1);
    EXPECT_EQ(p->getFloat("cash"), 1000.f);

    p->deleteKey("cash");
    EXPECT_FALSE(p->hasKey("cash"));
    p->deleteAll();
    EXPECT_EQ(p->size(), 0u);
    EXPECT_EQ(p->getString("SoundOn"), "");
}

TEST(Prefs, EntriesAreSortedWithValuesAsText) {
    auto p = Prefs::inMemory();
    p->setString("b", "two words");
    p->setInt("a", -3);
    p->setFloat("c", 0.1f);
    p->setFloat("d", 1e-7f);
    p->setInt("e", std::numeric_limits<int>::min());
    // The keys went in as b, a, c, d, e, so the order checked below cannot come from insertion.
    // The text of 0.1f has to be "0.1", without the extra digits that widening it to double would
    // show.
    auto es = p->entries();
    ASSERT_EQ(es.size(), 5u);
    std::vector<std::string> lines;
    for (auto& e : es) lines.push_back(e.key + "|" + typeName(e.type) + "|" + e.value);
    EXPECT_EQ(lines, (std::vector<std::string>{"a|int|-3", "b|string|two words", "c|float|0.1",
                                               "d|float|1e-07", "e|int|-2147483648"}));
}

// --- Persistence -------------------------------------------------------------------------

using PrefsFile = prefs_test::ScratchDir;

TEST_F(PrefsFile, EveryKindOfEntrySurvivesAReopen) {
    // Pasted into an SQL statement, this key would end the quoted text early, so it comes back
    // whole only if it is bound or escaped.
    const std::string hostileKey = "O'Brien\"; DROP TABLE prefs;--";
    // The explicit length is needed because construction from the pointer alone would stop at the
    // zero byte. It counts a, the zero, b, newline, tab and c.
    const std::string binary("a\0b\n\tc", 6);
    {
        auto p = open();
        p->setInt("max", std::numeric_limits<int>::max());
        p->setInt("min", std::numeric_limits<int>::min());
        p->setFloat("tenth", 0.1f);
        p->setFloat("neg0", -0.0f);
        // SQLite turns a NaN bound as a double into NULL, so this entry needs more than a plain
        // REAL column to come back as a float.
        p->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        p->setFloat("inf", std::numeric_limits<float>::infinity());
        p->setString(hostileKey, "ünïcode ✓");
        p->setString("binary", binary);
        p->setString("empty", "");
        p->setInt("gone", 1);
        p->save();
        // The entry was committed by the save above, so the delete has to remove a row from the
        // file and not just cancel a pending write.
        p->deleteKey("gone");
        p->setInt("max", std::numeric_limits<int>::max());  // unchanged rewrite
    }                                                       // closing commits the delete
    auto p = open();
    EXPECT_TRUE(capture->errors().empty());
    EXPECT_EQ(p->getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(p->getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(p->getFloat("tenth"), 0.1f);
    // -0.0f compares equal to 0.0f, so only the sign bit shows that it survived. The positive
    // default makes a missing entry fail here.
    EXPECT_TRUE(std::signbit(p->getFloat("neg0", 1.f)));
    EXPECT_TRUE(std::isnan(p->getFloat("nan")));
    EXPECT_EQ(p->getFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(p->getString(hostileKey), "ünïcode ✓");
    EXPECT_EQ(p->getString("binary"), binary);
    // getString() would give "" for an absent key too, so presence and type are checked instead.
    EXPECT_TRUE(p->hasKey("empty"));
    EXPECT_EQ(p->typeOf("empty"), Prefs::Type::String);
    EXPECT_FALSE(p->hasKey("gone"));
    // Ten different keys were written and "gone" was deleted.
    EXPECT_EQ(p->size(), 9u);
}

TEST_F(PrefsFile, DeleteAllThenWritesInTheSameFrameCommitTogether) {
    {
        auto p = open();
        p->setInt("old1", 1);
        p->setInt("old2", 2);
        p->save();
        // Order matters within the commit: clearing after the write would lose "new", and leaving
        // out the clear would keep old1 and old2.
        p->deleteAll();
        p->setInt("new", 3);
        p->commitIfDirty();
        // Read while the store is still open, so the commit cannot be the work of closing it.
        EXPECT_EQ(committedRows(file), (std::map<std::string, std::string>{{"new", "3"}}));
    }
    auto p = open();
    EXPECT_EQ(p->size(), 1u);
    EXPECT_EQ(p->getInt("new"), 3);
}

TEST_F(PrefsFile, WritesReachTheFileAtTheEndOfTheFrameThatMadeThem) {
    auto p = open();
    World world(log);
    PrefsSystem system(*p);
    world.addSystem(&system);

    p->setInt("TotalCash", 300);
    EXPECT_EQ(p->getInt("TotalCash"), 300) << "the next read sees a write at once";
    EXPECT_TRUE(committedRows(file).empty()) << "nothing reaches the file mid-frame";

    // Nothing here asks for a commit. PrefsSystem, as part of the world, has to make it during the
    // frame.
    world.frame(1.0 / 60);
    EXPECT_EQ(committedRows(file), (std::map<std::string, std::string>{{"TotalCash", "300"}}));
    EXPECT_FALSE(p->dirty());

    p->setInt("TotalCash", 300);  // same value: not a change, nothing to commit
    EXPECT_FALSE(p->dirty());

    p->setString("SoundOn", "True");
    p->save();  // save does not wait for the frame
    EXPECT_EQ(committedRows(file).count("SoundOn"), 1u);
    // The system is declared after the world and so is destroyed first. Removing it keeps the
    // world from holding a dangling pointer.
    world.removeSystem(&system);
}

TEST_F(PrefsFile, TheLastSaveWaitsForAnotherInstancesWriteInsteadOfLosingIt) {
    open().reset();  // the file and its table
    auto p = open();
    p->setInt("k", 7);
    // Another instance holds the write lock longer than a frame's commit waits for it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock now and not at the first write, so closing the store is sure
    // to run into it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock has to be released from a second thread, because p.reset() blocks this one
    // meanwhile. This thread leaves the connection alone until the join.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    // The entry was never saved, so closing the store is its one chance to reach the file.
    p.reset();
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(committedRows(file)["k"], "7");
}

TEST_F(PrefsFile, APathThatCannotHoldAProfileGivesAWorkingStoreInMemoryAndOneError) {
    prefs_test::writeFile(dir / "notadir", "x");
    fs::create_directories(dir / "adir");
    // The first path needs a folder where a regular file stands, and the second is a folder where
    // the file should be.
    for (const fs::path& path : {dir / "notadir" / "profile.db", dir / "adir"}) {
        capture->clear();
        auto p = Prefs::open(path, log);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(capture->errors().size(), 1u) << path;
        // An empty path is how a caller can tell this fallback from a profile kept on disk.
        EXPECT_TRUE(p->file().empty());
        p->setInt("a", 1);
        p->save();
        EXPECT_EQ(p->getInt("a"), 1);
    }
    EXPECT_TRUE(fs::is_directory(dir / "adir")) << "a folder in the way is not moved aside";
    EXPECT_FALSE(fs::exists(dir / "adir.corrupt-1"));
}

// --- Command line ------------------------------------------------------------------------

struct SetCase {
    const char* option;
    // When this is false the test returns before it reads the fields below.
    bool ok;
    const char* key;
    Prefs::Type type;
    const char* value;  // as entries() shows it
};

class PrefsSetOption : public ::testing::TestWithParam<SetCase> {};

TEST_P(PrefsSetOption, ParsesOrRefusesWithOneLine) {
    const auto& c = GetParam();
    auto p = Prefs::inMemory();
    auto err = applySetOption(*p, c.option);
    if (!c.ok) {
        // Has to be an ASSERT, since the lines below dereference err.
        ASSERT_TRUE(err.has_value());
        EXPECT_EQ(err->find('\n'), std::string::npos);
        EXPECT_NE(err->find(c.option), std::string::npos)
            << "the error quotes the option: " << *err;
        EXPECT_EQ(p->size(), 0u) << "a refused option writes nothing";
        return;
    }
    ASSERT_FALSE(err.has_value()) << *err;
    auto es = p->entries();
    ASSERT_EQ(es.size(), 1u);
    EXPECT_EQ(es[0].key, c.key);
    EXPECT_EQ(es[0].type, c.type);
    EXPECT_EQ(es[0].value, c.value);
}

// The first '=' ends the key and the first ':' after it ends the type, so "url=string:a=b:c" keeps
// "a=b:c" as its value. An empty value is fine for a string but not for an int. 2147483648 is one
// past the largest int, and 1e40 is beyond the float range of about 3.4e38. NaN is refused here
// although setFloat() can store it.
INSTANTIATE_TEST_SUITE_P(
    Table, PrefsSetOption,
    ::testing::Values(SetCase{"TotalCash=int:5000", true, "TotalCash", Prefs::Type::Int, "5000"},
                      SetCase{"n=int:-2147483648", true, "n", Prefs::Type::Int, "-2147483648"},
                      SetCase{"n=int:+7", true, "n", Prefs::Type::Int, "7"},
                      SetCase{"cash=float:2.5", true, "cash", Prefs::Type::Float, "2.5"},
                      SetCase{"SoundOn=string:True", true, "SoundOn", Prefs::Type::String, "True"},
                      SetCase{"url=string:a=b:c", true, "url", Prefs::Type::String, "a=b:c"},
                      SetCase{"empty=string:", true, "empty", Prefs::Type::String, ""},
                      SetCase{"TotalCash", false, "", {}, ""}, SetCase{"=int:1", false, "", {}, ""},
                      SetCase{"k=int", false, "", {}, ""}, SetCase{"k=bool:1", false, "", {}, ""},
                      SetCase{"k=int:12x", false, "", {}, ""}, SetCase{"k=int:", false, "", {}, ""},
                      SetCase{"k=int:2147483648", false, "", {}, ""},
                      SetCase{"k=int:1.5", false, "", {}, ""},
                      SetCase{"k=float:abc", false, "", {}, ""},
                      SetCase{"k=float:nan", false, "", {}, ""},
                      SetCase{"k=float:1e40", false, "", {}, ""}));

TEST(Prefs, PrintEntriesWritesKeyTypeValueLinesSortedByKey) {
    auto p = Prefs::inMemory();
    p->setString("SoundOn", "True");
    p->setInt("GunEquipped", 3);
    p->setFloat("cash", 1000.f);
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* mem = open_memstream(&buf, &len);
    printEntries(*p, mem);
    // The buffer and its length are only settled once the stream is flushed or closed, so this
    // comes before they are read. The buffer then belongs to the caller, who frees it.
    std::fclose(mem);
    std::string out(buf, len);
    std::free(buf);
    // Keys sort by byte value, which puts capitals first: "SoundOn" comes before "cash".
    EXPECT_EQ(out, "GunEquipped\tint\t3\nSoundOn\tstring\tTrue\ncash\tfloat\t1000\n");
}

}  // namespace
