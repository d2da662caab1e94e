#pragma once
// What there is to draw: the render components that are active and enabled. Components add
// and remove themselves through the world's RenderRegistry service (set by the renderer),
// so the renderer never walks the scene. Main thread only.
#include <vector>

#include "platform/render/BlobShadow.h"
#include "platform/render/RenderComponents.h"

namespace platform {

class RenderRegistry {
  public:
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> renderers;
    std::vector<Light*> lights;
    std::vector<RenderSettings*> settings;
    std::vector<BlobShadow*> shadows;

    void add(Camera* c) { insert(cameras, c); }
    void add(MeshRenderer* c) { insert(renderers, c); }
    void add(Light* c) { insert(lights, c); }
    void add(RenderSettings* c) { insert(settings, c); }
    void add(BlobShadow* c) { insert(shadows, c); }
    void remove(Camera* c) { erase(cameras, c); }
    void remove(MeshRenderer* c) { erase(renderers, c); }
    void remove(Light* c) { erase(lights, c); }
    void remove(RenderSettings* c) { erase(settings, c); }
    void remove(BlobShadow* c) { erase(shadows, c); }

    void clear() {
        forget(cameras);
        forget(renderers);
        forget(lights);
        forget(settings);
        forget(shadows);
    }

  private:
    // Each component keeps its index here: adding and removing are O(1), and a component
    // that belonged to an earlier registry is told apart by the entry not matching.
    template <class T>
    static void insert(std::vector<T*>& v, T* c) {
        if (c->registryIndex_ >= 0 && static_cast<size_t>(c->registryIndex_) < v.size() &&
            v[static_cast<size_t>(c->registryIndex_)] == c)
            return;
        c->registryIndex_ = static_cast<int>(v.size());
        v.push_back(c);
    }
    template <class T>
    static void erase(std::vector<T*>& v, T* c) {
        const auto i = static_cast<size_t>(c->registryIndex_);
        if (c->registryIndex_ < 0 || i >= v.size() || v[i] != c) return;
        v[i] = v.back();
        v[i]->registryIndex_ = static_cast<int>(i);
        v.pop_back();
        c->registryIndex_ = -1;
    }
    template <class T>
    static void forget(std::vector<T*>& v) {
        for (auto* c : v) c->registryIndex_ = -1;
        v.clear();
    }
};

}  // namespace platform
