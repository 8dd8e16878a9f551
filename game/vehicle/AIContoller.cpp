#include "game/vehicle/AIContoller.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"

namespace game {
namespace {
// Reads as empty once that component is destroyed.
engine::Ref<AIContoller> g_instance;
}  // namespace

AIContoller* AIContoller::Instance() {
    return g_instance.Get();
}

void AIContoller::Awake() {
    g_instance = this;
}

void AIContoller::Start() {
    // The orchestrator made the vehicle when it was created, before any Start.
    if (GameManager* gm = ReferenceManager::CurrentGameManager()) player = gm->CurrentVehicle;
}

}  // namespace game

using game::AIContoller;

KERBSIDE_COMPONENT(AIContoller, "AIContoller") {
    type.Field("maxVehicles", &AIContoller::maxVehicles)
        .Field("vehiclesPrefabs", &AIContoller::vehiclesPrefabs)
        .Field("currentVehicles", &AIContoller::currentVehicles)
        .Field("player", &AIContoller::player);
}
