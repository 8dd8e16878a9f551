#include "game/levels/PlaceholderLevel.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"

namespace game {

void PlaceholderLevel::Start() {
    GameManager* gm = ReferenceManager::CurrentGameManager();
    if (!gm) return;
    if (StartPos) gm->SetVehiclePosition(StartPos.Get());
    gm->ResumeVehicle();
    started = true;
    engine::Log::Info("level running: " + gameObject()->name);
}

}  // namespace game

using game::PlaceholderLevel;

KERBSIDE_COMPONENT(PlaceholderLevel, "PlaceholderLevel") {
    type.Field("StartPos", &PlaceholderLevel::StartPos);
}
