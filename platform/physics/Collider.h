#pragma once
// Colliders: the shapes physics sees. A collider on an object with a Rigidbody moves with the
// body; one without is static but follows its object when scripts move it (checked each step
// through Transform::version()). The layer is the object's layer. Sizes are in the object's
// local space and scale with its transform.
//
// Lifetime: a collider takes part in physics while it is enabled on an active object; it leaves
// the simulation when disabled or when its destroy takes effect at the end of the frame.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

class btCollisionShape;

namespace platform {

class PhysicsWorld;
class Rigidbody;

// A shape for the simulation, with whatever it needs kept alive alongside it.
struct ShapeBuild {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> keepAlive;
};

class Collider : public Component {
  public:
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);
    int layer() const { return gameObject().layer(); }
    // The nearest enabled Rigidbody on this object or a parent; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Stable id for ordering contacts; 0 until the collider first joins a physics world.
    std::uint64_t physicsId() const { return id_; }

    // The shape as triangles in world space (navigation building, debugging).
    void appendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;

    // Physics internals.
    virtual ShapeBuild buildShape_(const glm::vec3& scale) const = 0;
    // Local-space triangles of the unscaled shape, centre included.
    virtual void localTriangles_(std::vector<glm::vec3>& vertices,
                                 std::vector<int>& indices) const = 0;
    void onEnable() override;
    void onDisable() override;
    bool registered_ = false;
    std::uint64_t id_ = 0;

  protected:
    void changed_();  // a setting changed: rebuild this object's bodies before the next step
    template <class T>
    static void describeCollider(ClassBuilder<T>& b) {
        b.template field<bool>("isTrigger", &Collider::isTrigger_);
        b.template field<glm::vec3>("center", &Collider::center_);
    }

    bool isTrigger_ = false;
    glm::vec3 center_{0};
};

class BoxCollider : public Collider {
    KV_COMPONENT(BoxCollider)
  public:
    static void describe(ClassBuilder<BoxCollider>& b) {
        describeCollider(b);
        b.field("size", &BoxCollider::size_);
    }
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& s);

    ShapeBuild buildShape_(const glm::vec3& scale) const override;
    void localTriangles_(std::vector<glm::vec3>& v, std::vector<int>& i) const override;

  private:
    glm::vec3 size_{1};
};

class SphereCollider : public Collider {
    KV_COMPONENT(SphereCollider)
  public:
    static void describe(ClassBuilder<SphereCollider>& b) {
        describeCollider(b);
        b.field("radius", &SphereCollider::radius_);
    }
    float radius() const { return radius_; }
    void setRadius(float r);

    ShapeBuild buildShape_(const glm::vec3& scale) const override;
    void localTriangles_(std::vector<glm::vec3>& v, std::vector<int>& i) const override;

  private:
    float radius_ = 0.5f;
};

// A capsule along one local axis (0 = X, 1 = Y, 2 = Z); height is the total, caps included.
class CapsuleCollider : public Collider {
    KV_COMPONENT(CapsuleCollider)
  public:
    static void describe(ClassBuilder<CapsuleCollider>& b) {
        describeCollider(b);
        b.field("radius", &CapsuleCollider::radius_);
        b.field("height", &CapsuleCollider::height_);
        b.field("direction", &CapsuleCollider::direction_);
    }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(int axis);

    ShapeBuild buildShape_(const glm::vec3& scale) const override;
    void localTriangles_(std::vector<glm::vec3>& v, std::vector<int>& i) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Triangles from a render mesh (or given directly). Concave meshes are static-only in the
// simulation; on a dynamic body set convex, and the hull of the vertices is used.
class MeshCollider : public Collider {
    KV_COMPONENT(MeshCollider)
  public:
    static void describe(ClassBuilder<MeshCollider>& b) {
        describeCollider(b);
        b.field("mesh", &MeshCollider::mesh_);
        b.field("convex", &MeshCollider::convex_);
    }
    // Local-space vertices and index triples. Replaces what the mesh reference gave.
    void setTriangles(std::vector<glm::vec3> vertices, std::vector<int> indices);
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const MeshRef& mesh() const { return mesh_; }
    bool convex() const { return convex_; }
    void setConvex(bool on);

    ShapeBuild buildShape_(const glm::vec3& scale) const override;
    void localTriangles_(std::vector<glm::vec3>& v, std::vector<int>& i) const override;

  private:
    MeshRef mesh_;
    bool convex_ = false;
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform
