// A profile file that is damaged, foreign or cut off mid-write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "PrefsTestSupport.h"
#include "platform/prefs/Prefs.h"

using namespace platform;
namespace fs = std::filesystem;
using prefs_test::readFile;
using prefs_test::writeFile;

namespace {

// The result is a sound SQLite file with no prefs table, so sqlite3_open() has nothing to object
// to and the schema is what gives it away.
void makeForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(
            db, "CREATE TABLE users(name TEXT, password TEXT); INSERT INTO users VALUES('a','b')",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

// A real profile with several pages, then garbage over one page in the middle of the file.
void makeDamagedProfile(const fs::path& file) {
    {
        // A log of its own keeps anything said while building the file out of the fixture's
        // capture, where the test expects exactly one error.
        Log log;
        auto p = Prefs::open(file, log);
        for (int i = 0; i < 400; ++i)
            p->setString("key" + std::to_string(i), std::string(100, 'x'));
    }  // the last connection checkpoints the journal into the file
    std::string bytes = readFile(file);
    // The overwrite below ends at byte 12288, so this bound keeps the indexing in range. The 400
    // values alone come to 40000 bytes.
    ASSERT_GT(bytes.size(), 4u * 4096);
    // With SQLite's default pages of 4096 bytes this hits the third page from its byte 16 on. The
    // file header on the first page stays intact, so the file still looks like a database.
    for (size_t i = 2 * 4096 + 16; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
    writeFile(file, bytes);
}

struct BadFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// ScratchDir already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. The TEST_F cases below share this fixture without a parameter and must not
// call GetParam().
class PrefsBadFile : public prefs_test::ScratchDir,
                     public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PrefsBadFile, IsMovedAsideWithOneErrorAndAFreshProfileStarts) {
    GetParam().make(file);
    const std::string original = readFile(file);
    const fs::path aside = dir / "profile.db.corrupt-1";
    {
        auto p = open();
        // This has to be an ASSERT, since the next line reads element 0.
        ASSERT_EQ(capture->errors().size(), 1u);
        const std::string line = capture->errors()[0];
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
        EXPECT_EQ(p->size(), 0u);
        EXPECT_EQ(p->file(), file);
        // Nothing saves this explicitly. Closing the store at the end of the block commits it, and
        // the second open() then proves that the replacement is a real file and not a store in
        // memory.
        p->setInt("TotalCash", 30);
    }
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(readFile(aside), original) << "the bad file is kept as it was";

    capture->clear();
    auto p = open();
    EXPECT_TRUE(capture->errors().empty()) << "the fresh profile opens cleanly";
    EXPECT_EQ(p->getInt("TotalCash"), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrefsBadFile,
    ::testing::Values(
        BadFileCase{"Garbage", [](const fs::path& f) { writeFile(f, std::string(5000, '\x5a')); }},
        BadFileCase{"TextFile", [](const fs::path& f) { writeFile(f, "TotalCash=100\n"); }},
        BadFileCase{"ForeignSchema", makeForeignDatabase},
        BadFileCase{"FailsIntegrityCheck", makeDamagedProfile}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsBadFile, AnEarlierCasualtyIsNeverOverwrittenAndJournalFilesMoveAlong) {
    writeFile(dir / "profile.db.corrupt-1", "older");
    // Number 2 is taken by a side file alone, so the search for a free number has to look at those
    // names too: 1 and 2 are in use, 3 is the first that is free.
    writeFile(dir / "profile.db.corrupt-2-shm", "older shm");
    writeFile(file, "garbage one");
    // SQLite finds a journal by its name, so one left behind would end up beside the fresh
    // profile.db.
    writeFile(dir / "profile.db-wal", "its journal");
    open();
    EXPECT_EQ(readFile(dir / "profile.db.corrupt-1"), "older");
    EXPECT_EQ(readFile(dir / "profile.db.corrupt-2-shm"), "older shm");
    EXPECT_EQ(readFile(dir / "profile.db.corrupt-3"), "garbage one");
    EXPECT_EQ(readFile(dir / "profile.db.corrupt-3-wal"), "its journal");
    EXPECT_EQ(capture->errors().size(), 1u);
}

TEST_F(PrefsBadFile, AnEmptyFileIsAFreshProfileNotACasualty) {
    writeFile(file, "");
    auto p = open();
    EXPECT_TRUE(capture->errors().empty());
    EXPECT_FALSE(fs::exists(dir / "profile.db.corrupt-1"));
    p->setInt("a", 1);
    p->save();
    EXPECT_EQ(prefs_test::committedRows(file).count("a"), 1u);
}

// A child process writes one entry a frame and reports each frame once it is committed; it
// is killed without warning. The profile must open and hold every reported frame, and at
// most the one frame that was committed but not yet reported.
TEST_F(PrefsBadFile, AKilledWriterLosesAtMostTheFrameInFlight) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Log quiet;
        // Opened after the fork, because an SQLite connection must not be carried into a child
        // process.
        auto p = Prefs::open(file, quiet);
        for (int frame = 1;; ++frame) {
            p->setInt("frame", frame);
            p->setString("k" + std::to_string(frame),
                         std::string(static_cast<size_t>(frame % 300), 'v'));
            p->commitIfDirty();
            // A write this small to a pipe is atomic, so the parent never gets half a number.
            // _exit() keeps the child from running the parent's test cleanup.
            if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(1);
        }
    }
    // While the parent holds its own copy of the write end, its reads would block after the kill
    // instead of reporting the end.
    close(fds[1]);
    int last = 0, frame = 0;
    // Let it run for a while (enough frames to grow the journal past a page or two).
    while (last < 200 && read(fds[0], &frame, sizeof frame) == sizeof frame) last = frame;
    kill(pid, SIGKILL);
    int status = 0;
    // Reports already in the pipe outlive the child, so the loop after this collects them before
    // last is compared.
    waitpid(pid, &status, 0);
    while (read(fds[0], &frame, sizeof frame) == sizeof frame) last = frame;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own before the kill";
    ASSERT_GE(last, 200);

    auto p = open();
    EXPECT_TRUE(capture->errors().empty());
    EXPECT_EQ(p->file(), file);
    int stored = p->getInt("frame");
    EXPECT_GE(stored, last);
    EXPECT_LE(stored, last + 1);
    // Frame 300, if reached, stores an empty string, and the default "missing" tells that apart
    // from a lost entry.
    for (int f = 1; f <= stored; ++f)
        ASSERT_EQ(p->getString("k" + std::to_string(f), "missing"),
                  std::string(static_cast<size_t>(f % 300), 'v'))
            << "frame " << f;
    EXPECT_FALSE(p->hasKey("k" + std::to_string(stored + 1)));
}

}  // namespace
