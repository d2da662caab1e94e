#pragma once
// The asset names the render module answers for, for checking scene files: meshes and
// textures. `Names` is platform::AssetNames or anything with cover(kind) and add(kind, name).
#include "platform/core/ClassInfo.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/TextureLibrary.h"

namespace platform {

template <class Names>
void addRenderAssetNames(Names& names, const MeshLibrary& meshes, const TextureLibrary& textures) {
    names.cover(AssetKind::Mesh);
    names.cover(AssetKind::Texture);
    for (auto& n : meshes.names()) names.add(AssetKind::Mesh, n);
    for (auto& n : textures.names()) names.add(AssetKind::Texture, n);
}

}  // namespace platform
