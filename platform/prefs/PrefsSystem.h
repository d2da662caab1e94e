#pragma once
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace platform {

// Commits the profile at the end of every frame and after a scene change, and saves it when
// the system goes away (quit). Register with World::addSystem; the store must outlive it,
// and the world must drop it (removeSystem) before it goes if the world lives on.
class PrefsSystem : public System {
public:
    explicit PrefsSystem(Prefs& prefs) : prefs_(prefs) {}
    ~PrefsSystem() override { prefs_.save(); }
    void frameEnd(World&) override { prefs_.commitIfDirty(); }
    void sceneChanged(World&) override { prefs_.commitIfDirty(); }

private:
    Prefs& prefs_;
};

}  // namespace platform
