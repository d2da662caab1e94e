/*
 * Turns collider settings into Bullet collision shapes and plain triangle lists. The setters store
 * a value and go through changed_(), which reports the object to PhysicsWorld only while the
 * collider is registered. buildShape_ then makes a new shape from the stored fields and the given
 * scale; center_ is left out of that shape, while localTriangles_ includes it.
 * appendWorldTriangles takes the second route: unscaled local triangles, then the object's matrix.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {
PhysicsWorld* physicsOf(const Component& c) {
    // May be null; every caller here tests the result before using it.
    return c.world().service<PhysicsWorld>();
}

// A mirrored object has negative scale, but half extents and radii must be positive.
glm::vec3 absScale(const glm::vec3& s) {
    return glm::abs(s);
}

// The eight corners of a box as 12 triangles.
void boxTriangles(const glm::vec3& c, const glm::vec3& half, std::vector<glm::vec3>& v,
                  std::vector<int>& idx) {
    const int base = static_cast<int>(v.size());
    // Bits 0, 1 and 2 of i choose the side on x, y and z: corner 5 is (+, -, +). The face table
    // relies on this numbering.
    for (int i = 0; i < 8; ++i)
        v.push_back(c + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    // Faces wound counter-clockwise seen from outside.
    static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},
                                     {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7},
                                     {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (auto& f : faces)
        for (int k : f) idx.push_back(base + k);
}
}  // namespace

// --- Collider ---------------------------------------------------------------------------

void Collider::onEnable() {
    if (auto* p = physicsOf(*this)) p->colliderEnabled_(*this);
}

void Collider::onDisable() {
    if (auto* p = physicsOf(*this)) p->colliderDisabled_(*this);
    // Cleared after the call, so colliderDisabled_ still finds the flag as it was. From here on
    // setters only store their values.
    registered_ = false;
}

void Collider::changed_() {
    if (!registered_) return;
    if (auto* p = physicsOf(*this)) p->settingsChanged_(gameObject());
}

void Collider::setIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    changed_();
}

void Collider::setCenter(const glm::vec3& c) {
    center_ = c;
    changed_();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Every ray hit asks: the first body of an object comes from the object's remembered
    // look-ups, and only an object whose first body does not count is searched in full.
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        Rigidbody* first = o->getComponent<Rigidbody>();
        // An object without a body passes the search on to its parent.
        if (!first) continue;
        // A registered body counts even if it is not active and enabled at the moment.
        if (first->registered_ || first->isActiveAndEnabled()) return first;
        // With a disabled first body and an enabled second, this finds the second; if none counts,
        // the walk goes on upwards.
        for (auto* rb : o->getComponents<Rigidbody>())
            if (rb->registered_ || rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

void Collider::appendWorldTriangles(std::vector<glm::vec3>& vertices,
                                    std::vector<int>& indices) const {
    // The lists may already hold other colliders' triangles, so only vertices from here on are
    // transformed.
    const size_t first = vertices.size();
    localTriangles_(vertices, indices);
    const glm::mat4& m = gameObject().transform().localToWorld();
    for (size_t i = first; i < vertices.size(); ++i)
        vertices[i] = glm::vec3(m * glm::vec4(vertices[i], 1));
}

// --- Box ----------------------------------------------------------------------------------

void BoxCollider::setSize(const glm::vec3& s) {
    size_ = s;
    changed_();
}

ShapeBuild BoxCollider::buildShape_(const glm::vec3& scale) const {
    // Size 1 at scale (2, -1, 0) gives half extents (1, 0.5, 0.0001): the floor keeps a zero scale
    // from making a flat box.
    glm::vec3 h = glm::max(size_ * absScale(scale) * 0.5f, glm::vec3(1e-4f));
    // The margin is half the smallest half extent, at most 0.04: 0.02 gives 0.01, 0.5 gives 0.04.
    auto* box = new btBoxShape(btVector3(h.x, h.y, h.z));
    // Keep the margin inside small boxes so thin walls stay thin.
    box->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
    return {std::unique_ptr<btCollisionShape>(box), nullptr};
}

void BoxCollider::localTriangles_(std::vector<glm::vec3>& v, std::vector<int>& idx) const {
    boxTriangles(center_, size_ * 0.5f, v, idx);
}

// --- Sphere -------------------------------------------------------------------------------

void SphereCollider::setRadius(float r) {
    radius_ = r;
    changed_();
}

ShapeBuild SphereCollider::buildShape_(const glm::vec3& scale) const {
    glm::vec3 s = absScale(scale);
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) becomes
    // 1.5.
    float r = std::max(radius_ * std::max({s.x, s.y, s.z}), 1e-4f);
    return {std::make_unique<btSphereShape>(r), nullptr};
}

void SphereCollider::localTriangles_(std::vector<glm::vec3>& v, std::vector<int>& idx) const {
    boxTriangles(center_, glm::vec3(radius_), v, idx);  // its bounding box is enough for navigation
}

// --- Capsule ------------------------------------------------------------------------------

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    changed_();
}
void CapsuleCollider::setHeight(float h) {
    height_ = h;
    changed_();
}
void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    changed_();
}

ShapeBuild CapsuleCollider::buildShape_(const glm::vec3& scale) const {
    glm::vec3 s = absScale(scale);
    // Clamped again because describe() exposes direction_ itself, which bypasses the setter's
    // clamp; s[axis] needs 0 to 2.
    const int axis = std::clamp(direction_, 0, 2);
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, s[i]);
    float r = std::max(radius_ * across, 1e-4f);
    // At least two radii, so cyl is never negative. Radius 0.5, height 2 along Y at scale (1, 2,
    // 3): across 3, r 1.5, h 4, cyl 1.
    float h = std::max(height_ * s[axis], 2 * r);
    float cyl = h - 2 * r;  // the straight part between the two cap centres
    btCollisionShape* shape = nullptr;
    if (axis == 0)
        shape = new btCapsuleShapeX(r, cyl);
    else if (axis == 2)
        shape = new btCapsuleShapeZ(r, cyl);
    else
        shape = new btCapsuleShape(r, cyl);
    return {std::unique_ptr<btCollisionShape>(shape), nullptr};
}

void CapsuleCollider::localTriangles_(std::vector<glm::vec3>& v, std::vector<int>& idx) const {
    glm::vec3 half(radius_);
    // Half the total height, but no less than the radius, matching the shortest capsule
    // buildShape_ makes.
    half[std::clamp(direction_, 0, 2)] = std::max(height_ * 0.5f, radius_);
    boxTriangles(center_, half, v, idx);
}

// --- Mesh ---------------------------------------------------------------------------------

void MeshCollider::setTriangles(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    // Drops an incomplete last triangle: 8 indices become 6.
    indices.resize(indices.size() - indices.size() % 3);
    for (int i : indices)
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            world().log().error("MeshCollider on " + gameObject().path() + ": triangle index " +
                                std::to_string(i) + " is outside its " +
                                std::to_string(vertices.size()) + " vertices; mesh ignored");
            // Both lists are emptied, so a bad index also discards the previous mesh, and
            // buildShape_ then returns no shape.
            vertices.clear();
            indices.clear();
            // The loop is walking the vector just cleared, so it must stop here.
            break;
        }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    changed_();
}

void MeshCollider::setConvex(bool on) {
    convex_ = on;
    changed_();
}

namespace {
// Backing storage for a concave shape: Bullet's array points into these vectors and copies
// nothing, so they must not be resized once it exists.
struct TriangleData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};
}  // namespace

ShapeBuild MeshCollider::buildShape_(const glm::vec3& scale) const {
    // A hull needs only points; a concave mesh needs triangles too. Otherwise the result has a
    // null shape.
    if (vertices_.empty() || (indices_.empty() && !convex_)) return {};
    if (convex_) {
        auto* hull = new btConvexHullShape();
        // The signed scale is used, so a negative axis mirrors the mesh. Passing false puts off
        // the bounds update, done once after the loop.
        for (auto& p : vertices_)
            hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
        hull->recalcLocalAabb();
        return {std::unique_ptr<btCollisionShape>(hull), nullptr};
    }
    auto data = std::make_shared<TriangleData>();
    data->vertices.reserve(vertices_.size() * 3);
    for (auto& p : vertices_) {
        data->vertices.push_back(p.x * scale.x);
        data->vertices.push_back(p.y * scale.y);
        data->vertices.push_back(p.z * scale.z);
    }
    data->indices = indices_;
    // Strides are in bytes, from one triangle or vertex to the next; 12 indices make 4 triangles.
    data->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data->indices.size() / 3), data->indices.data(),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices_.size()),
        data->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    auto* shape = new btBvhTriangleMeshShape(data->array.get(), true);
    // The shape refers to data->array, so data travels as keepAlive and has to be held as long as
    // the shape is in use.
    return {std::unique_ptr<btCollisionShape>(shape), data};
}

void MeshCollider::localTriangles_(std::vector<glm::vec3>& v, std::vector<int>& idx) const {
    // Indices are shifted past the vertices already in v: with 8 there, index 2 becomes 10. A
    // convex collider also gives its original triangles here, not its hull.
    const int base = static_cast<int>(v.size());
    for (auto& p : vertices_) v.push_back(p + center_);
    for (int i : indices_) idx.push_back(base + i);
}

}  // namespace platform
