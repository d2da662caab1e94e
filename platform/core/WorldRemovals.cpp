// The frame's removals (stage 7): the objects and components whose destroy was requested get
// their last calls and are freed, and the lists that named them close up. Main thread, at the
// end of a frame (and in shutdown); nothing else runs while an object is being freed.
#include <cstdint>

#include "platform/core/Memory.h"
#include "platform/core/World.h"

namespace platform {

namespace {
// A set of addresses for many look-ups of a few: open addressing, a quarter full.
template <class T>
class AddressSet {
  public:
    // `storage`: the table's memory, the caller's to keep between sets.
    AddressSet(const std::vector<T*>& items, std::vector<const T*>& storage) : slots_(storage) {
        size_t n = 16;
        while (n < items.size() * 4) n *= 2;
        slots_.assign(n, nullptr);
        for (T* c : items)
            for (size_t i = slot(c);; i = (i + 1) & (n - 1))
                if (!slots_[i] || slots_[i] == c) {
                    slots_[i] = c;
                    break;
                }
    }
    bool contains(const T* c) const {
        for (size_t i = slot(c);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == c) return true;
            if (!slots_[i]) return false;
        }
    }

  private:
    size_t slot(const T* c) const {
        const auto a = reinterpret_cast<std::uintptr_t>(c);
        return static_cast<size_t>((a >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (slots_.size() - 1);
    }
    std::vector<const T*>& slots_;
};
}  // namespace

void World::compactLists(const std::vector<Component*>& gone) {
    // By address, against the set of what went: reading a flag through every entry touched
    // every live component of the world each frame.
    const AddressSet<Component> dead(gone, compactSlots_);
    auto drop = [&](Component* c) { return c == nullptr || dead.contains(c); };
    // A list is walked only if one of the gone is in it (its class has that call): a
    // frame's shots and effects are in few of them.
    std::uint32_t calls = 0;
    for (const Component* c : gone) calls |= c->listedCalls_;
    if (calls & CallMask::Update) std::erase_if(updateList_, drop);
    if (calls & CallMask::LateUpdate) std::erase_if(lateList_, drop);
    if (calls & CallMask::FixedUpdate) std::erase_if(fixedList_, drop);
    if (calls & CallMask::OnGUI) std::erase_if(guiList_, drop);
    std::erase_if(startList_, drop);  // also holds the started, nulled
    listsDirty_ = false;
}

void World::applyDestroys() {
    // onDestroy may destroy more; loop until nothing is queued.
    for (int round = 0; round < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty());
         ++round) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto* c : comps) {
            if (c->gameObject().destroyRequested_) continue;  // goes with its object below
            stopRoutines(*c);
            callDisable(*c);
            if (c->awoken_ && (c->classInfo().calls & CallMask::OnDestroy))
                guarded(*c, "onDestroy", [&] { c->onDestroy(); });
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        // The lists below keep their memory in spares between frames.
        std::vector<GameObject*> all = fromSpare(goneObjectsSpare_);
        for (auto* o : objs) {
            std::vector<GameObject*> stack{o};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                all.push_back(g);
                for (auto* ch : g->children_) stack.push_back(ch);
            }
        }
        for (auto* g : all) {
            g->componentsChanged_();
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                c->destroyRequested_ = true;
                stopRoutines(*c);
                callDisable(*c);
                if (c->awoken_ && (c->classInfo().calls & CallMask::OnDestroy))
                    guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            }
        }
        for (auto* g : all)
            for (auto* s : systems_) s->objectDestroyed(*g);
        // Unlink and free. Lists hold raw pointers: compact them first.
        std::vector<Component*> gone = fromSpare(goneComponentsSpare_);
        gone.assign(comps.begin(), comps.end());
        for (auto* g : all)
            for (auto& c : g->components_) gone.push_back(c.get());
        compactLists(gone);
        for (auto* c : comps) {
            if (c->gameObject().destroyRequested_) continue;
            auto& v = c->gameObject().components_;
            for (auto& up : v)
                if (up.get() == c) up.reset();
            std::erase(v, nullptr);
        }
        for (auto* o : objs)
            if (o->parent_ && !o->parent_->destroyRequested_) std::erase(o->parent_->children_, o);
        for (auto* g : all) {
            unlistName_(*g, g->name_);
            g->severHandles();
            g->inWorld_ = false;
        }
        // Each leaves a hole in the object list, found by its serial; the objects go in the
        // order they were made, as when the list closed up at once.
        std::sort(all.begin(), all.end(),
                  [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
        for (auto* g : all) {
            const auto at = std::lower_bound(
                objects_.begin(), objects_.end(), g->serial_,
                [](const Slot& slot, std::uint64_t serial) { return slot.serial < serial; });
            if (at == objects_.end() || at->object.get() != g) continue;
            at->object.reset();
            ++objectHoles_;
        }
        if (objectHoles_ * 2 > objects_.size()) {
            std::erase_if(objects_, [](const Slot& slot) { return !slot.object; });
            objectHoles_ = 0;
        }
        keepSpare(all, goneObjectsSpare_);
        keepSpare(gone, goneComponentsSpare_);
    }
    if (listsDirty_) compactLists({});
}

}  // namespace platform
