/*
 * Holds immutable clips by name behind shared pointers, so replacing or clearing an entry leaves a
 * clip alive for whoever still holds it. Loading text has two steps: the clips are parsed first
 * while aliases are put aside, then resolve() adds those, so an alias may stand before its target.
 */
#include "platform/anim/ClipLibrary.h"

namespace platform {

bool ClipLibrary::add(AnimationClip clip) {
    if (clip.name.empty() || !(clip.length > 0)) return false;
    // Copied first, because the clip is moved from in the statement that uses the name as key.
    std::string name = clip.name;
    clips_[name] = std::make_shared<const AnimationClip>(std::move(clip));
    return true;
}

bool ClipLibrary::alias(std::string name, std::string_view existing, WrapMode wrap) {
    ClipPtr src = find(existing);
    if (!src || name.empty()) return false;
    // A full copy, so replacing the source clip later does not change the alias.
    AnimationClip copy = *src;
    copy.name = std::move(name);
    if (wrap != WrapMode::Default) copy.wrapMode = wrap;
    return add(std::move(copy));
}

ClipPtr ClipLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (auto& [n, c] : clips_) out.push_back(n);
    return out;
}

int ClipLibrary::loadJson(std::string_view text, const std::string& origin,
                          std::vector<std::string>& errors) {
    std::vector<PendingAlias> aliases;
    int n = parse(text, origin, errors, aliases);
    return n + resolve(aliases, errors);
}

int ClipLibrary::resolve(std::vector<PendingAlias>& aliases, std::vector<std::string>& errors) {
    // Aliases of aliases resolve in any order: retry until a pass makes no progress.
    int added = 0;
    bool progress = true;
    while (progress && !aliases.empty()) {
        progress = false;
        for (size_t i = 0; i < aliases.size();) {
            auto& a = aliases[i];
            if (alias(a.name, a.existing, a.wrap)) {
                ++added;
                progress = true;
                // The next entry slides into slot i, so i stays. If A names B and B names an
                // existing clip, the first pass adds only B and the second adds A.
                aliases.erase(aliases.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    // What remains has an unknown target, an empty name, or aliases that only name each other.
    for (auto& a : aliases)
        errors.push_back(a.origin + ": alias '" + a.name + "': no clip named '" + a.existing + "'");
    aliases.clear();
    return added;
}

}  // namespace platform
