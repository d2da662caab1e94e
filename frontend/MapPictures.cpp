/*
 * Turns a mission scene into the description of one picture of its land. The scene is built asleep
 * in a scratch world, and a walk over its active objects collects meshes, lights, render settings
 * and enemy positions. From the player's post and the enemies' average position it then works out
 * a camera, and last it copies over light, sky and fog.
 */
#include "frontend/MapPictures.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ModelShot.h"
#include "platform/render/RenderComponents.h"

namespace frontend {

namespace {

glm::vec3 rgb(const platform::Color& c) {
    return {c.r, c.g, c.b};
}

// A root holding a camera is a rig (the player's, the intro's binoculars): none of its parts
// belong in a picture of the land.
bool holdsCamera(const platform::GameObject& root) {
    return root.getComponentInChildren<platform::Camera>(true) != nullptr;
}

}  // namespace

// Returns false if the scene can't be built, leaving shot as it was, or if no visible mesh is
// found, by which time shot has already been reset.
bool missionMapShot(platform::SceneSource& source, const std::string& scene, int width, int height,
                    platform::ModelShot& shot) {
    platform::Log quiet;
    platform::World scratch(quiet);
    if (!source.buildAsleep(scene, scratch)) return false;

    shot = platform::ModelShot{};
    shot.width = width;
    shot.height = height;
    glm::vec3 post(0), ahead(0, 0, -1);
    bool havePost = false;
    glm::vec3 enemies(0);
    int enemyCount = 0;
    std::vector<glm::vec3> enemyAt;
    // Both pointers lead into the scratch world, so they are good only until this function
    // returns.
    const platform::RenderSettings* settings = nullptr;
    const platform::Light* sun = nullptr;
    glm::vec3 ambientLights(0);
    // Starts inside out so that the first mesh position sets both corners; the box holds object
    // positions, not mesh extents.
    glm::vec3 lo(1e9f), hi(-1e9f);

    std::function<void(platform::GameObject&, bool)> visit = [&](platform::GameObject& o,
                                                                 bool rig) {
        // Returning before the children are visited drops the whole subtree of an inactive object.
        if (!o.activeSelf()) return;
        const glm::vec3 at = o.transform().position();
        if (o.tag() == "EnemyRoot") enemies += at, ++enemyCount, enemyAt.push_back(at);
        if (auto* s = o.getComponent<platform::RenderSettings>(); s && !settings) settings = s;
        if (auto* l = o.getComponent<platform::Light>()) {
            if (l->type == platform::LightType::Ambient)
                ambientLights += rgb(l->color) * l->intensity;
            else if (!sun)
                sun = l;
        }
        // Only meshes are held back for a rig; its lights, settings and enemy tags still count.
        if (!rig)
            for (auto* r : o.getComponents<platform::MeshRenderer>()) {
                if (!r->visible || r->mesh.name.empty() || !r->enabled()) continue;
                platform::ShotPart part;
                part.mesh = r->mesh.name;
                part.model = o.transform().localToWorld();
                part.color = {r->color.r, r->color.g, r->color.b, r->color.a};
                part.texture = r->texture.name;
                shot.parts.push_back(part);
                lo = glm::min(lo, at);
                hi = glm::max(hi, at);
            }
        for (auto* child : o.children()) visit(*child, rig);
    };
    for (auto* root : scratch.roots()) {
        // Only the first root of this name sets the post, and it does so even when inactive.
        if (root->name() == "Player" && !havePost) {
            havePost = true;
            post = root->transform().position();
            ahead = root->transform().forward();
        }
        visit(*root, holdsCamera(*root));
    }
    if (shot.parts.empty()) return false;

    // The camera: above and behind the sniper's post, looking at where the enemies stand.
    if (!havePost) post = (lo + hi) * 0.5f + glm::vec3(0, 30, 120);
    ahead.y = 0;
    // A player facing straight up or down has no length left once flattened, and normalizing that
    // would give NaN.
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0, 0, -1);
    glm::vec3 target =
        enemyCount ? enemies / static_cast<float>(enemyCount) : post + ahead * 150.0f;
    glm::vec3 way = target - post;
    way.y = 0;
    // With enemies 200 away on level ground, reach is 200: the eye sits 24 behind the post and 54
    // above it, and looks at a point 10 short of the target.
    const float reach = std::clamp(glm::length(way), 40.0f, 600.0f);
    const glm::vec3 dir = glm::length(way) > 1e-3f ? glm::normalize(way) : ahead;
    const glm::vec3 eye = post - dir * (0.12f * reach) + glm::vec3(0, 0.22f * reach + 10, 0);
    const glm::vec3 look = target - dir * (0.05f * reach);
    // Wide enough for where the enemies stand, and some of the land round them.
    float spread = 30;
    for (const glm::vec3& e : enemyAt) spread = std::max(spread, glm::length(e - target));
    const float dist = glm::length(look - eye);
    // In that example dist is about 221, so a spread of 30 gives 2 * atan(45 / 221), about 23
    // degrees.
    const float fov = std::clamp(2 * std::atan(std::min(spread, 150.0f) * 1.5f / dist),
                                 glm::radians(14.0f), glm::radians(40.0f));
    shot.view = glm::lookAt(eye, look, glm::vec3(0, 1, 0));
    const float far = dist + reach * 2 + 400;
    // The factor is 1 for a 16:10 picture, and a wider one gets a smaller vertical angle.
    shot.projection = glm::perspective(
        fov * static_cast<float>(height) / static_cast<float>(width) * 1.6f,
        static_cast<float>(width) / static_cast<float>(height), std::max(1.0f, reach * 0.02f), far);

    // The mission's own light and sky.
    if (sun) {
        // Negated because the light shines along its forward axis.
        shot.toSun = -sun->transform().forward();
        shot.sunColor = rgb(sun->color) * sun->intensity;
    }
    shot.ambient = ambientLights;
    if (settings) {
        shot.ambient += rgb(settings->ambientColor) * settings->ambientIntensity;
        shot.gradientSky = settings->skyMode == platform::SkyMode::Gradient;
        shot.skyTop = rgb(settings->skyColor);
        shot.skyHorizon = rgb(settings->horizonColor);
        shot.background = glm::vec4(shot.gradientSky ? shot.skyHorizon : shot.skyTop, 1);
        shot.fog = settings->fog;
        shot.fogColor = rgb(settings->fogColor);
        // The camera stands further back than the sniper: the fog starts as far from it.
        const float back = glm::length(eye - post);
        // An eye 24 behind and 54 above the post adds about 59 to both distances.
        shot.fogStart = settings->fogStart + back;
        shot.fogEnd = settings->fogEnd + back;
    } else {
        // Without settings a flat grey is added to the ambient lights, and the sky keeps the
        // shot's default colour.
        shot.ambient += glm::vec3(0.5f);
        shot.background = glm::vec4(shot.skyTop, 1);
    }
    return true;
}

}  // namespace frontend
