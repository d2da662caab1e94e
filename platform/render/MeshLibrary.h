#pragma once
// Meshes by name: the stock primitives and whatever a caller adds (a game registers its
// art at start-up). Renderers look meshes up by name; physics reads the same triangles for mesh
// colliders. Main thread only. Meshes are never removed, so a pointer from find() stays
// valid for the library's lifetime (replacing a name keeps the old mesh alive too).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

class MeshLibrary {
  public:
    // Empty, or holding the primitives (see addPrimitiveMeshes).
    explicit MeshLibrary(bool withPrimitives = true);

    // Adds or replaces a mesh; returns its id (stable, dense, from 0).
    int add(std::string name, Mesh mesh);
    const Mesh* find(std::string_view name) const;  // null if unknown
    int idOf(std::string_view name) const;          // -1 if unknown
    const Mesh& byId(int id) const { return *meshes_[static_cast<size_t>(id)]; }
    int count() const { return static_cast<int>(meshes_.size()); }
    std::vector<std::string> names() const;  // sorted
    // Bumped on every add, so cached look-ups know to look again.
    std::uint64_t generation() const { return generation_; }

  private:
    std::unordered_map<std::string, int> byName_;
    std::vector<std::shared_ptr<const Mesh>> meshes_;  // by id
    std::uint64_t generation_ = 1;
};

// Primitives (unit sizes): cube 1 m; sphere radius 0.5; capsule and cylinder radius 0.5,
// height 2; cone radius 0.5, height 1; plane 1 x 1 in XZ facing up; quad 1 x 1 in XY facing +Z.
void addPrimitiveMeshes(MeshLibrary& lib);

}  // namespace platform
