#pragma once
#include <string>

#include "engine/object/Component.h"

namespace game {

// Sits on a screen's panel and reports the screen each time the panel is
// shown: at once, or 2 s (game time) later when isWait is set, so a panel
// that is only flashed briefly can still be reported once it has settled.
class SendScreenEvent : public engine::Component {
public:
    std::string ScreenName;  // set in the scene
    bool isWait = false;

    // Data_Tarn::SendScreenName(ScreenName).
    void SendEvent();

protected:
    void OnEnable() override;
};

}  // namespace game
