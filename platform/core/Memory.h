#pragma once
// Small helpers for the hot paths of the frame.
#include <cstddef>
#include <type_traits>
#include <vector>

namespace platform {

// An address of its own for each type (cv-qualifiers ignored): look-ups keyed by type compare
// it instead of hashing the type's name.
template <class T>
inline constexpr char typeKeyOf = 0;
template <class T>
constexpr const void* typeKey() {
    return &typeKeyOf<std::remove_cv_t<T>>;
}

// Asks for the cache lines of [p, p + bytes): the walks over scattered objects are a chain of
// misses otherwise.
inline void prefetchLines(const void* p, std::size_t bytes) {
    const char* c = static_cast<const char*>(p);
    for (std::size_t k = 0; k < bytes; k += 64) __builtin_prefetch(c + k);
}

// In a walk over `list` (components, agents: anything with gameObject()), at entry i: asks
// for the entry sixteen ahead and for the object state of the one eight ahead (its pointer is
// in the entry asked for eight steps ago). At half those distances the walk still waited.
template <class T>
void prefetchAhead(const std::vector<T*>& list, std::size_t i) {
    if (i + 16 < list.size() && list[i + 16]) __builtin_prefetch(list[i + 16]);
    if (i + 8 < list.size() && list[i + 8])
        __builtin_prefetch(list[i + 8]->gameObject().stateAddress_());
}

}  // namespace platform
