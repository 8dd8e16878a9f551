#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/NamedEnum.h"

namespace engine {

// A number that changes over time, given by keys. Between two keys the curve
// is a cubic Hermite segment through their values with the keys' slopes
// (value per second). A key without slopes takes those of the straight lines
// to its neighbours, so a curve of plain keys is a polyline. Before the first
// key and after the last, the wrap modes decide: hold the end value (Clamp),
// start over (Loop) or run back and forth (PingPong). An empty curve is 0.
//
// In data, either the list of keys or an object:
//   {"keys": [[0, 0], [1, 2.5, 0, 0], [2, 1]], "preWrap": "Clamp", "postWrap": "Loop"}
// A key is [time, value] or [time, value, inSlope, outSlope]; a slope may be
// null (the automatic one). Times must increase from key to key.
class AnimationCurve {
public:
    enum class Wrap { Clamp, Loop, PingPong };
    struct Key {
        Key() = default;
        Key(float t, float v, std::optional<float> in = {}, std::optional<float> out = {})
            : time(t), value(v), inSlope(in), outSlope(out) {}
        float time = 0;
        float value = 0;
        std::optional<float> inSlope, outSlope;  // empty: the automatic slope
    };

    std::vector<Key> keys;
    Wrap preWrap = Wrap::Clamp;
    Wrap postWrap = Wrap::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> k) : keys(std::move(k)) {}
    // The same value at every time.
    static AnimationCurve Constant(float value) { return AnimationCurve({Key(0, value)}); }
    // A straight line from (t0, v0) to (t1, v1), held beyond.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
        return AnimationCurve({Key(t0, v0), Key(t1, v1)});
    }

    float Evaluate(float time) const;

private:
    float WrapTime(float time) const;
    float InSlope(size_t k) const;
    float OutSlope(size_t k) const;
};

template <>
struct EnumNames<AnimationCurve::Wrap> {
    static constexpr const char* Name = "curve wrap";
    static constexpr EnumName<AnimationCurve::Wrap> names[] = {
        {AnimationCurve::Wrap::Clamp, "Clamp"},
        {AnimationCurve::Wrap::Loop, "Loop"},
        {AnimationCurve::Wrap::PingPong, "PingPong"},
    };
};

template <>
struct FieldCodec<AnimationCurve> {
    static constexpr const char* Name = "curve";
    static AnimationCurve Read(const nlohmann::json& j, LoadContext&);
    static nlohmann::json Write(const AnimationCurve& c, SaveContext&);
};

}  // namespace engine
