#include "art/Art.h"

#include "art/HumanoidClips.h"

namespace art {

void addArtClips(platform::ClipLibrary& lib) {
    addHumanoidClips(lib);
    addPropClips(lib);
    addAssaultClips(lib);
}

void registerArt(platform::MeshLibrary& meshes, platform::TextureLibrary& textures,
                 platform::ClipLibrary& clips) {
    addArtMeshes(meshes);
    addMissionMapMeshes(meshes);
    addFlightMeshes(meshes);
    addVehicleMeshes(meshes);
    addAssaultMeshes(meshes);
    addLevel9Meshes(meshes);
    addArtTextures(textures);
    addMissionMapTextures(textures);
    addFlightTextures(textures);
    addCrosshairTextures(textures);
    addBloodTextures(textures);
    addArtClips(clips);
}

}  // namespace art
