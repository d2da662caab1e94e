/*
 * Keeps meshes in a list whose index is the id, beside a map from each name to its newest id, so
 * that look-ups by name follow a replacement while ids already handed out keep their mesh.
 */
#include "platform/render/MeshLibrary.h"

#include <algorithm>

namespace platform {

MeshLibrary::MeshLibrary(bool withPrimitives) {
    if (withPrimitives) addPrimitiveMeshes(*this);
}

int MeshLibrary::add(std::string name, Mesh mesh) {
    // A radius of zero or less is taken as bounds not worked out yet; the renderer culls by them,
    // so they are filled in before the mesh becomes const.
    if (mesh.boundsRadius <= 0) mesh.computeBounds();
    ++generation_;
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        // A new id: batches and GPU buffers keyed by the old id stay consistent.
        meshes_.push_back(std::move(shared));
        // Adding "cube" again when 7 meshes exist gives the name id 7, while id 0 still returns
        // the first cube.
        it->second = count() - 1;
        return it->second;
    }
    meshes_.push_back(std::move(shared));
    byName_.emplace(std::move(name), count() - 1);
    return count() - 1;
}

const Mesh* MeshLibrary::find(std::string_view name) const {
    int id = idOf(name);
    return id < 0 ? nullptr : meshes_[static_cast<size_t>(id)].get();
}

int MeshLibrary::idOf(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? -1 : it->second;
}

std::vector<std::string> MeshLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [n, id] : byName_) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

void addPrimitiveMeshes(MeshLibrary& lib) {
    lib.add("cube", makeBox());
    lib.add("sphere", makeSphere(0.5f, 16, 10));
    lib.add("capsule", makeCapsule(0.5f, 2.0f, 12, 3));
    lib.add("cylinder", makeCylinder(0.5f, 0.5f, 2.0f, 16));
    lib.add("cone", makeCone(0.5f, 1.0f, 16));
    lib.add("plane", makePlane());
    lib.add("quad", makeQuad());
}

}  // namespace platform
