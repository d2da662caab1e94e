/*
 * Fills the mesh, texture and clip libraries by calling each art set's add function in turn.
 * addArtClips needs just a clip library and can be called alone; registerArt ends with it.
 */
#include "art/Art.h"

#include "art/FxArt.h"
#include "art/HumanoidClips.h"

namespace art {

void addArtClips(platform::ClipLibrary& lib) {
    addHumanoidClips(lib);
    addPropClips(lib);
    addAssaultClips(lib);
    addLevel6Clips(lib);
}

void registerArt(platform::MeshLibrary& meshes, platform::TextureLibrary& textures,
                 platform::ClipLibrary& clips) {
    addArtMeshes(meshes);
    addFigureMeshes(meshes);
    addMissionMapMeshes(meshes);
    addFlightMeshes(meshes);
    addVehicleMeshes(meshes);
    addAssaultMeshes(meshes);
    addLevel2Meshes(meshes);
    addLevel3Meshes(meshes);
    addLevel4Meshes(meshes);
    addLevel5Meshes(meshes);
    addLevel7Meshes(meshes);
    addLevel8Meshes(meshes);
    addLevel9Meshes(meshes);
    addStoreMeshes(meshes);
    // Dresses the meshes present at this moment, so a new mesh set belongs above this line; added
    // below, it would stay undressed.
    dressWorld(meshes);
    addArtTextures(textures);
    addMissionMapTextures(textures);
    addFlightTextures(textures);
    addCrosshairTextures(textures);
    addBloodTextures(textures);
    addFxTextures(textures);
    addSurfaceTextures(textures);
    addArtClips(clips);
}

}  // namespace art
