/*
 * Restarts the shared seat count when a seat layout wakes, and tells the reflection system how to
 * load and save a layout. The FieldCodec for a seat turns one JSON object into a Seat and back,
 * handing each member to the codec of its own type. The registration at the end lists the layout's
 * fields; FrontSeats and RearSeats hold the seats that codec handles.
 */
#include "game/passengers/SeatControl.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "game/state/StaticVariables.h"

namespace game {

void SeatControl::Awake() {
    StaticVariables::seatsAssigned = 0;
    StaticVariables::FrontSeatsAssigned = false;
    StaticVariables::AllSeatsFilled = false;
    StaticVariables::GetOutInitPosAssigned = false;
}

}  // namespace game

namespace engine {

// Seats are records inside the layout's lists, read and copied with it.
template <>
struct FieldCodec<game::Seat> {
    static constexpr const char* Name = "seat";
    // Keys may come in any order, and one that is absent leaves that member as a new Seat has it.
    // Anything but an object is refused.
    static game::Seat Read(const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object())
            throw FieldError(std::string("expected a seat object, got ") + JsonKind(j));
        game::Seat s;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            try {
                if (key == "SeatId")
                    s.SeatId = FieldCodec<int>::Read(*it, ctx);
                else if (key == "SitPos")
                    s.SitPos = FieldCodec<Ref<GameObject>>::Read(*it, ctx);
                else if (key == "isOccupied")
                    s.isOccupied = FieldCodec<bool>::Read(*it, ctx);
                else
                    throw FieldError("unknown seat key \"" + key +
                                     "\" (known: SeatId, SitPos, isOccupied)");
            } catch (const FieldError& e) {
                // The unknown-key error is thrown inside this same try, so it lands here too. It
                // already names its key and passes on unchanged; other errors gain the key they
                // arose under. The test reads the message text, so the two wordings must change
                // together.
                if (std::string(e.what()).rfind("unknown seat key", 0) == 0) throw;
                throw FieldError("seat \"" + key + "\": " + e.what());
            }
        }
        return s;
    }
    // Uses just the keys Read accepts; a key added here alone would make Read refuse the saved
    // seat.
    static nlohmann::json Write(const game::Seat& s, SaveContext& ctx) {
        return {{"SeatId", s.SeatId},
                {"SitPos", FieldCodec<Ref<GameObject>>::Write(s.SitPos, ctx)},
                {"isOccupied", s.isOccupied}};
    }
};

}  // namespace engine

using game::SeatControl;

KERBSIDE_COMPONENT(SeatControl, "SeatControl") {
    type.Field("HasRearSeats", &SeatControl::HasRearSeats)
        .Field("frontSeatsTarget", &SeatControl::frontSeatsTarget)
        .Field("rearSeatsTarget", &SeatControl::rearSeatsTarget)
        .Field("FrontSeats", &SeatControl::FrontSeats)
        .Field("RearSeats", &SeatControl::RearSeats)
        .Field("initGetDownPos", &SeatControl::initGetDownPos);
}
