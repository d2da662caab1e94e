/*
 * Offers the same read and list operations over a real directory or over an in-memory map of
 * paths, so loading code need not know which it has. A file that cannot be opened reads as
 * nullopt, and lists come back sorted.
 */
#include "platform/scene/SceneFolder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace platform {

std::optional<std::string> DiskFolder::read(std::string_view relPath) const {
    std::ifstream in(root_ / std::filesystem::path(relPath), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> DiskFolder::list(std::string_view subdir) const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a missing folder ends the loop and gives an empty list instead of
    // throwing.
    for (auto it = std::filesystem::directory_iterator(root_ / std::filesystem::path(subdir), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path().filename().string());
    // Directory order is unspecified, so sorting keeps results repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> MemoryFolder::read(std::string_view relPath) const {
    auto it = files_.find(relPath);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> MemoryFolder::list(std::string_view subdir) const {
    std::string prefix = subdir.empty() ? "" : std::string(subdir) + "/";
    std::vector<std::string> out;
    for (auto& [path, text] : files_) {
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        std::string rest = path.substr(prefix.size());
        // Direct children only: for "templates", "templates/a.json" gives "a.json" and
        // "templates/x/b.json" is skipped.
        if (rest.find('/') == std::string::npos) out.push_back(rest);
    }
    return out;  // the map is sorted
}

}  // namespace platform
