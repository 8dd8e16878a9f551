/*
 * Saves a sprite reference as its name and loads it by looking that name up in the current
 * RenderAssets, with JSON null meaning no sprite both ways.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/RenderAssets.h"

namespace engine {

SpriteRef FieldCodec<SpriteRef>::Read(const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw FieldError("expected a sprite name");
    return RenderAssets::Current().FindSprite(j.get<std::string>());
}

nlohmann::json FieldCodec<SpriteRef>::Write(const SpriteRef& s, SaveContext&) {
    if (!s) return nullptr;
    return s->name;
}

}  // namespace engine
