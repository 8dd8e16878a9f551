/*
 * Turns clip JSON into keyframe lists and answers what a track or the root motion is at a given
 * time. FromJson checks the data and brings both root motion forms to plain key lists, so the
 * sampling code knows one form only. Playback time goes through ClipTime, which wraps or clamps
 * it, and then to Sample, which blends the two keys around it. The root functions add the travel
 * of finished loops on top, so motion carries on across the wrap instead of snapping back.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {

// Marked noreturn so the parsing code can go on after a failed check as if the value were good.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

float Number(const nlohmann::json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number");
    return j.get<float>();
}

// [[t, v...], ...] with `width` values per key, times rising.
std::vector<AnimationClip::Key> ReadKeys(const nlohmann::json& j, int width,
                                         const std::string& where) {
    if (!j.is_array() || j.empty()) Fail(where, "expected a list of keys [time, values...]");
    std::vector<AnimationClip::Key> keys;
    for (size_t k = 0; k < j.size(); ++k) {
        const std::string at = where + "[" + std::to_string(k) + "]";
        const auto& e = j[k];
        // The extra entry is the time: a position key has width 3 and so four numbers, a yaw key
        // has width 1 and so two.
        if (!e.is_array() || static_cast<int>(e.size()) != width + 1)
            Fail(at, "expected " + std::to_string(width + 1) + " numbers");
        AnimationClip::Key key;
        key.time = Number(e[0], at);
        // Components beyond width stay 0, so a yaw key ends up with its degrees in x.
        float v[3] = {0, 0, 0};
        for (int c = 0; c < width; ++c) v[c] = Number(e[c + 1], at);
        key.value = {v[0], v[1], v[2]};
        // Equal times are allowed and make a jump: inside a track, keys of value 0 and 5 both at 1
        // s approach the first value before 1 s and give 5 from 1 s on.
        if (!keys.empty() && key.time < keys.back().time) Fail(at, "key times must not go back");
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

// Expects keys sorted by time, as ReadKeys ensures; an empty list gives zero.
Vector3 AnimationClip::Sample(const std::vector<Key>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The two end checks above guarantee that it is neither the
    // first key nor past the end, so both it and the key before it can be read.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Key& k) { return v < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1.0f;
    return Vector3::Lerp(a.value, b.value, f);
}

// For a 2 s clip, 5 s of play gives 1 s when looping and 2 s when not.
float AnimationClip::ClipTime(double elapsed) const {
    if (length <= 0) return 0;
    if (!loop) return static_cast<float>(std::clamp(elapsed, 0.0, static_cast<double>(length)));
    double t = std::fmod(elapsed, static_cast<double>(length));
    // fmod keeps the sign of elapsed, so -0.5 s in a 2 s loop comes out as -0.5 and is moved to
    // 1.5.
    if (t < 0) t += length;
    return static_cast<float>(t);
}

Vector3 AnimationClip::RootPositionAfter(double elapsed) const {
    if (rootPosition.empty()) return {};
    // Subtracted throughout, so a track whose first key is not zero still starts with no offset.
    Vector3 start = Sample(rootPosition, 0);
    if (!loop || length <= 0) return Sample(rootPosition, ClipTime(elapsed)) - start;
    // floor matches the wrapping in ClipTime for negative time too. With a 2 s clip that moves 4
    // units evenly, -0.5 s counts as -1 loops plus the offset at 1.5 s: -4 + 3 = -1.
    double loops = std::floor(elapsed / length);
    Vector3 perLoop = Sample(rootPosition, length) - start;
    return perLoop * static_cast<float>(loops) + (Sample(rootPosition, ClipTime(elapsed)) - start);
}

float AnimationClip::RootYawAfter(double elapsed) const {
    if (rootYaw.empty()) return 0;
    float start = Sample(rootYaw, 0).x;
    if (!loop || length <= 0) return Sample(rootYaw, ClipTime(elapsed)).x - start;
    double loops = std::floor(elapsed / length);
    float perLoop = Sample(rootYaw, length).x - start;
    // The angle is not reduced to one turn: 90 degrees per loop reads 450 after five loops.
    return perLoop * static_cast<float>(loops) + (Sample(rootYaw, ClipTime(elapsed)).x - start);
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& data,
                                                             const std::string& name) {
    if (!data.is_object()) Fail(name, "a clip is an object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    // Unknown top-level fields are refused, so a misspelled one is reported instead of quietly
    // leaving a default in place.
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        if (key != "length" && key != "loop" && key != "tracks" && key != "rootMotion")
            Fail(name, "unknown field \"" + key + "\"");
    }
    // Read before rootMotion, which uses the length as the time of its last key. Without the field
    // the default of 1 s stands.
    if (data.contains("length")) clip->length = Number(data["length"], "length");
    if (clip->length <= 0) Fail("length", "must be more than 0 seconds");
    if (data.contains("loop")) {
        if (!data["loop"].is_boolean()) Fail("loop", "expected true or false");
        clip->loop = data["loop"].get<bool>();
    }
    if (data.contains("tracks")) {
        const auto& tracks = data["tracks"];
        if (!tracks.is_array()) Fail("tracks", "expected a list");
        for (size_t k = 0; k < tracks.size(); ++k) {
            const std::string at = "tracks[" + std::to_string(k) + "]";
            const auto& t = tracks[k];
            if (!t.is_object()) Fail(at, "expected an object");
            Track track;
            if (t.contains("path")) {
                if (!t["path"].is_string()) Fail(at + ".path", "expected text");
                track.path = t["path"].get<std::string>();
            }
            if (!t.contains("property") || !t["property"].is_string())
                Fail(at + ".property", "expected \"position\", \"rotation\" or \"scale\"");
            const std::string prop = t["property"].get<std::string>();
            if (prop == "position")
                track.property = Property::Position;
            else if (prop == "rotation")
                track.property = Property::Rotation;
            else if (prop == "scale")
                track.property = Property::Scale;
            else
                Fail(at + ".property", "unknown property \"" + prop + "\"");
            if (!t.contains("keys")) Fail(at + ".keys", "missing");
            track.keys = ReadKeys(t["keys"], 3, at + ".keys");
            clip->tracks.push_back(std::move(track));
        }
    }
    if (data.contains("rootMotion")) {
        const auto& rm = data["rootMotion"];
        if (!rm.is_object()) Fail("rootMotion", "expected an object");
        if (rm.contains("position")) {
            const auto& p = rm["position"];
            // A number in first place marks a total displacement, since the entries of a key list
            // are arrays. The total becomes two keys, so 1.2 over a 1 s clip gives 0.6 at 0.5 s.
            if (p.is_array() && p.size() == 3 && p[0].is_number()) {
                clip->rootPosition = {
                    {0, {}},
                    {clip->length,
                     {Number(p[0], "rootMotion.position"), Number(p[1], "rootMotion.position"),
                      Number(p[2], "rootMotion.position")}}};
            } else {
                clip->rootPosition = ReadKeys(p, 3, "rootMotion.position");
            }
        }
        if (rm.contains("yaw")) {
            const auto& y = rm["yaw"];
            // A single number is the total turn, spread evenly over the clip in the same way.
            if (y.is_number())
                clip->rootYaw = {{0, {}}, {clip->length, {y.get<float>(), 0, 0}}};
            else
                clip->rootYaw = ReadKeys(y, 1, "rootMotion.yaw");
        }
    }
    return clip;
}

}  // namespace engine
