/*
 * Gives each test an empty folder of its own, a log whose errors it can inspect, and file access
 * that goes around Prefs. SetUp() only names profile.db, so a test can plant its own bytes there
 * before open() is called.
 */
#pragma once
// A scratch folder per test and a raw look at what a profile file holds on disk.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace prefs_test {

namespace fs = std::filesystem;

class ScratchDir : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("kv_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A process id can come round again, so a folder left by an interrupted run may already
        // have this name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "profile.db";
        capture = std::make_shared<platform::CaptureSink>();
        log.addSink(capture);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<platform::Prefs> open() { return platform::Prefs::open(file, log); }

    fs::path dir, file;
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> capture;
};

// What another process would read from the file right now: committed rows only.
inline std::map<std::string, std::string> committedRows(const fs::path& file) {
    // Stays empty as well when the file cannot be opened or has no prefs table.
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = v ? v : "";
            }
        sqlite3_finalize(st);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return rows;
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the function returns.
    std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace prefs_test
