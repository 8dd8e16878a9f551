/*
 * Supplies three-component float arithmetic, with products, interpolation, damping and normalizing
 * built on the same few operators. Results are returned by value; apart from the compound
 * operators, only SmoothDamp writes to an existing vector, the caller's velocity. Equality is
 * exact, so rounding can make computed vectors differ.
 */
#pragma once
#include <cmath>

namespace engine {

// Left-handed, y up, z forward: the axes the scene data is written in.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Order matters: Up x Forward is Right, and swapping the two gives the opposite vector.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

    // Critically damped move of `current` towards `target`; `velocity` carries
    // the motion from call to call. Reaches the target in about `smoothTime`.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float deltaTime) {
        // The floor keeps omega finite for a zero or negative smoothTime.
        smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        // Approximates e^-x: smoothTime 0.2 and deltaTime 0.02 give omega 10, x 0.2 and a factor
        // of 0.8189, against a true 0.8187. From rest at 0 with the target at 1, that step moves
        // to about 0.017 and leaves a velocity of about 1.64.
        float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        Vector3 change = current - target;
        Vector3 temp = (velocity + change * omega) * deltaTime;
        velocity = (velocity - temp * omega) * exp;
        Vector3 out = target + (change + temp) * exp;
        // Never overshoot the target.
        if (Dot(target - current, out - target) > 0) {
            // Once out equals target the velocity works out as zero, which stops the move; the
            // deltaTime test avoids 0 / 0.
            out = target;
            velocity = (out - target) / (deltaTime > 0 ? deltaTime : 1.0f);
        }
        return out;
    }

    float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    // Lengths up to 1e-6 give the zero vector instead of a division by almost nothing, so callers
    // that need a direction must test for it, as Quaternion::LookRotation does.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-6f ? *this / m : Zero();
    }
};

constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

}  // namespace engine
