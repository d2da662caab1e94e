/*
 * Keeps one camera of a list enabled and moves a chase camera after its target. Changes to the
 * list or the index go through apply, which drops dead references, brings the index back into
 * range and sets every camera's enabled flag; lateUpdate calls it again when a camera is lost. The
 * chase camera works independently, placing itself once at start and easing from there each frame.
 */
#include "platform/flight/FlightView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace platform::flight {

void FlightView::describe(ClassBuilder<FlightView>& c) {
    c.field("Cameras", &FlightView::Cameras)
        .field("Index", &FlightView::Index)
        .op("SwitchCamera", &FlightView::SwitchCamera);
}

void FlightView::start() {
    apply();
}

void FlightView::AddCamera(Camera& camera) {
    // A camera already in the list is not added twice, or SwitchCamera would stop on it twice per
    // round.
    for (auto& c : Cameras)
        if (c.get() == &camera) return;
    Cameras.emplace_back(camera);
    apply();
}

void FlightView::SwitchCamera() {
    // Dead entries go before the step so that the wrap counts live cameras only: with three left,
    // index 2 goes to 0.
    std::erase_if(Cameras, [](const Ref<Camera>& c) { return !c; });
    if (Cameras.empty()) return;
    Index = (Index + 1) % static_cast<int>(Cameras.size());
    apply();
}

Camera* FlightView::current() const {
    if (Index < 0 || Index >= static_cast<int>(Cameras.size())) return nullptr;
    return Cameras[static_cast<size_t>(Index)].get();
}

void FlightView::apply() {
    std::erase_if(Cameras, [](const Ref<Camera>& c) { return !c; });
    if (Cameras.empty()) return;
    // If the last of three cameras is lost while Index is 2, Index becomes 1.
    Index = std::clamp(Index, 0, static_cast<int>(Cameras.size()) - 1);
    for (size_t i = 0; i < Cameras.size(); ++i)
        Cameras[i]->setEnabled(static_cast<int>(i) == Index);
}

void FlightView::lateUpdate() {
    // The camera in use went with its aircraft: the next one left takes over.
    if (!current() || std::any_of(Cameras.begin(), Cameras.end(),
                                  [](const Ref<Camera>& c) { return c.lapsed(); }))
        apply();
}

void ChaseCamera::describe(ClassBuilder<ChaseCamera>& c) {
    c.field("Target", &ChaseCamera::Target)
        .field("Offset", &ChaseCamera::Offset)
        .field("Follow", &ChaseCamera::Follow)
        .field("LookAhead", &ChaseCamera::LookAhead);
}

void ChaseCamera::start() {
    if (GameObject* t = Target.get()) {
        // Placed without easing, so the view does not begin with a sweep from wherever the camera
        // stood.
        transform().setPosition(t->transform().transformPoint(Offset));
        transform().lookAt(t->transform().position() + t->transform().forward() * LookAhead);
    }
}

void ChaseCamera::lateUpdate() {
    GameObject* t = Target.get();
    if (!t) return;  // the target is gone: the view stays where it was
    const float dt = static_cast<float>(world().time().deltaTime);
    const Transform& tt = t->transform();
    // Behind along the heading, above in world up, so a bank tilts the aircraft, not the view.
    glm::vec3 flat = tt.forward();
    const glm::vec3 want = tt.position() - tt.forward() * Offset.z + glm::vec3(0, Offset.y, 0);
    // The exponential makes the easing independent of frame rate. With Follow 5 and a 0.02 s
    // frame, k is about 0.095, so the camera covers nearly a tenth of the gap.
    const float k = 1.0f - std::exp(-Follow * dt);
    transform().setPosition(glm::mix(transform().position(), want, k));
    // About a third of the aircraft's own up is mixed in, so at 90 degrees of bank this vector
    // leans about 28 degrees. Upside down, 0.65 - 0.35 still leaves it pointing upward.
    glm::vec3 up = glm::normalize(glm::mix(glm::vec3(0, 1, 0), tt.up(), 0.35f));
    if (std::abs(glm::dot(glm::normalize(flat), up)) > 0.98f) up = {0, 1, 0};
    transform().lookAt(tt.position() + flat * LookAhead, up);
}

}  // namespace platform::flight
