// Building a game object's Bullet objects from its colliders and Rigidbody (and those of the
// Rigidbody above it), and tearing them down. Main thread: marked objects are built at the
// next flush (a step's sync or a query); a teardown is at once, before its components go.
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Memory.h"

namespace platform {

using namespace physics;

// Tears down at once but only queues the build, so several changes between two flushes cost one
// build. The entry is a Ref, and flush skips it if the object has gone by then.
void PhysicsWorld::Impl::markDirty(GameObject& o) {
    if (auto it = byObject.find(&o); it != byObject.end()) teardown(*it->second);
    dirty.emplace_back(&o);
}

// Children are marked as well because build looks up through the parents for the owning Rigidbody:
// a change here can alter the owner of colliders further down.
void PhysicsWorld::Impl::markSubtreeDirty(GameObject& o) {
    markDirty(o);
    for (auto* c : o.children()) markSubtreeDirty(*c);
}

void PhysicsWorld::Impl::flush() {
    if (dirty.empty()) return;
    auto list = takeList(dirty, dirtySpare);  // a build may mark more
    // An object marked twice is built once: the first build enters it in byObject, and the second
    // entry is then skipped.
    for (auto& r : list)
        if (GameObject* o = r.get(); o && !byObject.count(o)) build(*o);
    keepSpare(list, dirtySpare);
}

// Undoes what build registered, list by list, before the parts are freed, since those lists and
// trees hold raw pointers to them. The reference passed in is dead on return.
void PhysicsWorld::Impl::teardown(Record& rec) {
    rec.object->transform().setWatcher_(nullptr);
    if (rec.queued) std::erase(changed, &rec);
    for (auto& p : rec.parts) {
        if (p->kinematicMoving) std::erase(movers, p.get());
        if (btRigidBody* body = p->body()) {
            // The velocities go back to the Rigidbody so that a rebuild carries on with them:
            // build hands them to the new dynamic body.
            if (rec.rigidbody) {
                rec.rigidbody->velocity_ = gl(body->getLinearVelocity());
                rec.rigidbody->angularVelocity_ = gl(body->getAngularVelocity());
                rec.rigidbody->body_ = nullptr;
            }
            // A body in free flight has already left Bullet's world, so there is nothing to remove
            // there. The flyer boxes hold Part pointers and must be made again before a query uses
            // them.
            if (p->dynamic && dyn[p->dynIndex].outOfWorld) {
                --flyersOut;
                flyerBoxesValid = false;
            } else {
                dynamics.removeRigidBody(body);
            }
        } else {
            dynamics.removeCollisionObject(p->object.get());
        }
        // The slot is emptied, not erased, because other parts find their entries by dynIndex;
        // compactDyn closes the holes later.
        if (p->dynamic) {
            dyn[p->dynIndex].part = nullptr;
            ++dynHoles;
        }
        if (p->target) targets.remove(p->target);
        if (p->staticLeaf) statics.remove(p->staticLeaf);
        if (p->quietIndex != Part::kNotQuiet) leaveQuiet(*p);
        if (p->staticSolid()) ++staticVersion;
    }
    byObject.erase(rec.object);
    // Copied out first, because moving the last record into this slot already frees rec. With five
    // records and index 1, record 4 moves to slot 1, gets index 1, and the empty tail is popped.
    // When rec is itself last, only the pop happens.
    const size_t i = rec.index;
    if (i + 1 != records.size()) {
        records[i] = std::move(records.back());
        records[i]->index = i;
    }
    records.pop_back();  // frees rec
}

// Expects an object without a record, as flush ensures. Solid colliders beside a Rigidbody of
// their own share one body; each other collider gets a collision object to itself. Only registered
// components count, and a destroyed or inactive object builds nothing.
void PhysicsWorld::Impl::build(GameObject& o) {
    if (o.destroyRequested() || !o.activeInHierarchy()) return;
    std::vector<Collider*> colliders;
    for (auto* c : o.getComponents<Collider>())
        if (c->registered_) colliders.push_back(c);
    Rigidbody* rb = nullptr;
    for (auto* r : o.getComponents<Rigidbody>())
        if (r->registered_) {
            rb = r;
            break;
        }
    if (colliders.empty() && !rb) return;
    // The owner is the object's own Rigidbody, else the nearest one above. Its id goes into the
    // parts, and pairAllowed refuses two parts with the same non-zero id, so a body never collides
    // with colliders on its own children.
    Rigidbody* owner = rb;
    for (GameObject* p = o.parent(); p && !owner; p = p->parent())
        for (auto* r : p->getComponents<Rigidbody>())
            if (r->registered_) {
                owner = r;
                break;
            }

    auto rec = std::make_unique<Record>();
    rec->object = &o;
    rec->rigidbody = rb;
    rec->layer = o.layer();
    const Transform& t = o.transform();
    rec->scale = t.lossyScale();
    rec->syncedVersion = t.version();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();

    for (auto* mc : colliders)
        if (auto* m = dynamic_cast<MeshCollider*>(mc);
            m && m->vertices().empty() && !m->mesh().empty())
            resolveMesh(*m);

    if (rb) {
        auto part = std::make_unique<Part>();
        part->rigid = true;
        part->dynamic = !rb->isKinematic();
        part->hasBody = true;
        part->ownerId = rb->id_;
        // Grows in step with part->colliders: a collider that yields no shape enters neither, so
        // index k means the same collider in both.
        std::vector<ShapeBuild> shapes;
        for (auto* c : colliders) {
            if (c->isTrigger()) continue;
            ShapeBuild s = c->buildShape_(rec->scale);
            if (!s.shape) continue;
            shapes.push_back(std::move(s));
            part->colliders.push_back(c);
        }
        // One collider (the usual case) is the body's shape itself, the body's origin at
        // its centre; several go into a compound around the object's origin.
        btCollisionShape* shape = nullptr;
        // The raw pointer is taken before ownership moves to part->children, so it stays valid. A
        // centre of (0, 1, 0) at scale 2 gives a bodyOffset of (0, 2, 0).
        if (shapes.size() == 1) {
            part->bodyOffset = part->colliders[0]->center() * rec->scale;
            shape = shapes[0].shape.get();
            part->children.push_back(std::move(shapes[0].shape));
            if (shapes[0].keepAlive) part->keepAlive.push_back(std::move(shapes[0].keepAlive));
        } else {
            // Also taken with no shapes at all, which leaves an empty compound. Bullet's compound
            // does not own its children, so the part keeps them alive.
            auto compound = std::make_unique<btCompoundShape>(false);
            for (size_t k = 0; k < shapes.size(); ++k) {
                btTransform local(btQuaternion::getIdentity(),
                                  bt(part->colliders[k]->center() * rec->scale));
                compound->addChildShape(local, shapes[k].shape.get());
                part->children.push_back(std::move(shapes[k].shape));
                if (shapes[k].keepAlive) part->keepAlive.push_back(std::move(shapes[k].keepAlive));
            }
            shape = compound.get();
            part->shape = std::move(compound);
        }
        noteShape(*part, shape);
        // Bullet reads zero mass as immovable, hence the floor for dynamic bodies and the plain 0
        // for kinematic ones.
        const float mass = part->dynamic ? std::max(rb->mass(), 1e-4f) : 0.f;
        btVector3 inertia(0, 0, 0);
        // With no shape to compute from, the inertia is a tenth of the mass on each axis: 10 kg
        // gives 1. Zero inertia becomes zero inverse inertia in Bullet, so torques cannot turn a
        // frozen body.
        if (part->dynamic) {
            if (!part->colliders.empty())
                shape->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(mass, mass, mass) * 0.1f;
            if (rb->freezeRotation()) inertia.setZero();
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        // The offset is in the object's axes, so it is rotated first: (1, 0, 0) under a quarter
        // turn about z adds (0, 1, 0) to the position.
        info.m_startWorldTransform = btTransform(bt(rot), bt(pos + rot * part->bodyOffset));
        // Bullet scales velocity by (1 - damping)^dt, which this turns into exp(-drag * dt). A
        // drag of 1 gives a damping of about 0.632, leaving 37% of the speed after one second.
        // Negative drag counts as none.
        info.m_linearDamping = 1.f - std::exp(-std::max(rb->drag(), 0.f));
        info.m_angularDamping = 1.f - std::exp(-std::max(rb->angularDrag(), 0.f));
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        if (!part->dynamic) {
            // Kept asleep: this world moves it and gives it its velocity (see moveQuiet).
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(ISLAND_SLEEPING);
        } else {
            // Must come before addRigidBody, which gives the world's gravity to a body without
            // this flag.
            if (!rb->useGravity()) {
                body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                body->setGravity(btVector3(0, 0, 0));
            }
            if (rb->freezeRotation()) body->setAngularFactor(0);
            body->setLinearVelocity(bt(rb->velocity_));
            body->setAngularVelocity(bt(rb->angularVelocity_));
            // No Bullet sweep for fast bodies: the ray test after each step (sweepFastBodies)
            // catches them and stops them at the surface, and Bullet's two sweeps a body a
            // step were most of the cost of a firefight.
        }
        if (colliders.empty() || part->children.empty())
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        part->object = std::move(body);
        // Record and user pointer are set before the body joins the world, because joining can
        // call needBroadphaseCollision, and pairAllowed reads the record.
        part->record = rec.get();
        part->record_layer = rec->layer;
        part->object->setUserPointer(part.get());
        rb->body_ = part->body();
        part->rotation = rot;
        dynamics.addRigidBody(part->body(), part->proxyGroup(), -1);
        if (part->dynamic) {
            // The size before the append is the new entry's index.
            part->dynIndex = dyn.size();
            Dyn& d = dyn.emplace_back();
            d.part = part.get();
            d.body = part->body();
            d.object = &o;
            d.record = rec.get();
            d.bodyOffset = part->bodyOffset;
            d.hasColliders = !part->colliders.empty();
        }
        if (part->quiet())
            joinQuiet(*part);
        else
            updateTarget(*part);
        rec->parts.push_back(std::move(part));
    }

    for (auto* c : colliders) {
        // Beside a Rigidbody only triggers are left for this loop; without one, every collider
        // passes through it.
        if (rb && !c->isTrigger()) continue;  // already in the body
        ShapeBuild s = c->buildShape_(rec->scale);
        if (!s.shape) continue;
        auto part = std::make_unique<Part>();
        part->trigger = c->isTrigger();
        part->hasBody = owner != nullptr;
        // Zero stands for no owner, and pairAllowed does not treat two zeros as a match.
        part->ownerId = owner ? owner->id_ : 0;
        part->offset = c->center();
        part->colliders.push_back(c);
        part->shape = std::move(s.shape);
        noteShape(*part, part->shape.get());
        if (s.keepAlive) part->keepAlive.push_back(std::move(s.keepAlive));
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(part->shape.get());
        obj->setWorldTransform(followerTransform(t, rot, part->offset));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (part->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        obj->setFriction(0.6f);
        // Triggers stay awake so that a sleeping quiet body still meets them in the
        // narrowphase.
        obj->setActivationState(part->trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
        part->object = std::move(obj);
        part->record = rec.get();
        part->record_layer = rec->layer;
        part->object->setUserPointer(part.get());
        dynamics.addCollisionObject(part->object.get(), part->proxyGroup(), -1);
        if (part->quiet())
            joinQuiet(*part);
        else
            updateTarget(*part);
        if (part->staticSolid()) {
            ++staticVersion;
            updateStaticLeaf(*part);
        }
        rec->parts.push_back(std::move(part));
    }

    // Nothing has joined the world in this case, so the record can simply be dropped.
    if (rec->parts.empty()) return;
    rec->index = records.size();
    rec->changed = &changed;
    o.transform().setWatcher_(rec.get());
    // The raw pointer outlasts moves within records, since the vector moves the unique_ptr and not
    // the Record.
    byObject[&o] = rec.get();
    records.push_back(std::move(rec));
}

// Takes the collider's unscaled centre in the object's space; transformPoint brings it to world
// space.
btTransform PhysicsWorld::Impl::followerTransform(const Transform& t, const glm::quat& rot,
                                                  const glm::vec3& offset) {
    // Built before the body joins the world; later moves go through sync().
    return btTransform(bt(rot), bt(t.transformPoint(offset)));
}

// On failure the vertices stay empty, so the next build of the object asks the source again and
// logs again if it still fails.
void PhysicsWorld::Impl::resolveMesh(MeshCollider& m) {
    std::vector<glm::vec3> v;
    std::vector<int> i;
    if (owner->meshSource_ && owner->meshSource_(m.mesh().name, v, i)) {
        m.setTriangles(std::move(v), std::move(i));
        return;
    }
    owner->world().log().error("MeshCollider on " + m.gameObject().path() + ": mesh '" +
                               m.mesh().name + "' is not available; the collider has no shape");
}

}  // namespace platform
