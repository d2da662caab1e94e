#pragma once
// Where scene, template and list files are read from: a folder on disk, or files held in
// memory (tests, the fuzzer). Paths are relative to the folder and use '/'.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneFolder {
  public:
    virtual ~SceneFolder() = default;
    virtual std::optional<std::string> read(std::string_view relPath) const = 0;
    // File names (no folder part) directly inside `subdir` ("" for the top), sorted.
    virtual std::vector<std::string> list(std::string_view subdir) const = 0;
    virtual std::string describe() const = 0;  // for messages
};

class DiskFolder : public SceneFolder {
  public:
    explicit DiskFolder(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::string> read(std::string_view relPath) const override;
    std::vector<std::string> list(std::string_view subdir) const override;
    std::string describe() const override { return root_.string(); }
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

class MemoryFolder : public SceneFolder {
  public:
    void put(std::string relPath, std::string text) {
        files_[std::move(relPath)] = std::move(text);
    }
    void remove(const std::string& relPath) { files_.erase(relPath); }
    std::optional<std::string> read(std::string_view relPath) const override;
    std::vector<std::string> list(std::string_view subdir) const override;
    std::string describe() const override { return "(memory)"; }

  private:
    std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace platform
