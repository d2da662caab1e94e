#include "art/Art.h"

#include "art/HumanoidClips.h"

namespace art {

void addArtClips(platform::ClipLibrary& lib) {
    addHumanoidClips(lib);
    addPropClips(lib);
}

void registerArt(platform::MeshLibrary& meshes, platform::TextureLibrary& textures,
                 platform::ClipLibrary& clips) {
    addArtMeshes(meshes);
<<<<<<< HEAD
    addMissionMapMeshes(meshes);
    addArtTextures(textures);
    addMissionMapTextures(textures);
=======
    addFlightMeshes(meshes);
    addArtTextures(textures);
    addFlightTextures(textures);
>>>>>>> flight
    addArtClips(clips);
}

}  // namespace art
