/*
 * Reads colours from hex text or number arrays and blends them. The codec's Read passes strings to
 * FromHex and handles arrays itself; in both forms a missing alpha stays at 1.
 */
#include "engine/render/Color.h"

#include <algorithm>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::FromHex(const std::string& hex) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#')
        throw FieldError("expected a colour like \"#rrggbb\" or \"#rrggbbaa\", got \"" + hex +
                         "\"");
    float ch[4] = {1, 1, 1, 1};
    // k steps over digit pairs, with + 1 to skip the '#', and k / 2 is the channel. In "#ff8000",
    // k = 2 reads "80", so green becomes 128 / 255, about 0.502.
    for (size_t k = 0; k + 1 < hex.size(); k += 2) {
        int hi = HexDigit(hex[k + 1]), lo = HexDigit(hex[k + 2]);
        if (hi < 0 || lo < 0) throw FieldError("bad hex digit in colour \"" + hex + "\"");
        ch[k / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

Color Color::Lerp(const Color& x, const Color& y, float t) {
    // Values of t outside 0..1 stop at the end colours instead of overshooting.
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

Color FieldCodec<Color>::Read(const nlohmann::json& j, LoadContext&) {
    if (j.is_string()) return Color::FromHex(j.get<std::string>());
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw FieldError("expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    float ch[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < j.size(); ++k) {
        if (!j[k].is_number()) throw FieldError("colour channels must be numbers");
        // Channels are not limited to 1, so an array can hold a glow value such as 2, which hex
        // text cannot express.
        ch[k] = ReadFloat(j[k]);
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

}  // namespace engine
