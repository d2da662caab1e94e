#include "combat/ImpactEffect.h"

#include <algorithm>

#include "game/SceneHelpers.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/render/RenderComponents.h"

namespace combat {

void ImpactEffect::describe(platform::ClassBuilder<ImpactEffect>& c) {
    c.field("seconds", &ImpactEffect::seconds)
        .field("startScale", &ImpactEffect::startScale)
        .field("endScale", &ImpactEffect::endScale)
        .field("sound", &ImpactEffect::sound);
}

void ImpactEffect::start() {
    born_ = world().time().time;
    if (auto* r = gameObject().getComponentInChildren<platform::MeshRenderer>())
        alpha0_ = r->color.a;
    for (auto* r : gameObject().getComponentsInChildren<platform::MeshRenderer>())
        renderers_.emplace_back(r);
    transform().setLocalScale(glm::vec3(startScale));
    if (!sound.empty() && game::soundOn(world()))
        if (auto* audio = world().service<platform::Audio>())
            audio->playClipAtPoint(sound.name, transform().position());
}

void ImpactEffect::update() {
    if (done_) return;  // grown and hidden: it waits for the spawner to remove it
    const float t =
        seconds > 0 ? static_cast<float>((world().time().time - born_) / seconds) : 1.0f;
    const float k = std::clamp(t, 0.0f, 1.0f);
    transform().setLocalScale(glm::vec3(startScale + (endScale - startScale) * k));
    for (auto& ref : renderers_) {
        auto* r = ref.get();
        if (!r) continue;
        r->color.a = alpha0_ * (1 - k);
        r->visible = k < 1;
    }
    done_ = k >= 1;
    // Grown and hidden, it has nothing left to do each frame: the component goes, the object
    // waits for its spawner (a fight leaves a thousand finished puffs in the per-frame calls).
    if (done_) world().destroy(*this);
}

}  // namespace combat
