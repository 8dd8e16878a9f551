/*
 * Looks up passenger kinds, makes posed figures from their templates and converts catalogue
 * entries to and from JSON. Figures are made through the checked lookup, so a bad index or missing
 * template is logged under the caller's name before anything is created. The codec at the end is
 * what the registered list relies on for its entries.
 */
#include "game/passengers/PassengerCatelog.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"

namespace game {

// Valid indexes run from 0 to Count() - 1: with 12 entries, 11 passes and 12 is refused. The
// pointer leads into the vector itself, so it must not be kept across a change to the list.
const PassengerRegister* PassengerCatelog::Entry(int index, const char* caller) const {
    if (index < 0 || index >= Count()) {
        engine::Log::Error(std::string(caller) + ": passenger kind " + std::to_string(index) +
                           " is not in the catalogue of " + std::to_string(Count()));
        return nullptr;
    }
    const PassengerRegister& e = passengerRegister[static_cast<size_t>(index)];
    if (!e.P_Prefab) {
        engine::Log::Error(std::string(caller) + ": catalogue entry " + std::to_string(index) +
                           " has no figure template");
        return nullptr;
    }
    return &e;
}

engine::GameObject* PassengerCatelog::MakeFigure(const PassengerCatelog* catalogue, int index,
                                                 const engine::GameObject* pose,
                                                 engine::GameObject* parent,
                                                 const std::string& caller) {
    // The catalogue is an argument of a static function so that a missing one can be reported here
    // instead of by each caller.
    if (!catalogue) {
        engine::Log::Error(caller + ": no passenger catalogue");
        return nullptr;
    }
    const PassengerRegister* kind = catalogue->Entry(index, caller.c_str());
    if (!kind) return nullptr;
    // Checked before the copy is made, so a failed call leaves no stray figure behind.
    if (!pose) {
        engine::Log::Error(caller + ": no place for passenger kind " + std::to_string(index));
        return nullptr;
    }
    engine::GameObject* figure = engine::Instantiate(*kind->P_Prefab, parent);
    // The pose is copied once, after parenting; nothing here makes the figure follow the pose
    // object later.
    figure->transform().SetPositionAndRotation(pose->transform().position(),
                                               pose->transform().rotation());
    return figure;
}

}  // namespace game

namespace engine {

template <>
struct FieldCodec<game::PassengerRegister> {
    static constexpr const char* Name = "passenger register";
    // Starts from the defaults, so an omitted key keeps its default: an entry with only P_Name has
    // P_index 0 and isKid false. An unknown key is refused, which brings a misspelt one to light.
    static game::PassengerRegister Read(const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object())
            throw FieldError(std::string("expected a passenger entry, got ") + JsonKind(j));
        game::PassengerRegister r;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            try {
                if (key == "Icon")
                    r.Icon = FieldCodec<TextureRef>::Read(*it, ctx);
                else if (key == "P_index")
                    r.P_index = FieldCodec<float>::Read(*it, ctx);
                else if (key == "P_Name")
                    r.P_Name = FieldCodec<std::string>::Read(*it, ctx);
                else if (key == "P_Prefab")
                    r.P_Prefab = FieldCodec<Ref<GameObject>>::Read(*it, ctx);
                else if (key == "isKid")
                    r.isKid = FieldCodec<bool>::Read(*it, ctx);
                else
                    throw FieldError("unknown passenger entry key \"" + key +
                                     "\" (known: Icon, P_index, P_Name, P_Prefab, isKid)");
            } catch (const FieldError& e) {
                // The unknown-key error is thrown inside this same try and already names its key,
                // so it passes on unchanged. It is recognised by how its message begins, so the
                // two texts must change together.
                if (std::string(e.what()).rfind("unknown passenger entry key", 0) == 0) throw;
                throw FieldError("passenger entry \"" + key + "\": " + e.what());
            }
        }
        return r;
    }
    // Writes the five keys even at their default values. The names must match those in Read, which
    // rejects others.
    static nlohmann::json Write(const game::PassengerRegister& r, SaveContext& ctx) {
        return {{"Icon", FieldCodec<TextureRef>::Write(r.Icon, ctx)},
                {"P_index", r.P_index},
                {"P_Name", r.P_Name},
                {"P_Prefab", FieldCodec<Ref<GameObject>>::Write(r.P_Prefab, ctx)},
                {"isKid", r.isKid}};
    }
};

}  // namespace engine

using game::PassengerCatelog;

KERBSIDE_COMPONENT(PassengerCatelog, "PassengerCatelog") {
    type.Field("passengerRegister", &PassengerCatelog::passengerRegister);
}
