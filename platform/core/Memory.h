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

// A list kept for its memory: a walk takes the list (what it calls may add to it again), the
// list goes on in the spare's memory, and the walk gives its own back when done. Frame after
// frame neither allocates.
template <class T>
std::vector<T> fromSpare(std::vector<T>& spare) {  // an empty list in the spare's memory
    std::vector<T> list = std::move(spare);
    list.clear();
    return list;
}
template <class T>
std::vector<T> takeList(std::vector<T>& list, std::vector<T>& spare) {
    std::vector<T> taken = std::move(list);
    list = fromSpare(spare);
    return taken;
}
template <class T>
void keepSpare(std::vector<T>& used, std::vector<T>& spare) {
    used.clear();
    if (used.capacity() > spare.capacity()) spare = std::move(used);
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
