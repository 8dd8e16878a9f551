#pragma once
#include <string>

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The level countdown. It counts game time (a pause holds it) and raises
// OnTimerComplete once when it reaches zero.
class Timer : public engine::Component {
public:
    int Minutes = 0;
    int Seconds = 0;
    engine::Ref<engine::Text> Timer_Txt;
    float initialWait = 1.0f;
    engine::Event OnTimerComplete;
    float m_leftTime = 0;
    // The clock runs while set; other systems clear it to stop the clock.
    bool ActivateTimer = false;

    // Loads Minutes:Seconds, shows it, and starts counting after initialWait.
    void ActivateTheTimer();
    void TriggerTimer() { ActivateTimer = true; }

    // "0" + minutes + ":" + two-digit seconds: 125 s is "02:05", 600 s is "010:00".
    static std::string Format(int minutes, int seconds);

protected:
    void Update() override;

private:
    void Show();
};

}  // namespace game
