#include "game/passengers/LevelPassengerActivator.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/passengers/StopController.h"

namespace game {

void LevelPassengerActivator::ActivateLevelPassengers() {
    ReferenceManager* refs = ReferenceManager::Instance();
    auto* stops = refs ? dynamic_cast<StopController*>(refs->StopController.Get()) : nullptr;
    if (!stops) return;
    for (auto& p : stops->RickshawPassengers)
        if (engine::Component* c = p.Get()) c->gameObject()->SetActive(true);
}

}  // namespace game

using game::LevelPassengerActivator;

KERBSIDE_COMPONENT(LevelPassengerActivator, "LevelPassengerActivator") {
    type.Op("ActivateLevelPassengers", &LevelPassengerActivator::ActivateLevelPassengers);
}
