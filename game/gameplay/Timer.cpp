/*
 * Runs a countdown held as seconds in m_leftTime, from which Minutes and Seconds are derived for
 * display. ActivateTheTimer loads the time and schedules TriggerTimer, which lets Update start
 * subtracting frame time.
 */
#include "game/gameplay/Timer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/state/StaticVariables.h"

namespace game {

std::string Timer::Format(int minutes, int seconds) {
    std::string s = std::to_string(seconds);
    if (s.size() < 2) s = "0" + s;
    return "0" + std::to_string(minutes) + ":" + s;
}

void Timer::Show() {
    engine::SetTextIfAlive(Timer_Txt, Format(Minutes, Seconds));
}

void Timer::ActivateTheTimer() {
    ActivateTimer = false;
    // Seconds may exceed 59: 1 minute and 90 seconds load as 150 and are shown as "02:30".
    m_leftTime = static_cast<float>(Minutes * 60 + Seconds);
    StaticVariables::initialTotalLevelTime = m_leftTime;
    Minutes = static_cast<int>(std::floor(m_leftTime / 60.0f));
    Seconds = static_cast<int>(std::floor(std::fmod(m_leftTime, 60.0f)));
    Show();
    Invoke("TriggerTimer", initialWait);
}

void Timer::Update() {
    // Once the time has run out this test keeps OnTimerComplete from being raised again on later
    // frames.
    if (!ActivateTimer || m_leftTime <= 0) return;
    m_leftTime -= engine::Time::deltaTime();
    Minutes = static_cast<int>(std::floor(m_leftTime / 60.0f));
    Seconds = static_cast<int>(std::floor(std::fmod(m_leftTime, 60.0f)));
    if (m_leftTime > 0) {
        Show();
    } else {
        // The last frame can overshoot: at -0.01 s both floors give -1, so the text is written out
        // instead of formatted.
        engine::SetTextIfAlive(Timer_Txt, "00:00");
        OnTimerComplete.Invoke();
    }
}

}  // namespace game

using game::Timer;

KERBSIDE_COMPONENT(Timer, "Timer") {
    type.Field("Minutes", &Timer::Minutes)
        .Field("Seconds", &Timer::Seconds)
        .Field("Timer_Txt", &Timer::Timer_Txt)
        .Field("initialWait", &Timer::initialWait)
        .Field("OnTimerComplete", &Timer::OnTimerComplete)
        .Field("ActivateTimer", &Timer::ActivateTimer)
        .Op("ActivateTheTimer", &Timer::ActivateTheTimer)
        .Op("TriggerTimer", &Timer::TriggerTimer);
}
