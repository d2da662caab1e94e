#pragma once
// The effects' sprites and marks, and the store's items as models for their pictures.
namespace platform {
class MeshLibrary;
class TextureLibrary;
struct ModelShot;
}  // namespace platform

namespace art {

// fx_puff, fx_fire, fx_flash, fx_spark, fx_chunk, fx_mark_hole, fx_mark_splat, fx_mark_scorch
// (FxTextures.cpp).
void addFxTextures(platform::TextureLibrary& lib);

// store_rifle_0..4, store_armour_0..4, store_kit_0..2, store_ammo_0..2 (StoreModels.cpp).
void addStoreMeshes(platform::MeshLibrary& lib);
enum class StoreItem { Rifle, Armour, Kit, Ammo };
// The picture of one item: its model lit from the upper left, on a clear background.
platform::ModelShot storeShot(StoreItem item, int tier);

}  // namespace art
