#pragma once
// The selection screens' mission pictures as small renders of each mission's own map: the
// mission's scene is built asleep into a scratch world (nothing of it runs), its meshes are
// seen from a fixed camera above and behind the sniper's post, looking at the enemies, under
// the mission's own sun and sky. Done once per picture, when a screen first shows it.
#include <string>

namespace platform {
class SceneSource;
class World;
struct ModelShot;
}  // namespace platform

namespace frontend {

// The shot of a mission's map (`scene`, e.g. "Level3"), `width` x `height` pixels; false when
// the scene cannot be built.
bool missionMapShot(platform::SceneSource& source, const std::string& scene, int width, int height,
                    platform::ModelShot& shot);

// Puts the map renders in place of the painted mission pictures (fe_mission_1..9 and
// fe_mission_ui_1..9), once per texture library, where pictures can be rendered at all;
// headless this does nothing. A picture that cannot be rendered keeps its painting.
void useMapPictures(platform::World& world);

}  // namespace frontend
