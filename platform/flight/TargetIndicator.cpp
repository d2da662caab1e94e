/*
 * Picks a target among the tagged objects and draws marks over them. Each update chooses the
 * object nearest to the nose direction and decides whether it is locked; onGUI then reads that
 * result, projects the tagged objects through the flight view's current camera and sets the picked
 * one apart with brackets and a distance label. Range and angle are measured from this object,
 * while screen positions come from the camera.
 */
#include "platform/flight/TargetIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/flight/FlightView.h"
#include "platform/ui/Gui.h"

namespace platform::flight {

namespace {
// A rectangle outline from four thin boxes.
void frame(const Rect& r, float thick, const Color& c) {
    GuiStyle s;
    s.normal.backgroundColor = c;
    Gui::box({r.x, r.y, r.width, thick}, {}, s);
    Gui::box({r.x, r.y + r.height - thick, r.width, thick}, {}, s);
    Gui::box({r.x, r.y, thick, r.height}, {}, s);
    Gui::box({r.x + r.width - thick, r.y, thick, r.height}, {}, s);
}
// Corner brackets, the marks of the picked target.
void brackets(const Rect& r, float thick, const Color& c) {
    GuiStyle s;
    s.normal.backgroundColor = c;
    // The arm length comes from the width alone and serves the vertical arms too, so the rectangle
    // is expected to be square, as the one onGUI passes is.
    const float l = r.width * 0.3f;
    for (float x : {r.x, r.x + r.width - l}) {
        Gui::box({x, r.y, l, thick}, {}, s);
        Gui::box({x, r.y + r.height - thick, l, thick}, {}, s);
    }
    for (float y : {r.y, r.y + r.height - l}) {
        Gui::box({r.x, y, thick, l}, {}, s);
        Gui::box({r.x + r.width - thick, y, thick, l}, {}, s);
    }
}
}  // namespace

void TargetIndicator::describe(ClassBuilder<TargetIndicator>& c) {
    c.field("TargetTag", &TargetIndicator::TargetTag)
        .field("SeeDistance", &TargetIndicator::SeeDistance)
        .field("LockDistance", &TargetIndicator::LockDistance)
        .field("LockAngle", &TargetIndicator::LockAngle)
        .field("CockpitCamera", &TargetIndicator::CockpitCamera)
        .field("ShowMarks", &TargetIndicator::ShowMarks)
        .field("MarkColor", &TargetIndicator::MarkColor)
        .field("LockColor", &TargetIndicator::LockColor);
}

float TargetIndicator::angleTo(const GameObject& o) const {
    const glm::vec3 to = o.transform().position() - transform().position();
    // A zero vector cannot be normalized; an object at the same spot counts as dead ahead.
    if (glm::length(to) < 1e-4f) return 0;
    const float c = glm::dot(glm::normalize(to), transform().forward());
    // Rounding can push the dot product slightly past 1, where acos would return NaN.
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

void TargetIndicator::update() {
    GameObject* best = nullptr;
    float bestAngle = 1e9f;
    for (GameObject* o : world().findAllWithTag(TargetTag)) {
        if (o->destroyRequested()) continue;
        const float d = glm::length(o->transform().position() - transform().position());
        if (d > SeeDistance) continue;
        const float a = angleTo(*o);
        // The smallest angle wins, not the shortest distance: within SeeDistance, a target 3
        // degrees off at 900 m beats one 10 degrees off at 200 m. On a tie the first one found
        // stays.
        if (a < bestAngle) bestAngle = a, best = o;
    }
    // With nothing in range best is null, which clears the previous pick, and the lock below goes
    // with it.
    target_ = Ref<GameObject>(best);
    // The pick may lie beyond LockDistance or outside LockAngle; it is then still bracketed, but
    // not locked.
    locked_ = best && bestAngle <= LockAngle &&
              glm::length(best->transform().position() - transform().position()) <= LockDistance;
}

void TargetIndicator::onGUI() {
    if (!ShowMarks || !Gui::inPass()) return;
    auto* view = world().findObjectOfType<FlightView>();
    Camera* cam = view ? view->current() : nullptr;
    if (!cam) return;
    // SeeDistance is not tested here, so objects too far away to be picked still get a plain
    // frame.
    for (GameObject* o : world().findAllWithTag(TargetTag)) {
        if (o->destroyRequested()) continue;
        const glm::vec3 p = cam->worldToScreenPoint(o->transform().position());
        // Points behind the camera also project to screen coordinates; without this test their
        // marks would appear in front.
        if (p.z <= 0) continue;
        const float d = glm::length(o->transform().position() - transform().position());
        // The mark shrinks with distance: 40 at 60 m, held at 70 closer than about 34 m and at 18
        // beyond about 133 m.
        const float size = std::clamp(2400.0f / std::max(d, 1.0f), 18.0f, 70.0f);
        const Rect r{p.x - size / 2, p.y - size / 2, size, size};
        if (o == target_.get()) {
            const Color c = locked() ? LockColor : MarkColor;
            // Moving the corner by 6 and adding 12 to each side keeps the brackets centred on the
            // same point.
            brackets({r.x - 6, r.y - 6, r.width + 12, r.height + 12}, 3, c);
            GuiStyle s;
            s.normal.textColor = c;
            s.alignment = TextAnchor::UpperCenter;
            s.fontSize = 14;
            const std::string text = (locked() ? std::string("LOCK ") : std::string()) +
                                     std::to_string(static_cast<int>(d)) + " m";
            // The label extends 40 past the mark on both sides, so the text has room and stays
            // centred beneath it.
            Gui::label({r.x - 40, r.y + r.height + 8, r.width + 80, 20}, text, s);
        } else {
            frame(r, 2, MarkColor);
        }
    }
}

}  // namespace platform::flight
