#include "game/presentation/FadeCaller.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/presentation/Fade.h"

namespace game {

// Passes the trigger on to the current Fade, using its own FadeTime, and does nothing when there
// is none.
void FadeCaller::TriggerFadeInOut() {
    if (Fade* f = Fade::Instance()) f->TriggerFadeInOut();
}

}  // namespace game

using game::FadeCaller;

KERBSIDE_COMPONENT(FadeCaller, "FadeCaller") {
    type.Op("TriggerFadeInOut", &FadeCaller::TriggerFadeInOut);
}
