/*
 * Turns the enlisted render components into a RenderFrame, a flat list of camera passes, batches
 * and instances, and hands it to the GL backend. While attached, render() ages the particles and
 * calls prepare(), and frameEnd() draws the result after the GUI has been built. Meshes and
 * shadows go through one item list, which each camera culls and sorts into batches by key, an
 * index into keys_ for one mixture of mesh, texture and blending. Without a window there is no
 * backend, yet the frame and its statistics are still prepared.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/render/GlBackend.h"
#include "platform/render/ScreenEffects.h"
#include "platform/render/Window.h"

namespace platform {

namespace {

// The six planes of a view-projection's frustum, pointing inwards, normalised.
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        // glm stores columns first, so m[column][row] is gathered here into rows.
        glm::vec4 r0 = {m[0][0], m[1][0], m[2][0], m[3][0]};
        glm::vec4 r1 = {m[0][1], m[1][1], m[2][1], m[3][1]};
        glm::vec4 r2 = {m[0][2], m[1][2], m[2][2], m[3][2]};
        glm::vec4 r3 = {m[0][3], m[1][3], m[2][3], m[3][3]};
        // A point is in view when -w <= x <= w, and likewise for y and z. Each half of that is one
        // plane: x >= -w becomes (r3 + r0) . p >= 0.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // With unit normals the plane equation gives a distance in metres, which sees() can
        // compare with a radius. The lower bound avoids dividing by zero.
        for (auto& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    }
    // Rejects a sphere only when it lies wholly behind one plane: 2 m behind with radius 3 stays,
    // with radius 1 it goes. Near the frustum's corners a sphere just outside may still pass,
    // which costs a draw but loses nothing visible.
    bool sees(const glm::vec3& c, float r) const {
        for (const auto& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
        return true;
    }
};

glm::vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

Renderer::Renderer(MeshLibrary& meshes, TextureLibrary& textures, Window* window)
    : meshes_(meshes), textures_(textures), window_(window) {
    if (window_) gl_ = std::make_unique<GlBackend>(meshes_, textures_, *window_);
    // With the pools off, emit() and flash() return at once, so nothing builds up when there is no
    // backend to draw it.
    particles_.setActive(gl_ != nullptr);
}

Renderer::~Renderer() {
    // The world lets go first, so it holds no service or system pointing at a renderer whose
    // backend is gone.
    detach();
    gl_.reset();
}

// Serves one world at a time, so an earlier one is let go first. The registry becomes a service
// before the existing components are collected; from then on components enlist themselves, and one
// that is met twice is kept once by the registry.
void Renderer::attach(World& world) {
    detach();
    world_ = &world;
    registry_.clear();
    world.setService(&registry_);
    world.setService(this);
    // Physics builds mesh colliders from the same triangles; the UI draws the same textures.
    world.setService(&meshes_);
    world.setService(&textures_);
    world.setService(&particles_);
    // Remembered so that the first render() does not take the current scene for a new one and
    // clear its particles.
    particleScene_ = world.sceneLoadCount();
    world.addSystem(this, SystemOrder::Renderer);
    // Components enabled before the renderer came.
    for (auto* c : world.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) registry_.add(c);
    for (auto* c : world.findObjectsOfType<MeshRenderer>())
        if (c->isActiveAndEnabled()) registry_.add(c);
    for (auto* c : world.findObjectsOfType<Light>())
        if (c->isActiveAndEnabled()) registry_.add(c);
    for (auto* c : world.findObjectsOfType<RenderSettings>())
        if (c->isActiveAndEnabled()) registry_.add(c);
    for (auto* c : world.findObjectsOfType<BlobShadow>())
        if (c->isActiveAndEnabled()) registry_.add(c);
}

void Renderer::detach() {
    if (!world_) return;
    // Another renderer may have attached to this world since and put in its own services; those
    // are left alone. The libraries are compared one by one for the same reason.
    if (world_->service<Renderer>() == this) {
        world_->setService<Renderer>(nullptr);
        world_->setService<RenderRegistry>(nullptr);
        if (world_->service<MeshLibrary>() == &meshes_) world_->setService<MeshLibrary>(nullptr);
        if (world_->service<TextureLibrary>() == &textures_)
            world_->setService<TextureLibrary>(nullptr);
        if (world_->service<Particles>() == &particles_) world_->setService<Particles>(nullptr);
    }
    world_->removeSystem(this);
    registry_.clear();
    world_ = nullptr;
}

std::string Renderer::gpuName() const {
    return gl_ ? gl_->name() : "null";
}

// Returns the renderer's index into keys_, or -1 when there is nothing to draw. The answer is
// cached in the component with the values it was made from, so an unchanged renderer costs a few
// comparisons a frame. Adding a mesh changes the generation, so a name that was unknown is then
// tried again.
int Renderer::resolve(MeshRenderer& r) {
    auto& c = r.resolved_;
    // Alpha within a thousandth of 1 counts as opaque, which keeps rounding in a colour from
    // moving a mesh to the blended batches.
    const bool transparent = r.color.a < 0.999f;
    if (c.meshGeneration == meshes_.generation() && c.transparent == transparent &&
        c.unlit == r.unlit && c.mesh == r.mesh.name && c.texture == r.texture.name)
        return c.key;
    c.mesh = r.mesh.name;
    c.texture = r.texture.name;
    c.meshGeneration = meshes_.generation();
    c.transparent = transparent;
    c.unlit = r.unlit;
    // Set before the look-up, so a failure is cached as well and the name is not searched for
    // again each frame.
    c.key = -1;
    const int mesh = meshes_.idOf(c.mesh);
    if (mesh < 0) {
        // An empty mesh name is not reported: such a renderer just draws nothing.
        if (!c.reported && !c.mesh.empty() && world_)
            world_->log().error(r.Component::describe() + ": no mesh named '" + c.mesh +
                                "'; it is not drawn");
        c.reported = !c.mesh.empty();
        return -1;
    }
    // A renderer that names no texture draws the mesh's own, if it has one.
    const Mesh& m = meshes_.byId(mesh);
    const std::string& textureName = c.texture.empty() ? m.texture : c.texture;
    int texture = textureName.empty() ? -1 : textures_.idOf(textureName);
    if (!textureName.empty() && texture < 0) {
        if (!c.reported && world_)
            world_->log().error(r.Component::describe() + ": no texture named '" + textureName +
                                "'; drawn untextured");
        c.reported = true;
    }
    // Layered drawing goes only with the mesh's own texture, drawn opaque; another texture or a
    // see-through colour falls back to the plain way.
    const bool layered = m.layered && texture >= 0 && textureName == m.texture && !transparent;
    // Packs the choice into 64 bits: mesh from bit 0, texture + 1 from bit 31, then the two flags.
    // The + 1 turns "no texture" (-1) into 0, so mesh 3 untextured, opaque and lit gives 3, and
    // with texture 0 it gives 3 + 2^31.
    const std::uint64_t code =
        static_cast<std::uint64_t>(mesh) | static_cast<std::uint64_t>(texture + 1) << 31 |
        static_cast<std::uint64_t>(transparent) << 62 | static_cast<std::uint64_t>(r.unlit) << 63;
    // A new combination gets the next index. Keys are only appended here, so indices held by
    // components and by shadowKey_ keep their meaning.
    auto [it, added] = keyIndex_.try_emplace(code, static_cast<int>(keys_.size()));
    if (added) keys_.push_back({mesh, texture, transparent, r.unlit, layered});
    c.key = it->second;
    return c.key;
}

// The key shared by all contact shadows, worked out again only after a mesh was added. Without a
// mesh named "plane" it is -1 and no shadows are drawn.
int Renderer::shadowKey() {
    if (shadowKeyGeneration_ == meshes_.generation()) return shadowKey_;
    shadowKeyGeneration_ = meshes_.generation();
    shadowKey_ = -1;
    const int mesh = meshes_.idOf("plane");
    if (mesh < 0) return -1;
    int texture = textures_.idOf("blob_shadow");
    if (texture < 0) texture = textures_.addLazy("blob_shadow", [] { return paintBlobShadow(32); });
    // The same layout as in resolve(), with both flags set. A see-through, unlit renderer using
    // this mesh and texture therefore lands in the same batch.
    const std::uint64_t code =
        static_cast<std::uint64_t>(mesh) | static_cast<std::uint64_t>(texture + 1) << 31 |
        static_cast<std::uint64_t>(1) << 62 | static_cast<std::uint64_t>(1) << 63;
    auto [it, added] = keyIndex_.try_emplace(code, static_cast<int>(keys_.size()));
    if (added) keys_.push_back({mesh, texture, true, true, false});
    shadowKey_ = it->second;
    return shadowKey_;
}

// Contact shadows: one flat quad each, batched with the see-through meshes.
void Renderer::gatherShadows() {
    if (registry_.shadows.empty()) return;
    const int key = shadowKey();
    if (key < 0) return;
    for (const BlobShadow* s : registry_.shadows) {
        Item it;
        glm::vec4 rows[3];
        float alpha = 0;
        if (!s->place(rows, alpha)) continue;
        it.data.row0 = rows[0];
        it.data.row1 = rows[1];
        it.data.row2 = rows[2];
        it.data.color = {0, 0, 0, alpha};
        // The fourth column of the rows is the translation, which is the quad's centre.
        it.center = {rows[0].w, rows[1].w, rows[2].w};
        // Half the longer side times a little over the square root of 2 reaches the corners of a
        // square, and so covers a narrower quad too: 2 x 1 gives 1.414, where the corner is 1.118
        // away.
        it.radius = 0.5f * std::max(s->size.x, s->size.y) * 1.4143f;
        it.key = key;
        it.layer = s->gameObject().layer();
        items_.push_back(it);
    }
}

void Renderer::gatherLighting(RenderFrame& f) {
    FrameLighting& L = f.lighting;
    L = FrameLighting{};
    // Ground and sky start equal, so without settings the ambient light is the same from every
    // side.
    L.groundAmbient = L.ambient;
    if (!registry_.settings.empty()) {
        const RenderSettings& s = *registry_.settings.front();
        L.skyMode = s.skyMode;
        L.skyColor = rgb(s.skyColor);
        L.horizonColor = rgb(s.horizonColor);
        L.ambient = rgb(s.ambientColor) * s.ambientIntensity;
        L.groundAmbient =
            s.groundAmbientColor.a > 0 ? rgb(s.groundAmbientColor) * s.ambientIntensity : L.ambient;
        // Fog that ends at or before its start has no range to fade over, so it counts as off.
        L.fog = s.fog && s.fogEnd > s.fogStart;
        L.fogColor = rgb(s.fogColor);
        L.fogStart = s.fogStart;
        L.fogEnd = s.fogEnd;
    }
    bool sun = false;
    for (const Light* l : registry_.lights) {
        // Ambient lights come after the settings, which assign the ambient colour and would
        // otherwise wipe them out. They add to both halves, so the difference between sky and
        // ground stays.
        if (l->type == LightType::Ambient) {
            L.ambient += rgb(l->color) * l->intensity;
            L.groundAmbient += rgb(l->color) * l->intensity;
        } else if (!sun) {  // one sun: the first directional light
            // First means first in the registry, and removing a light there moves the last one
            // into its place, so which light is the sun can change when several are enabled.
            sun = true;
            L.toSun = -l->transform().forward();
            L.sunColor = rgb(l->color) * l->intensity;
        }
    }
}

// Builds the whole frame in frame_, which is reused, so the reference shows the new contents after
// the next call. Items are made once; then each camera counts its visible items per key, sorts the
// keys into batches and writes the instances into their ranges.
const RenderFrame& Renderer::prepare(World& world) {
    RenderFrame& f = frame_;
    f.passes.clear();
    f.batches.clear();
    f.instances.clear();
    f.stats = RenderStats{};
    if (window_) {
        f.width = window_->drawableWidth();
        f.height = window_->drawableHeight();
    } else if (auto* s = world.service<Screen>()) {
        f.width = s->width;
        f.height = s->height;
    } else {
        f.width = 1280;
        f.height = 720;
    }
    gatherLighting(f);

    // Once a frame, whatever the number of cameras: resolve, place and bound each renderer.
    items_.clear();
    f.stats.renderers = static_cast<int>(registry_.renderers.size());
    for (MeshRenderer* r : registry_.renderers) {
        if (!r->visible) continue;
        const int key = resolve(*r);
        if (key < 0) continue;
        const Mesh& mesh = meshes_.byId(keys_[static_cast<size_t>(key)].mesh);
        const glm::mat4& m = r->transform().localToWorld();
        Item it;
        // The model matrix is stored as its top three rows; the fourth is always 0, 0, 0, 1 for a
        // transform without projection.
        it.data.row0 = {m[0][0], m[1][0], m[2][0], m[3][0]};
        it.data.row1 = {m[0][1], m[1][1], m[2][1], m[3][1]};
        it.data.row2 = {m[0][2], m[1][2], m[2][2], m[3][2]};
        it.data.color = {r->color.r, r->color.g, r->color.b, r->color.a};
        it.center = glm::vec3(m * glm::vec4(mesh.boundsCenter, 1));
        // The longest column is the largest scale on any axis, so the sphere still covers a mesh
        // that is stretched unevenly: scale (1, 2, 3) makes radius 0.5 into 1.5.
        const float scale = std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                                                glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                                glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
        it.radius = mesh.boundsRadius * scale;
        it.key = key;
        it.layer = r->gameObject().layer();
        items_.push_back(it);
    }
    // Shadows join the same list and are masked, culled and batched like meshes. This must come
    // before the cameras, since it can add a key and the arrays per key are sized in that loop.
    gatherShadows();

    // Cameras by depth; equal depths keep a stable order (by creation in the registry).
    cameras_.assign(registry_.cameras.begin(), registry_.cameras.end());
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // Batches of a pass: opaque before transparent. Opaque ones go small to large, so the ground
    // and the terrain come after what stands on them and the depth test skips their hidden
    // pixels (a software rasteriser pays for every shaded pixel); then by mesh and texture.
    std::vector<int> order;
    for (Camera* cam : cameras_) {
        CameraPass pass;
        pass.viewport = cam->pixelViewport(f.width, f.height);
        // A viewport without pixels makes no pass, which also keeps the aspect ratio below from
        // dividing by zero.
        if (pass.viewport.z <= 0 || pass.viewport.w <= 0) continue;
        pass.view = cam->viewMatrix();
        pass.projection = cam->projectionMatrix(static_cast<float>(pass.viewport.z) /
                                                static_cast<float>(pass.viewport.w));
        pass.eye = cam->transform().position();
        pass.clear = cam->clearFlags;
        pass.background = cam->backgroundColor;
        pass.blur = cam->useBlur;
        pass.cullingMask = static_cast<std::uint32_t>(cam->cullingMask);
        if (const auto* nv = cam->gameObject().getComponent<NightVision>(); nv && nv->drawn()) {
            pass.nightVision.on = true;
            pass.nightVision.tint = {nv->tint.r, nv->tint.g, nv->tint.b};
            pass.nightVision.gain = nv->gain;
            pass.nightVision.noise = nv->noise;
            pass.nightVision.vignette = nv->vignette;
            // The seed changes with each such pass and wraps at 997, so it stays a small whole
            // number as a float.
            pass.nightVision.seed = static_cast<float>(++grainFrame_ % 997);
        }
        const Frustum frustum(pass.projection * pass.view);
        const auto mask = static_cast<std::uint32_t>(cam->cullingMask);
        // Pixels of radius per metre at unit view depth (perspective) or anywhere (orthographic).
        const float pixelsPerMetre =
            pass.projection[1][1] * static_cast<float>(pass.viewport.w) * 0.5f;
        const glm::vec3 ahead = cam->transform().forward();
        const bool ortho = cam->orthographic;
        // At 60 degrees and 720 pixels, a metre at depth 1 spans about 623 pixels, so a radius of
        // 1 m at 100 m covers about 6. A limit of 0 or less turns the test off.
        auto tooSmall = [&](const Item& it) {
            if (minPixelRadius_ <= 0) return false;
            if (ortho) return it.radius * pixelsPerMetre < minPixelRadius_;
            const float depth = glm::dot(it.center - pass.eye, ahead);
            // Multiplying by the depth avoids a division. Something the camera stands inside, or
            // whose centre is behind it, is not dropped as too small.
            return depth > it.radius && it.radius * pixelsPerMetre < minPixelRadius_ * depth;
        };

        counts_.assign(keys_.size(), 0);
        reach_.assign(keys_.size(), 0.0f);
        for (Item& it : items_) {
            // Mask 5 draws layers 0 and 2. The range is tested first because shifting a 32-bit
            // value by 32 or more is undefined.
            const bool inMask = it.layer >= 0 && it.layer < 32 && (mask >> it.layer & 1u);
            if (!inMask) continue;
            if (!frustum.sees(it.center, it.radius) || tooSmall(it)) {
                // Counted per camera, so an item outside two views adds 2; one hidden by the mask
                // adds nothing.
                ++f.stats.culled;
                // Maps 0 to -1 and 4 to -5, so key 0 can be marked too, which a plain minus sign
                // would not do. Applying it again gives the key back.
                it.key = -1 - it.key;  // marked for this pass, restored below
                continue;
            }
            ++counts_[static_cast<size_t>(it.key)];
            reach_[static_cast<size_t>(it.key)] =
                std::max(reach_[static_cast<size_t>(it.key)], it.radius);
        }
        order.clear();
        for (size_t k = 0; k < keys_.size(); ++k)
            if (counts_[k]) order.push_back(static_cast<int>(k));
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const Key &ka = keys_[static_cast<size_t>(a)], &kb = keys_[static_cast<size_t>(b)];
            if (ka.transparent != kb.transparent) return kb.transparent;
            if (!ka.transparent) {
                // Whole metres, so near-equal sizes still group by mesh.
                const float ra = std::floor(reach_[static_cast<size_t>(a)]),
                            rb = std::floor(reach_[static_cast<size_t>(b)]);
                // Radii 0.5 and 0.9 both count as 0 and go on to be ordered by mesh, while 12.3
                // comes after them.
                if (ra != rb) return ra < rb;
            }
            if (ka.mesh != kb.mesh) return ka.mesh < kb.mesh;
            if (ka.texture != kb.texture) return ka.texture < kb.texture;
            // Two keys differ in at least one of mesh, texture, transparency and unlit, so this
            // last step leaves no ties.
            return ka.unlit < kb.unlit;
        });
        pass.firstBatch = static_cast<std::uint32_t>(f.batches.size());
        // counts_ becomes each key's write cursor into the instance array.
        auto cursor = static_cast<std::uint32_t>(f.instances.size());
        // Gives each batch its range by a running sum. With 10 instances from earlier cameras and
        // counts of 3 and 2, the batches start at 10 and 13 and the array grows to 15.
        for (int k : order) {
            const Key& key = keys_[static_cast<size_t>(k)];
            DrawBatch b;
            b.mesh = key.mesh;
            b.texture = key.texture;
            b.transparent = key.transparent;
            b.unlit = key.unlit;
            b.layered = key.layered;
            b.first = cursor;
            b.count = counts_[static_cast<size_t>(k)];
            counts_[static_cast<size_t>(k)] = cursor;
            cursor += b.count;
            f.batches.push_back(b);
        }
        f.instances.resize(cursor);
        // Must accept exactly the items counted above: one more would write past its batch into
        // the next one's range.
        for (Item& it : items_) {
            if (it.key < 0) {
                // Restored for the next camera, which tests the same items against its own view.
                it.key = -1 - it.key;
                continue;
            }
            const bool inMask = it.layer >= 0 && it.layer < 32 && (mask >> it.layer & 1u);
            if (!inMask) continue;
            // The cursor moves on with each write, so items keep their list order within a batch.
            f.instances[counts_[static_cast<size_t>(it.key)]++] = it.data;
        }
        pass.batchCount = static_cast<std::uint32_t>(f.batches.size()) - pass.firstBatch;
        f.stats.batches += static_cast<int>(pass.batchCount);
        // A pass with no batches is kept as well, because it still carries the camera's clear mode
        // and background.
        f.passes.push_back(pass);
    }
    f.stats.cameras = static_cast<int>(f.passes.size());
    f.stats.drawn = static_cast<int>(f.instances.size());
    gatherParticles(f);
    return f;
}

// Gathers particles once for the whole frame and not per camera; each batch carries its layer
// instead. It reads what Particles::update() last filled in.
void Renderer::gatherParticles(RenderFrame& f) {
    f.particles.clear();
    f.particleInstances.clear();
    f.flash = particles_.light();
    const int kinds = particles_.kindCount();
    // Marks lie under the puffs; glowing ones, added onto what is there, go last.
    for (int pass = 0; pass < 3; ++pass)
        for (int k = 0; k < kinds; ++k) {
            const ParticleKind& kind = particles_.kind(k);
            // Flat marks go in the first sweep whatever their blend, then blended billboards, then
            // additive ones.
            const int order = kind.facing == ParticleFacing::Flat     ? 0
                              : kind.blend == ParticleBlend::Additive ? 2
                                                                      : 1;
            const auto& drawn = particles_.instances(k);
            if (order != pass || drawn.empty()) continue;
            int& tex = particles_.textureSlot(k);
            // -2 means not looked up yet. The result is stored through the reference, -1 for no
            // texture included, so the name is searched for once until the kind is defined again.
            if (tex == -2) tex = kind.texture.empty() ? -1 : textures_.idOf(kind.texture);
            ParticleBatch b;
            b.kind = k;
            b.texture = tex;
            b.blend = kind.blend;
            b.facing = kind.facing;
            b.shaded = kind.shaded;
            b.layer = kind.layer;
            b.first = static_cast<std::uint32_t>(f.particleInstances.size());
            b.count = static_cast<std::uint32_t>(drawn.size());
            f.particleInstances.insert(f.particleInstances.end(), drawn.begin(), drawn.end());
            f.particles.push_back(b);
        }
}

void Renderer::frameBegin(World&) {
    if (gl_) gl_->guiNewFrame();
}

// The order matters: old particles are cleared, the rest are aged and their instances rebuilt, and
// only then does prepare() copy them into the frame.
void Renderer::render(World& world) {
    // A new scene starts with none of the last one's sparks or marks.
    if (world.sceneLoadCount() != particleScene_) {
        particleScene_ = world.sceneLoadCount();
        particles_.clear();
    }
    particles_.update(static_cast<float>(world.time().deltaTime));
    prepare(world);
}

// The scene is drawn once the GUI has built its frame: a full-screen veil in it (a dim behind
// a lesson or a menu) is folded into the scene's colours rather than blended over it.
void Renderer::frameEnd(World&) {
    if (!gl_) return;
    // Textures not yet on the GPU go up before the draw starts: painting one may render a
    // picture of models, which must not happen in the middle of the scene.
    for (const DrawBatch& b : frame_.batches)
        if (b.texture >= 0) textures_.gpuHandle(b.texture);
    for (const ParticleBatch& b : frame_.particles)
        if (b.texture >= 0) textures_.gpuHandle(b.texture);
    gl_->draw(frame_);
    // With presenting off, the scene is drawn but there is no GUI, read-back or swap, and a
    // requested capture stays pending.
    if (!present_) return;
    gl_->drawGui();
    // Read after the GUI so that the picture includes it, and before the swap, after which the
    // back buffer's contents are undefined. A single request is used up here, while keepLast_
    // reads every presented frame.
    if (captureNext_ || keepLast_) {
        gl_->readPixels(frame_.width, frame_.height, captured_);
        captureNext_ = false;
    }
    gl_->swap();
}

// Saves the picture last read back by frameEnd() and does not draw one itself. Returns false on
// failure, with the reason logged if a world is attached.
bool Renderer::screenshot(const std::string& path) {
    std::string error;
    // A width of 0 means nothing has been read back yet.
    if (captured_.width == 0) {
        error = gl_ ? "no frame has been read back yet (ask for it before the frame: "
                      "captureNextFrame or "
                      "keepLastFrame)"
                    : "there is no picture to save without a window or an offscreen context";
    } else if (writePng(path, captured_, error)) {
        return true;
    }
    if (world_) world_->log().error("screenshot " + path + ": " + error);
    return false;
}

void Renderer::prepareGui() {
    if (gl_) gl_->guiNewFrame();
}

void Renderer::releaseGui() {
    if (gl_) gl_->releaseGui();
}

}  // namespace platform
