/*
 * Checks the countdown clock: its text format, its initial wait, its single completion call, and
 * how pausing or clearing ActivateTimer holds it. The fixture puts a Timer and its text on one
 * object and counts completions through a listener. A test sets the minutes, seconds and wait,
 * calls ActivateTheTimer, then moves time forward and reads the text and m_leftTime.
 */
#include "game/gameplay/Timer.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "game/state/StaticVariables.h"
#include "support/GameFixture.h"

namespace {

// The minutes get a fixed zero in front whatever their size, so 10 gives 010, while the seconds
// are padded to two digits.
TEST(TimerFormatTest, MinutesGetALeadingZeroAndSecondsTwoDigits) {
    struct Case {
        int m, s;
        const char* text;
    } cases[] = {
        {2, 5, "02:05"}, {1, 0, "01:00"}, {0, 59, "00:59"}, {10, 0, "010:00"}, {0, 0, "00:00"}};
    for (auto& c : cases) EXPECT_EQ(game::Timer::Format(c.m, c.s), c.text);
}

class TimerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto* go = engine::GameObject::Create("Timer");
        text = go->AddComponent<engine::Text>();
        timer = go->AddComponent<game::Timer>();
        timer->Timer_Txt = text;
        timer->initialWait = 1.0f;
        // Counts the calls instead of setting a flag, so a second completion would be noticed.
        timer->OnTimerComplete.AddListener([this] { ++completions; });
    }
    engine::Text* text = nullptr;
    game::Timer* timer = nullptr;
    int completions = 0;
};

// The text and the total are set at once, but the clock moves only after the 1 s wait.
TEST_F(TimerTest, OneMinuteCountsDownFromTheEndOfTheWaitAndCompletesOnce) {
    timer->Minutes = 1;
    timer->Seconds = 0;
    timer->ActivateTheTimer();
    EXPECT_EQ(text->text, "01:00");
    EXPECT_FLOAT_EQ(game::StaticVariables::initialTotalLevelTime, 60.0f);
    Seconds(0.95f);
    EXPECT_EQ(text->text, "01:00");  // still waiting
    Seconds(0.1f);                   // the wait ends within this stretch
    EXPECT_TRUE(timer->ActivateTimer);
    Frames(1);
    EXPECT_EQ(text->text, "00:59");  // seconds are rounded down
    // About 1.4 s remain after this stretch, and about 0.8 s after the next, which already reads
    // 00:00 although the clock has not completed.
    Seconds(58.5f);
    EXPECT_EQ(text->text, "00:01");
    Seconds(0.6f);
    EXPECT_EQ(text->text, "00:00");  // under a second left, still counting
    EXPECT_GT(timer->m_leftTime, 0);
    EXPECT_EQ(completions, 0);
    Seconds(1.0f);
    EXPECT_EQ(text->text, "00:00");
    EXPECT_EQ(completions, 1);
    Seconds(2.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TimerTest, PauseHoldsTheClockAndClearingTheFlagStopsIt) {
    timer->Minutes = 0;
    timer->Seconds = 10;
    timer->initialWait = 0;
    timer->ActivateTheTimer();
    Seconds(2.0f);
    float left = timer->m_leftTime;
    EXPECT_NEAR(left, 8.0f, 0.05f);
    engine::Time::SetTimeScale(0);
    // No scaled time passes at scale zero, so the value must be exactly the same, not merely
    // close.
    Seconds(5.0f);
    EXPECT_EQ(timer->m_leftTime, left);
    engine::Time::SetTimeScale(1);
    timer->ActivateTimer = false;
    // Twenty seconds are far more than the 8 s left, so a clock that still ran would have
    // completed.
    Seconds(20.0f);
    EXPECT_EQ(timer->m_leftTime, left);
    EXPECT_EQ(completions, 0);
}

TEST_F(TimerTest, TenMinutesShowThreeMinuteDigits) {
    timer->Minutes = 10;
    timer->Seconds = 0;
    timer->ActivateTheTimer();
    EXPECT_EQ(text->text, "010:00");
    // The wait takes 1 s, leaving about 0.1 s of counting: 599.9 s is cut to 09:59.
    Seconds(1.1f);
    EXPECT_EQ(text->text, "09:59");
}

}  // namespace
