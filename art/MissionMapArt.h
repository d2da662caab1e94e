#pragma once
// The art of the mission map: a relief model of the whole front (mountains in the north and
// west, a valley road, a desert in the south-west, a lake, the border in the east) with a flat
// pad at each mission's place, the pins and rings that mark the places, and the map screen's
// pictures. Made in code, the same on every run.
//
// Map space: metres, x east, z south, y up; the relief spans x -20..20 and z -13..13 and its
// pads lie at height 0, so markers stand on level ground.
//
// Meshes (addMissionMapMeshes, art/Art.h): map_relief, map_pin, map_ring, map_disc, map_lock.
// Textures (addMissionMapTextures): map_magnifier, map_close, map_soldier, map_glow, map_dot.
#include <array>

namespace art {

struct MapPlace {
    int mission;  // 1..9
    float x, z;   // map space
};
// Where each mission lies, read from its briefing: the northside post, the valley road, the
// border village, the border camp, the desert range, the isolated unit's camp, the command
// centre, the north village and the border crossing.
const std::array<MapPlace, 9>& missionMapPlaces();

// The relief's ground height at a point of map space (0 on the pads, -0.12 on the lake).
float missionMapHeight(float x, float z);

}  // namespace art
