#pragma once
#include <string>

#include "engine/reflect/FieldCodec.h"

namespace engine {

// A linear RGBA colour, each channel 0..1 (values above 1 are allowed for glow).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // "#rrggbb" or "#rrggbbaa"; throws FieldError on anything else.
    static Color FromHex(const std::string& hex);
    static Color Lerp(const Color& x, const Color& y, float t);

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
};

// Data form: [r, g, b] or [r, g, b, a] with channels 0..1, or "#rrggbb[aa]".
template <>
struct FieldCodec<Color> {
    static constexpr const char* Name = "colour";
    static Color Read(const nlohmann::json& j, LoadContext&);
    static nlohmann::json Write(const Color& c, SaveContext&) { return {c.r, c.g, c.b, c.a}; }
};

}  // namespace engine
