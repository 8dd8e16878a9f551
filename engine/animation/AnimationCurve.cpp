/*
 * Evaluates keyed curves and converts them to and from JSON. Evaluate first brings the time into
 * the keyed range with WrapTime, then finds the segment around it and blends the segment's end
 * values and slopes. The segment arithmetic divides by the time between keys, so key times must
 * rise strictly; the reader enforces this, and curves built in code must keep to it as well. Read
 * and Write share a short form, a bare key list, for curves that clamp at both ends.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
float PositiveMod(float x, float m) {
    // fmod keeps the sign of x, so -0.5 with m = 2 gives -0.5, which the next line lifts to 1.5.
    float r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

float Slope(const AnimationCurve::Key& a, const AnimationCurve::Key& b) {
    return (b.value - a.value) / (b.time - a.time);
}
}  // namespace

// Needs keys that span some time, since Loop and PingPong take a remainder by the length. Times
// within the range, both ends included, come back unchanged.
float AnimationCurve::WrapTime(float time) const {
    const float first = keys.front().time, last = keys.back().time;
    const float length = last - first;
    const bool before = time < first;
    if (!before && time <= last) return time;
    switch (before ? preWrap : postWrap) {
        case Wrap::Clamp:
            return before ? first : last;
        case Wrap::Loop:
            // With keys from 1 to 3, time 3.5 is 2.5 past the first key, which wraps to 0.5 and
            // gives 1.5.
            return first + PositiveMod(time - first, length);
        case Wrap::PingPong: {
            // One full cycle is there and back, twice the length. With keys from 1 to 3, time 3.5
            // gives u = 2.5, past the turn at 2, so it folds to 1.5 and the result is 2.5.
            float u = PositiveMod(time - first, 2 * length);
            return first + (u > length ? 2 * length - u : u);
        }
    }
    return time;
}

// The automatic slope reads the key before, so k must be at least 1; OutSlope likewise needs a key
// after k. Evaluate asks only for the inner sides of a segment, which satisfies both.
float AnimationCurve::InSlope(size_t k) const {
    return keys[k].inSlope ? *keys[k].inSlope : Slope(keys[k - 1], keys[k]);
}

float AnimationCurve::OutSlope(size_t k) const {
    return keys[k].outSlope ? *keys[k].outSlope : Slope(keys[k], keys[k + 1]);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // A single key has no segment and no length to wrap by, so it is answered here.
    if (keys.size() == 1) return keys.front().value;
    time = WrapTime(time);
    // The segment [k, k + 1] that holds the time; the last key ends the last segment.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    size_t k = static_cast<size_t>(std::distance(keys.begin(), after));
    // With keys at 0, 1 and 2, time 1 finds index 2 and starts segment 1; time 2 finds index 3,
    // which is clamped to 2 and also gives segment 1, at its end.
    k = std::clamp<size_t>(k, 1, keys.size() - 1) - 1;
    const Key& a = keys[k];
    const Key& b = keys[k + 1];
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Slopes are per second while s runs from 0 to 1, hence the factor dt. At s = 0.5 the values
    // weigh 0.5 each and the slopes 0.125 and -0.125, so equal slopes cancel out there.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * OutSlope(k) +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * dt * InSlope(k + 1);
}

namespace {
float ReadNumber(const nlohmann::json& j, const char* what) {
    if (!j.is_number()) throw FieldError(std::string("expected a number for the ") + what);
    const float v = j.get<float>();
    // Checked after narrowing to float, because a number that fits a double can be too large here.
    if (!std::isfinite(v)) throw FieldError(std::string("the ") + what + " is not finite");
    return v;
}

std::optional<float> ReadSlope(const nlohmann::json& j) {
    if (j.is_null()) return std::nullopt;
    return ReadNumber(j, "slope");
}

std::vector<AnimationCurve::Key> ReadKeys(const nlohmann::json& j) {
    if (!j.is_array()) throw FieldError("expected a list of curve keys");
    std::vector<AnimationCurve::Key> keys;
    for (size_t n = 0; n < j.size(); ++n) {
        const nlohmann::json& e = j[n];
        try {
            if (!e.is_array() || (e.size() != 2 && e.size() != 4))
                throw FieldError("expected [time, value] or [time, value, inSlope, outSlope]");
            AnimationCurve::Key key;
            key.time = ReadNumber(e[0], "time");
            key.value = ReadNumber(e[1], "value");
            if (e.size() == 4) {
                key.inSlope = ReadSlope(e[2]);
                key.outSlope = ReadSlope(e[3]);
            }
            // Equal times would make a segment of no length.
            if (!keys.empty() && key.time <= keys.back().time)
                throw FieldError("its time does not come after the key before");
            keys.push_back(key);
        } catch (const FieldError& err) {
            // Adds the key's index, counted from 0, to whichever check failed.
            throw FieldError("key " + std::to_string(n) + ": " + err.what());
        }
    }
    return keys;
}

nlohmann::json WriteSlope(const std::optional<float>& s) {
    return s ? nlohmann::json(*s) : nlohmann::json(nullptr);
}
}  // namespace

AnimationCurve FieldCodec<AnimationCurve>::Read(const nlohmann::json& j, LoadContext&) {
    if (j.is_array()) return AnimationCurve(ReadKeys(j));
    if (!j.is_object()) throw FieldError(std::string("expected a curve, got ") + j.type_name());
    // Each field is optional: a missing wrap stays Clamp, and missing keys leave an empty curve.
    AnimationCurve c;
    for (const auto& [name, value] : j.items()) {
        if (name == "keys")
            c.keys = ReadKeys(value);
        else if (name == "preWrap")
            c.preWrap = ReadNamedEnum(value, EnumNames<AnimationCurve::Wrap>::names);
        else if (name == "postWrap")
            c.postWrap = ReadNamedEnum(value, EnumNames<AnimationCurve::Wrap>::names);
        else
            throw FieldError("unknown curve key '" + name + "' (keys, preWrap, postWrap)");
    }
    return c;
}

nlohmann::json FieldCodec<AnimationCurve>::Write(const AnimationCurve& c, SaveContext&) {
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& k : c.keys) {
        // One explicit slope is enough to need the long form; the other is then written as null
        // and reads back as automatic.
        if (k.inSlope || k.outSlope)
            keys.push_back({k.time, k.value, WriteSlope(k.inSlope), WriteSlope(k.outSlope)});
        else
            keys.push_back({k.time, k.value});
    }
    // The bare list is enough here, as Read leaves both wraps at Clamp for it.
    if (c.preWrap == AnimationCurve::Wrap::Clamp && c.postWrap == AnimationCurve::Wrap::Clamp)
        return keys;
    const auto& names = EnumNames<AnimationCurve::Wrap>::names;
    return {{"keys", keys},
            {"preWrap", WriteNamedEnum(c.preWrap, names)},
            {"postWrap", WriteNamedEnum(c.postWrap, names)}};
}

}  // namespace engine
