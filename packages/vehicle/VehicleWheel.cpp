/*
 * Converts a wheel between its JSON object and VehicleWheel. Reading is strict: a missing
 * position, an unknown key, a bad value or a radius that is not positive throws a FieldError, so a
 * caller gets either a complete wheel or an error.
 */
#include "packages/vehicle/VehicleWheel.h"

#include <string>

namespace engine {

packages::VehicleWheel FieldCodec<packages::VehicleWheel>::Read(const nlohmann::json& j,
                                                                LoadContext& ctx) {
    if (!j.is_object())
        throw FieldError(std::string("expected a wheel object, got ") + JsonKind(j));
    if (!j.contains("position")) throw FieldError("a wheel needs a \"position\"");
    packages::VehicleWheel w;
    // Walking the keys that are present lets a misspelt one be reported, while absent ones keep
    // the defaults of VehicleWheel.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        try {
            if (key == "position")
                w.position = FieldCodec<Vector3>::Read(*it, ctx);
            else if (key == "radius")
                w.radius = FieldCodec<float>::Read(*it, ctx);
            else if (key == "steer")
                w.steer = FieldCodec<bool>::Read(*it, ctx);
            else if (key == "drive")
                w.drive = FieldCodec<bool>::Read(*it, ctx);
            else if (key == "brake")
                w.brake = FieldCodec<bool>::Read(*it, ctx);
            else if (key == "handbrake")
                w.handbrake = FieldCodec<bool>::Read(*it, ctx);
            else if (key == "model")
                w.model = FieldCodec<Ref<GameObject>>::Read(*it, ctx);
            else
                throw FieldError("unknown wheel key \"" + key +
                                 "\" (known: position, radius, steer, drive, brake, handbrake, "
                                 "model)");
        } catch (const FieldError& e) {
            // An unknown key error already names its key and passes unchanged; others gain the key
            // as a prefix. It is recognised by its opening words, so they must match the throw
            // above.
            if (std::string(e.what()).rfind("unknown wheel key", 0) == 0) throw;
            throw FieldError("wheel \"" + key + "\": " + e.what());
        }
    }
    // Written as a negation so that NaN is refused too; `radius <= 0` would let it through.
    if (!(w.radius > 0)) throw FieldError("wheel \"radius\" must be positive");
    return w;
}

nlohmann::json FieldCodec<packages::VehicleWheel>::Write(const packages::VehicleWheel& w,
                                                         SaveContext& ctx) {
    // Defaults are written out as well. The list becomes a JSON object only because each entry is
    // a pair starting with a string.
    return {{"position", FieldCodec<Vector3>::Write(w.position, ctx)},
            {"radius", w.radius},
            {"steer", w.steer},
            {"drive", w.drive},
            {"brake", w.brake},
            {"handbrake", w.handbrake},
            {"model", FieldCodec<Ref<GameObject>>::Write(w.model, ctx)}};
}

}  // namespace engine
