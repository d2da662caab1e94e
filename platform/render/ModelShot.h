#pragma once
// A picture rendered once from models: meshes of the MeshLibrary placed in a small scene,
// seen from one camera under one sun, read back as an image (the store's items, a map seen
// from above). The GPU backend renders it while it exists (TextureLibrary::renderShot);
// headless there is nothing to render with, and the caller paints something else.
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace platform {

struct ShotPart {
    std::string mesh;  // a MeshLibrary name; unknown ones are skipped
    glm::mat4 model{1};
    glm::vec4 color{1};
    std::string texture;  // a TextureLibrary name, or empty
};

struct ModelShot {
    int width = 256, height = 256;  // the picture's pixels
    int supersample = 2;            // rendered this many times larger and averaged down
    glm::mat4 view{1}, projection{1};
    glm::vec3 toSun{0.3f, 0.8f, 0.5f};  // towards the light (normalised when drawn)
    glm::vec3 sunColor{1.0f, 0.96f, 0.9f};
    glm::vec3 ambient{0.45f};
    // The background: alpha 0 leaves the picture clear round the models.
    glm::vec4 background{0, 0, 0, 0};
    bool gradientSky = false;  // a sky above the horizon instead of the background
    glm::vec3 skyTop{0.4f, 0.58f, 0.84f}, skyHorizon{0.8f, 0.84f, 0.88f};
    bool fog = false;
    glm::vec3 fogColor{0.78f, 0.82f, 0.86f};
    float fogStart = 100, fogEnd = 1000;
    std::vector<ShotPart> parts;
};

}  // namespace platform
