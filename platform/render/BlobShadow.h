#pragma once
// A contact shadow: a soft dark patch on the ground under an object, so that a figure or a
// vehicle stands on the ground rather than floating over it. One flat quad with a shared
// soft round texture, drawn instanced with the other see-through things; no light is traced.
//
// The patch lies at the object's origin (where it stands), turned with it, `size` metres
// across its x and along its z, `offset` moving its centre in the object's x and z. With
// `follow` set it slides under that object instead (a falling body's pelvis), and fades out
// as that object rises more than `fadeHeight` above where it was when the shadow came on
// (a jump). It floats `lift` above the origin's height: clear of a floor laid a little above
// the ground the object stands on, and of the ground's facets at a glancing view. With `liftOff`
// the patch stays on the ground the object stood on when the shadow came on, and fades as the
// object itself climbs (a helicopter taking off). A game may add a texture named "blob_shadow" of
// its own; otherwise the renderer paints one on first use.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {

class BlobShadow : public Component {
    KV_COMPONENT(BlobShadow)
  public:
    glm::vec2 size{1, 1};
    glm::vec2 offset{0, 0};
    float opacity = 0.5f;
    Ref<GameObject> follow;
    float fadeHeight = 1.5f;
    bool liftOff = false;
    float lift = 0.15f;

    static void describe(ClassBuilder<BlobShadow>& b);
    void onEnable() override;
    void onDisable() override;

    // Where the patch goes this frame: its world matrix (rows of an affine 3x4, as the
    // renderer's instances take it) and its opacity; false when there is nothing to draw.
    bool place(glm::vec4 rows[3], float& alpha) const;

    int registryIndex_ = -1;
    float restHeight_ = 0;   // follow's height above the origin when the shadow came on
    float startHeight_ = 0;  // the origin's height then
};

// The soft round patch: opaque black at the middle fading to clear at the rim.
struct Bitmap;
Bitmap paintBlobShadow(int size);

}  // namespace platform
