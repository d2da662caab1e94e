#pragma once
// The effects' sprites and marks, and the store's pictures rendered from models.
namespace platform {
class MeshLibrary;
class TextureLibrary;
}  // namespace platform

namespace art {

// fx_puff, fx_fire, fx_flash, fx_spark, fx_chunk, fx_mark_hole, fx_mark_splat, fx_mark_scorch
// (FxTextures.cpp).
void addFxTextures(platform::TextureLibrary& lib);

}  // namespace art
