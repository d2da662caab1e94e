#pragma once
// The game's generated art: meshes, textures and clips drawn in code, the same on every run.
// The engine's libraries start with nothing of the game's (the mesh library with its
// primitives only); the app registers the art when it builds its engine, and test fixtures
// that need the game's look call the same functions.
//
// Each art file adds its own set with one add... function; registerArt calls them all, so a
// new file of art is one declaration here and one line in Art.cpp.
namespace platform {
class ClipLibrary;
class MeshLibrary;
class TextureLibrary;
}  // namespace platform

namespace art {

// Everything below, into the engine's three libraries.
void registerArt(platform::MeshLibrary& meshes, platform::TextureLibrary& textures,
                 platform::ClipLibrary& clips);

// Terrain, buildings, props and the old vehicles (ArtMeshes.cpp).
void addArtMeshes(platform::MeshLibrary& lib);
// The figures: the soldier's parts and their role variants (soldier_*), soldier_rifle, the
// civilians' and the prisoner's parts (prisoner_head, prisoner_torso, civilian_head,
// bare_lower_arm) and the dog (dog, dog_body, dog_head, dog_leg, dog_tail) (FigureMeshes.cpp).
void addFigureMeshes(platform::MeshLibrary& lib);
// The route vehicles and their moving parts: military_truck, truck_wheel, jeep, jeep_wheel,
// armour_hull, armour_turret, armour_barrel, gunship, gunship_rotor, gunship_tail_rotor,
// transport_heli, transport_rotor, transport_tail_rotor, tank_rocket, rocket_smoke, and the
// parked props parked_truck and parked_jeep (VehicleMeshes.cpp).
void addVehicleMeshes(platform::MeshLibrary& lib);
// scope_reticle, ui_panel, ui_button, icon_rifle_0..4, icon_armour_0..4, icon_health_kit,
// icon_bullets, white (ArtTextures.cpp).
void addArtTextures(platform::TextureLibrary& lib);
// The mission map's relief, pins and rings, and its screen's pictures (MissionMapArt.cpp).
void addMissionMapMeshes(platform::MeshLibrary& lib);
void addMissionMapTextures(platform::TextureLibrary& lib);
// The flight template's jet, fighter, missiles, ground targets and valley (FlightMeshes.cpp).
void addFlightMeshes(platform::MeshLibrary& lib);
// Its weapon icons flight_icon_missile and flight_icon_rocket, and flight_logo
// (FlightTextures.cpp).
void addFlightTextures(platform::TextureLibrary& lib);
// crosshair, the unscoped aim mark (CrosshairTexture.cpp).
void addCrosshairTextures(platform::TextureLibrary& lib);
// blood_decal: the blot under a corpse (BloodDecal.cpp).
void addBloodTextures(platform::TextureLibrary& lib);
// surface_ground, surface_walls, surface_props: four grey surface grains each, for the layered
// shading (SurfaceTextures.cpp).
void addSurfaceTextures(platform::TextureLibrary& lib);
// The land's surface mixes, the buildings' and props' surfaces and the shade at their feet,
// over the meshes already added (WorldDress.cpp); call after every add...Meshes.
void dressWorld(platform::MeshLibrary& lib);
// The soldiers' and the props' clips (HumanoidClips.cpp, HumanoidClips.h).
void addArtClips(platform::ClipLibrary& lib);
// The rescue yard: cell_bars, cell_door, padlock (AssaultArt.cpp).
void addAssaultMeshes(platform::MeshLibrary& lib);
// The prisoner rescue's border post: level9_valley, level9_fence, level9_cellblock,
// level9_marker, level9_boom (Level9Art.cpp).
void addLevel9Meshes(platform::MeshLibrary& lib);
// The dog's dogIdle, dogWalk, dogRun, dogBark, Attack; the prisoner's afraidIdle
// (AssaultArt.cpp).
void addAssaultClips(platform::ClipLibrary& lib);
// The convoy valley of the second mission: level2_valley, level2_roadwall, level2_sandbags,
// level2_hut, level2_barrier, level2_tanker (Level2Art.cpp).
void addLevel2Meshes(platform::MeshLibrary& lib);
// The third mission's village: level3_land, level3_house, level3_house_tall, level3_stairs,
// level3_wall, level3_sandbags, level3_well, level3_stall, level3_siren (Level3Art.cpp).
void addLevel3Meshes(platform::MeshLibrary& lib);

// The cadets' parade ground: level4_terrain, level4_parade, level4_barracks, level4_hq,
// level4_gate, level4_flagpole, level4_sandbags (Level4Art.cpp).
void addLevel4Meshes(platform::MeshLibrary& lib);
// The fifth mission's desert: level5_desert, level5_sandbags, level5_target, level5_outcrop
// (Level5Art.cpp).
void addLevel5Meshes(platform::MeshLibrary& lib);
// The celebration crowd's celebrationCheer and celebrationClap, and aimedFire: one round
// every 2 s; fireworkBurst, a firework shell's sparks spreading (Level6Art.cpp).
void addLevel6Clips(platform::ClipLibrary& lib);

// The command centre's level7_terrain, level7_antenna, level7_helipad (Level7Art.cpp).
void addLevel7Meshes(platform::MeshLibrary& lib);
// The eighth mission's village edge and hide-out hill: level8_terrain, level8_house,
// level8_wall, level8_haystack, level8_cart, level8_fence (Level8Art.cpp).
void addLevel8Meshes(platform::MeshLibrary& lib);

}  // namespace art
