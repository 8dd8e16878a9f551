/*
 * Provides two-component float arithmetic and the codec that moves such a pair between memory and
 * JSON. The operators return new values and the compound ones assign through them, while the codec
 * reads the same form it writes, an array of two numbers.
 */
#pragma once
#include <cmath>

#include "engine/reflect/FieldCodec.h"

namespace engine {

// A point or size on the screen or in a canvas: x to the right, y up.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The caller keeps s nonzero; a zero gives infinities or NaN.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;

    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
        return {a.x * b.x, a.y * b.y};
    }
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    // t is not clamped: 0 gives a, 0.5 the midpoint, and 1.5 runs half the distance past b.
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
};

constexpr Vector2 operator*(float s, const Vector2& v) {
    return v * s;
}

// Written as [x, y] in data.
template <>
struct FieldCodec<Vector2> {
    static constexpr const char* Name = "vector2";
    static Vector2 Read(const nlohmann::json& j, LoadContext&) {
        // The size is tested before the elements, so j[0] and j[1] exist when they are read; [1]
        // and [1, "2"] are both refused.
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            throw FieldError("expected [x, y]");
        return {ReadFloat(j[0]), ReadFloat(j[1])};
    }
    static nlohmann::json Write(const Vector2& v, SaveContext&) { return {v.x, v.y}; }
};

}  // namespace engine
