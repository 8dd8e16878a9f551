#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

// Keyframed motion of some transforms over `length` seconds, plus an
// optional root-motion displacement. Tracks name their object by a path of
// child names from the animated object ("" is the object itself) and key one
// local property: position, rotation (Euler degrees, keyed per axis, so a
// key may turn more than half a circle) or scale. Values between keys are
// linear; before the first key and after the last the nearest key holds.
//
// File form (assets/animation/clips/<name>.json):
//   {"length": 1.0, "loop": true,
//    "tracks": [{"path": "Hips/LeftLeg", "property": "rotation",
//                "keys": [[0, 25, 0, 0], [0.5, -25, 0, 0], [1, 25, 0, 0]]}],
//    "rootMotion": {"position": [0, 0, 1.2], "yaw": 0}}
// rootMotion.position is either the total displacement over the clip
// (walked evenly) or keys [[t, x, y, z], ...] of the offset from the start;
// yaw (degrees about the up axis) is a total or keys [[t, deg], ...]. Root
// motion is in the animated object's own axes.
class AnimationClip {
public:
    enum class Property { Position, Rotation, Scale };
    struct Key {
        float time = 0;
        Vector3 value;
    };
    struct Track {
        std::string path;
        Property property = Property::Rotation;
        std::vector<Key> keys;
    };

    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Key> rootPosition;  // offsets from the start
    std::vector<Key> rootYaw;       // value.x holds degrees

    // Track value at clip time `t` (seconds, already wrapped or clamped).
    static Vector3 Sample(const std::vector<Key>& keys, float t);
    // Clip time for `elapsed` seconds of play: wrapped when looping, else clamped.
    float ClipTime(double elapsed) const;
    bool hasRootMotion() const { return !rootPosition.empty() || !rootYaw.empty(); }
    // Root offset from the clip's start after `elapsed` seconds of play,
    // counting every finished loop.
    Vector3 RootPositionAfter(double elapsed) const;
    float RootYawAfter(double elapsed) const;

    // Reads the file form; throws std::runtime_error naming the field at fault.
    static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& data,
                                                         const std::string& name);
};

}  // namespace engine
