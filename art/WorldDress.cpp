// The world's surfaces and shade, laid over the meshes once they are built: each mission's
// land gets its mix of grass, dirt, sand and rock (snow is sand's grain under a white vertex
// colour), buildings their plaster, brick, concrete and corrugated roofs, props their planks,
// sacking, stone and plate (the textures are SurfaceTextures.cpp's), and every static thing a
// darkening towards its foot, where the ground and the sky's light meet it (ambient occlusion
// baked into the vertex colours). Only colours, weights and textures change: not a vertex
// moves, so the triangles physics or a scene may rely on stay as they are.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "art/Art.h"
#include "art/MeshKit.h"
#include "platform/render/MeshLibrary.h"

namespace art {

using namespace platform;
using meshkit::smooth;

namespace {

// Surface weights: grass, dirt, sand, rock (surface_ground); plaster, brick, concrete,
// corrugated (surface_walls); planks, sacking, stone, plate (surface_props).
struct W {
    float r = 0, g = 0, b = 0, a = 0;
};

std::uint32_t pack(W w, float strength) {
    const float sum = std::max(w.r + w.g + w.b + w.a, 1e-6f);
    auto byte = [&](float x) {
        return static_cast<std::uint32_t>(std::clamp(x / sum * strength, 0.0f, 1.0f) * 255 + 0.5f);
    };
    return byte(w.r) | byte(w.g) << 8 | byte(w.b) << 16 | byte(w.a) << 24;
}

// Broad patches, 0..1, so a surface comes and goes over tens of metres.
float patches(float x, float z, float scale, float phase) {
    return 0.5f + 0.5f * std::sin(x * scale + phase) * std::cos(z * scale * 0.83f - phase * 1.7f) *
                      std::cos((x + z) * scale * 0.37f + phase);
}

float steepness(const Vertex& v) {
    return 1 - std::clamp(v.normal.y, 0.0f, 1.0f);
}

void dress(MeshLibrary& lib, const std::string& name, const char* texture, float tile,
           float strength, const std::function<W(const Vertex&)>& weigh, bool nearest = false) {
    const Mesh* found = lib.find(name);
    if (!found) return;
    Mesh m = *found;
    for (auto& v : m.vertices) v.weights = pack(weigh(v), strength);
    m.texture = texture;
    m.layered = true;
    m.layerTile = tile;
    m.layerNearest = nearest;
    lib.add(name, std::move(m));
}

// One surface for the whole mesh, walls and tops alike; or a second one on faces turned up.
void dressAs(MeshLibrary& lib, const std::string& name, const char* texture, float tile, W sides,
             W tops = {}) {
    const bool split = tops.r + tops.g + tops.b + tops.a > 0;
    dress(lib, name, texture, tile, 0.75f,
          [&](const Vertex& v) { return split && v.normal.y > 0.6f ? tops : sides; });
}

// Darker towards the foot of a thing standing on the ground: to `darkest` at its base, full
// light `reach` metres up. Cheap: by height, not by what stands round each vertex.
void footShade(MeshLibrary& lib, const std::string& name, float reach, float darkest) {
    const Mesh* found = lib.find(name);
    if (!found) return;
    Mesh m = *found;
    const float base = m.boundsMin.y;
    for (auto& v : m.vertices) {
        const float k = darkest + (1 - darkest) * smooth(0, reach, v.position.y - base);
        // Faces turned down see less of the sky still.
        const float under = v.normal.y < -0.5f ? 0.8f : 1.0f;
        auto c = v.color;
        auto ch = [&](int shift) {
            const float x = static_cast<float>(c >> shift & 0xffu) * k * under;
            return static_cast<std::uint32_t>(std::clamp(x, 0.0f, 255.0f) + 0.5f) << shift;
        };
        v.color = ch(0) | ch(8) | ch(16) | (c & 0xff000000u);
    }
    lib.add(name, std::move(m));
}

void dressLand(MeshLibrary& lib) {
    const char* ground = "surface_ground";
    const float tile = 6, strength = 0.8f;
    // The land fills half the screen: its grains are read nearest, the cheap way.
    auto dress = [&lib](const std::string& name, const char* texture, float tile, float strength,
                        const std::function<W(const Vertex&)>& weigh) {
        art::dress(lib, name, texture, tile, strength, weigh, true);
    };
    // The first mission's hills (and the night outpost's): grass, worn to dirt in patches,
    // rock where the slope steepens.
    dress("terrain", ground, tile, strength, [](const Vertex& v) {
        const float dirt = smooth(0.55f, 0.8f, patches(v.position.x, v.position.z, 0.05f, 0.3f));
        const float rock = smooth(0.03f, 0.09f, steepness(v));
        return W{1 - dirt, dirt, 0, rock * 2};
    });
    // The convoy valley: meadow on the floor, dirt along the road, rock on the ridge.
    dress("level2_valley", ground, tile, strength, [](const Vertex& v) {
        const float road = 1 - smooth(10, 30, std::abs(v.position.z));
        const float rock = smooth(24, 40, v.position.y) + smooth(0.05f, 0.15f, steepness(v));
        return W{1 - road, road + 0.3f * patches(v.position.x, v.position.z, 0.03f, 1), 0, rock};
    });
    // The village: trodden earth round the square, dry grass on the hills.
    dress("level3_land", ground, tile, strength, [](const Vertex& v) {
        const float d = std::hypot(v.position.x, v.position.z);
        const float earth = 1 - smooth(45, 90, d);
        const float rock = smooth(0.05f, 0.14f, steepness(v));
        return W{(1 - earth) * 0.8f, earth + 0.2f, 0.15f, rock};
    });
    // The steppe: dry grass, rock up the slopes, snow on the border range's tops.
    dress("level4_terrain", ground, tile, strength, [](const Vertex& v) {
        const float rock = smooth(8, 30, v.position.y);
        const float snow = smooth(52, 66, v.position.y);
        return W{(1 - rock) * 0.8f, (1 - rock) * 0.3f, snow * 1.5f, rock * (1 - snow)};
    });
    // The desert: sand, packed to dirt on the range's flat, rock breaking through the dunes.
    dress("level5_desert", ground, tile, strength, [](const Vertex& v) {
        const float flat = 1 - smooth(70, 120, std::hypot(v.position.x, v.position.z - 10));
        const float rock =
            smooth(0.62f, 0.85f, patches(v.position.x, v.position.z, 0.04f, 2)) * (1 - flat);
        return W{0, flat * 0.6f, 1, rock * 1.5f};
    });
    // The plateau: ochre dirt and drifts of sand, rock on the sniper's ridge.
    dress("level7_terrain", ground, tile, strength, [](const Vertex& v) {
        const float sand = patches(v.position.x, v.position.z, 0.04f, 0.8f);
        const float rock = smooth(3, 9, v.position.y);
        return W{0.15f, 1 - sand * 0.6f, sand * 0.6f, rock};
    });
    // Farmland: grass, dirt towards the village in the south.
    dress("level8_terrain", ground, tile, strength, [](const Vertex& v) {
        const float village =
            smooth(-10, 40, v.position.z) * (1 - smooth(60, 110, std::abs(v.position.x)));
        const float worn = 0.3f * patches(v.position.x, v.position.z, 0.06f, 2.2f);
        return W{1 - village * 0.6f, village + worn, 0, 0};
    });
    // The border valley: dry grass, bare rock on the slopes, snow on the tops.
    dress("level9_valley", ground, tile, strength, [](const Vertex& v) {
        const float rock = smooth(6, 30, v.position.y);
        const float snow = smooth(48, 62, v.position.y);
        return W{(1 - rock) * 0.8f, (1 - rock) * 0.35f, snow * 1.5f, rock * (1 - snow)};
    });
}

void dressBuilt(MeshLibrary& lib) {
    const char* walls = "surface_walls";
    const char* props = "surface_props";
    const char* ground = "surface_ground";
    const W plaster{1, 0, 0, 0}, brick{0, 1, 0, 0}, concrete{0, 0, 1, 0}, metal{0, 0, 0, 1};
    const W planks{1, 0, 0, 0}, sacking{0, 1, 0, 0}, stone{0, 0, 1, 0}, plate{0, 0, 0, 1};
    dressAs(lib, "building", walls, 3, plaster, concrete);
    dressAs(lib, "building_tall", walls, 3, concrete, concrete);
    dressAs(lib, "wall", walls, 3, concrete);
    dressAs(lib, "crate", props, 1.2f, planks);
    dressAs(lib, "barrel", props, 1.5f, plate);
    dressAs(lib, "watchtower", props, 2, planks);
    dressAs(lib, "level2_roadwall", props, 3, stone);
    dressAs(lib, "level2_hut", walls, 3, plaster, metal);
    for (const char* s :
         {"level2_sandbags", "level3_sandbags", "level4_sandbags", "level5_sandbags"})
        dressAs(lib, s, props, 1.4f, sacking);
    dressAs(lib, "level3_house", walls, 3, plaster);
    dressAs(lib, "level3_house_tall", walls, 3, plaster);
    dressAs(lib, "level3_wall", walls, 3, plaster);
    dressAs(lib, "level3_stairs", walls, 3, plaster);
    dressAs(lib, "level3_well", props, 3, stone);
    dressAs(lib, "level3_stall", props, 2, planks);
    dressAs(lib, "level4_barracks", walls, 3, plaster, metal);
    dressAs(lib, "level4_hq", walls, 3, brick, concrete);
    dressAs(lib, "level4_gate", walls, 3, concrete);
    dressAs(lib, "level4_parade", walls, 6, concrete);
    dressAs(lib, "level5_outcrop", ground, 5, W{0, 0, 0.4f, 1});
    dressAs(lib, "level5_target", props, 2, planks);
    dressAs(lib, "level7_helipad", walls, 6, concrete);
    dressAs(lib, "level7_antenna", props, 2, plate);
    dressAs(lib, "level8_house", walls, 3, plaster, brick);
    dressAs(lib, "level8_wall", props, 3, stone);
    dressAs(lib, "level8_cart", props, 2, planks);
    dressAs(lib, "level8_fence", props, 2, planks);
    dressAs(lib, "level8_haystack", ground, 1.5f, W{1, 0, 0, 0});
    dressAs(lib, "level9_cellblock", walls, 3, concrete);
    // The foot of each, where the ground's shadow gathers.
    for (const char* s :
         {"building", "building_tall", "level2_hut", "level3_house", "level3_house_tall",
          "level4_barracks", "level4_hq", "level8_house", "level9_cellblock"})
        footShade(lib, s, 2.5f, 0.62f);
    for (const char* s :
         {"wall", "crate", "barrel", "level2_roadwall", "level2_sandbags", "level3_sandbags",
          "level4_sandbags", "level5_sandbags", "level3_wall", "level3_well", "level4_gate",
          "level8_wall", "level8_haystack", "level8_cart", "level5_outcrop", "watchtower"})
        footShade(lib, s, 1.2f, 0.6f);
}

}  // namespace

// Roads, tracks, yards and squares (ArtMeshes' "road_strip", the scenes' flat strips): trodden
// dirt with gravel in it, laid by world position, so a road scaled to 300 m keeps its grain.
void dressRoads(MeshLibrary& lib) {
    dress(
        lib, "road_strip", "surface_ground", 5, 0.8f,
        [](const Vertex&) {
            return W{0.1f, 0.65f, 0.25f, 0.3f};
        },
        true);
}

void dressWorld(MeshLibrary& lib) {
    dressLand(lib);
    dressBuilt(lib);
    dressRoads(lib);
}

}  // namespace art
