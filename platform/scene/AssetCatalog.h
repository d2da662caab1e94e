#pragma once
// The asset names a scene file may refer to. The modules that own a kind (render: meshes,
// textures, materials, fonts; anim: clips; audio: sounds) fill a catalog; a kind nobody
// covers is not checked. Templates are checked by the scene module itself.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ClassInfo.h"

namespace platform {

class AssetCatalog {
  public:
    virtual ~AssetCatalog() = default;
    virtual bool covers(AssetKind kind) const = 0;  // false: names of this kind go unchecked
    virtual bool has(AssetKind kind, std::string_view name) const = 0;
    virtual std::vector<std::string> names(AssetKind kind) const = 0;  // sorted
    // What is wrong with a known asset that a scene must not use (a clip that animates a
    // property nobody registered, say); empty when it is sound.
    virtual std::string problem(AssetKind, std::string_view) const { return {}; }
};

// A catalog of plain name lists, filled by the modules at start-up.
class AssetNames : public AssetCatalog {
  public:
    void cover(AssetKind kind) { names_[kind]; }  // covered, even with no names yet
    void add(AssetKind kind, std::string name) { names_[kind].insert(std::move(name)); }
    void addProblem(AssetKind kind, std::string name, std::string what) {
        problems_[kind].emplace(std::move(name), std::move(what));
    }

    bool covers(AssetKind kind) const override { return names_.count(kind) != 0; }
    bool has(AssetKind kind, std::string_view name) const override {
        auto it = names_.find(kind);
        return it != names_.end() && it->second.find(name) != it->second.end();
    }
    std::vector<std::string> names(AssetKind kind) const override {
        auto it = names_.find(kind);
        if (it == names_.end()) return {};
        return {it->second.begin(), it->second.end()};
    }
    std::string problem(AssetKind kind, std::string_view name) const override {
        auto it = problems_.find(kind);
        if (it == problems_.end()) return {};
        auto p = it->second.find(name);
        return p == it->second.end() ? std::string() : p->second;
    }

  private:
    std::map<AssetKind, std::set<std::string, std::less<>>> names_;
    std::map<AssetKind, std::map<std::string, std::string, std::less<>>> problems_;
};

}  // namespace platform
