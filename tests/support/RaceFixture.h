#pragma once
// A race level on its template, and the steps its tests share: through the
// intro and the objective, the engine started and the countdown over, and
// the vehicle put on a marker of the course.
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "support/LevelFixture.h"

namespace testing_support {

class RaceFixture : public LevelFixture {
protected:
    engine::GameObject* Find(const char* path) { return Level()->transform().Find(path); }
    static bool Shown(const engine::Ref<engine::GameObject>& o) {
        return o && o->activeInHierarchy();
    }
    static bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
    void StartRace() {
        ASSERT_TRUE(RunUntil([&] { return !Hud()->AnimSkipButton->activeSelf(); }, 7.0f));
        Seconds(0.6f);
        Hud()->ObjectivePanelOkPressed();
        StartEngine();
        ASSERT_TRUE(Shown(Hud()->RaceCountDownPanel));
        ASSERT_TRUE(RunUntil([&] { return !Shown(Hud()->RaceCountDownPanel); }, 4.0f));
    }
    // The vehicle put on a marker: its contact handler meets the trigger there.
    void DriveThrough(const char* marker) {
        Gm()->SetVehiclePosition(Find(marker));
        Frames(3);
    }
};

}  // namespace testing_support
