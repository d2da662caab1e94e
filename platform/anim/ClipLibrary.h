#pragma once
// Clips by name. The world's library is a service (World::setService<ClipLibrary>); in a
// world without one, players find no clips. Names are exact and case-sensitive, as scene
// files give them.
//
// Clip files (assets/clips/*.json) hold:
//   { "clips": [ { "name": "DoorOpening", "length": 1.5, "wrap": "ClampForever",
//                  "tracks": [ { "path": "Door", "relative": true, "interpolation": "Linear",
//                                "position": [[t, x, y, z], ...],
//                                "rotation": [[t, xDeg, yDeg, zDeg], ...],   // Euler degrees
//                                "scale":    [[t, x, y, z], ...] } ],
//                  "properties": [ { "path": "", "property": "alpha", "keys": [[t, v], ...] } ] }
//                  ],
//     "aliases": { "HitFromFront": "hit", "Run": { "clip": "run", "wrap": "Loop" } } }
// "length" 0 or absent means the last key's time; "wrap" defaults to Once. An alias is a
// copy of another clip (built in, or from any file of the same load) under a new name.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace platform {

using ClipPtr = std::shared_ptr<const AnimationClip>;

class ClipLibrary {
  public:
    // Add or replace the clip of that name. A clip with no name or a non-positive length
    // is refused (false).
    bool add(AnimationClip clip);
    // `name` becomes a copy of `existing` (optionally with another wrap mode). False if
    // `existing` is unknown.
    bool alias(std::string name, std::string_view existing, WrapMode wrap = WrapMode::Default);
    ClipPtr find(std::string_view name) const;
    bool contains(std::string_view name) const { return clips_.count(name) != 0; }
    std::vector<std::string> names() const;  // sorted, for validators and tools
    size_t size() const { return clips_.size(); }
    void clear() { clips_.clear(); }

    // Load clip files. Each problem is appended to `errors` as "origin: clip 'x': field: what";
    // a clip with a problem is skipped, the rest of the file still loads. Return the number
    // of clips and aliases added.
    int loadJson(std::string_view text, const std::string& origin,
                 std::vector<std::string>& errors);
    int loadFile(const std::string& path, std::vector<std::string>& errors);
    int loadDirectory(const std::string& dir,
                      std::vector<std::string>& errors);  // every *.json, by name

  private:
    struct PendingAlias {
        std::string name, existing, origin;
        WrapMode wrap;
    };
    int parse(std::string_view text, const std::string& origin, std::vector<std::string>& errors,
              std::vector<PendingAlias>& aliases);
    int resolve(std::vector<PendingAlias>& aliases, std::vector<std::string>& errors);

    std::map<std::string, ClipPtr, std::less<>> clips_;
};

}  // namespace platform
