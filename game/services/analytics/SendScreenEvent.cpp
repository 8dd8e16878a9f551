/*
 * Reports its screen name to Data_Tarn whenever the component is enabled, directly or through a
 * delayed call.
 */
#include "game/services/analytics/SendScreenEvent.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/services/analytics/Data_Tarn.h"

namespace game {

void SendScreenEvent::OnEnable() {
    // The delayed branch names SendEvent by string, so renaming the method means changing that
    // text too.
    if (isWait)
        Invoke("SendEvent", 2.0f);
    else
        SendEvent();
}

void SendScreenEvent::SendEvent() {
    Data_Tarn::SendScreenName(ScreenName);
}

}  // namespace game

using game::SendScreenEvent;

KERBSIDE_COMPONENT(SendScreenEvent, "SendScreenEvent") {
    type.Field("ScreenName", &SendScreenEvent::ScreenName)
        .Field("isWait", &SendScreenEvent::isWait)
        .Op("SendEvent", &SendScreenEvent::SendEvent);
}
