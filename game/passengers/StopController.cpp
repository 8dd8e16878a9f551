#include "game/passengers/StopController.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

using game::StopController;

KERBSIDE_COMPONENT(StopController, "StopController") {
    type.Field("PickUpStop", &StopController::PickUpStop)
        .Field("PickUpTrigger", &StopController::PickUpTrigger)
        .Field("OnPickAnimCompleteEvent", &StopController::OnPickAnimCompleteEvent)
        .Field("DropStop", &StopController::DropStop)
        .Field("DropTrigger", &StopController::DropTrigger)
        .Field("OnDropAnimCompleteEvent", &StopController::OnDropAnimCompleteEvent)
        .Field("ExtraPickStops", &StopController::ExtraPickStops);
}
