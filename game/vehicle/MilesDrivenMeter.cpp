/*
 * Adds one to a saved total whenever the vehicle is far enough from an anchor point, tested at
 * each physics step. Start finds the vehicle through the registry and sets the first anchor;
 * FixedUpdate then moves the anchor with each unit counted.
 */
#include "game/vehicle/MilesDrivenMeter.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/state/StaticVariables.h"

namespace game {

using SV = StaticVariables;

void MilesDrivenMeter::Start() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) GameManager = refs->GameManager;
    FetchVehicle();
    if (MileDisThreshold <= 0)
        engine::Log::Error("MilesDrivenMeter on '" + gameObject()->name +
                           "': MileDisThreshold must be above 0; nothing is counted");
}

void MilesDrivenMeter::FetchVehicle() {
    // The orchestrator's vehicle; without an orchestrator, the one already set.
    if (game::GameManager* gm = GameManager.Get()) CurrentVehicle = gm->CurrentVehicle;
    // Anchoring at the vehicle just fetched keeps the gap between an old vehicle and its
    // replacement out of the count.
    if (engine::GameObject* v = CurrentVehicle.Get()) initialPos = v->transform().position();
}

void MilesDrivenMeter::FixedUpdate() {
    if (!CurrentVehicle) FetchVehicle();
    engine::GameObject* v = CurrentVehicle.Get();
    if (!v || MileDisThreshold <= 0) return;
    engine::Vector3 pos = v->transform().position();
    // At a threshold of 100, driving 60 out and back counts nothing. A step that ends 103 away
    // counts one unit, and the extra 3 is not carried over.
    if (engine::Vector3::Distance(initialPos, pos) < MileDisThreshold) return;
    initialPos = pos;
    CountOneUnit();
}

void MilesDrivenMeter::CountOneUnit() {
    // Example: a stored 149 becomes 150 and sets the flag of achievement 4; at 151 the choice is
    // -1 and only the total is written.
    int total = engine::Prefs::GetInt(SV::TotalMilesDriven) + 1;
    engine::Prefs::SetInt(SV::TotalMilesDriven, total);
    // The total only grows by one, so each achievement is met at exactly one total.
    int achievement = total == 100 ? 2 : total == 150 ? 4 : total == 200 ? 5 : -1;
    if (achievement >= 0) engine::Prefs::SetInt(SV::Key(SV::AchievementPrefs, achievement), 1);
}

}  // namespace game

using game::MilesDrivenMeter;

KERBSIDE_COMPONENT(MilesDrivenMeter, "MilesDrivenMeter") {
    type.Field("MileDisThreshold", &MilesDrivenMeter::MileDisThreshold);
}
