// The menu scene as shipped: every label fits its box on the reference
// window and on a wide phone, every button a tap reaches is also reachable
// by the keyboard's focus, and each screen has a way back that Escape finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/Loading.h"
#include "support/MenuFixture.h"

namespace {

class MenuSceneTest : public testing_support::MenuFixture {
protected:
    // Shows every panel (and so builds the level grid) and lets them settle.
    void RevealAll() {
        // Twice: showing the level grid the first time makes its buttons.
        engine::GameObject* canvas = Object("MenuCanvas");
        // Shown, the loading screen would load the gameplay scene and take the
        // menu away: it stays still, with its widest reading.
        for (game::Loading* l : canvas->GetComponentsInChildren<game::Loading>(true)) {
            l->SetEnabled(false);
            engine::SetTextIfAlive(l->percetageTxt, "100 %");
        }
        for (int pass = 0; pass < 2; ++pass)
            for (engine::Text* t : canvas->GetComponentsInChildren<engine::Text>(true))
                for (engine::GameObject* o = t->gameObject(); o; o = o->transform().parent())
                    o->SetActive(true);
        Frames(40);
    }
    // Frames the way the window runs them: the pointer's view of the
    // interface (what a tap would reach) is laid out each frame.
    void WindowFrames(int n) {
        engine::FrameDriver driver(eng());
        for (int k = 0; k < n; ++k) driver.Frame(1.0f / 60.0f);
    }
};

TEST_F(MenuSceneTest, EveryLabelFitsItsBox) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SeasonedPlayer();
        OpenMenu();
        engine::Screen::SetSize(w, h);
        RevealAll();
        auto texts = Object("MenuCanvas")->GetComponentsInChildren<engine::Text>(true);
        ASSERT_GT(texts.size(), 200u) << "the grid, the achievements and the days are all there";
        for (engine::Text* t : texts) {
            if (t->text.empty()) continue;
            std::string where = t->gameObject()->Path() + ": \"" + t->text + "\"";
            engine::Rect box = t->gameObject()->GetComponent<engine::RectTransform>()->rect();
            EXPECT_GT(t->preferredWidth(), 0.0f) << where;
            if (!t->wrap) {
                EXPECT_LE(t->preferredWidth(), box.width) << where;
            }
            EXPECT_LE(t->preferredHeight(), box.height) << where;
        }
    }
}

// Each screen's buttons can all be reached with the arrows, and Escape takes
// the player back from each screen the way its BACK button does.
TEST_F(MenuSceneTest, TheKeyboardReachesEveryButtonOfEachScreen) {
    SeasonedPlayer();
    struct Screen {
        const char* what;
        void (*open)(MenuSceneTest&);
        const char* back;  // what Escape shows again
    };
    const Screen screens[] = {
        {"main", [](MenuSceneTest&) {}, "MenuCanvas/ExitDialogPanel"},
        {"modes", [](MenuSceneTest& t) { t.Press("MenuCanvas/MainPanel/PlayButton"); },
         "MenuCanvas/MainPanel"},
        {"garage",
         [](MenuSceneTest& t) {
             t.Press("MenuCanvas/MainPanel/PlayButton");
             t.Press("MenuCanvas/ModesPanel/ModePanel_ParkModeFirst/CareerBtn");
         },
         "MenuCanvas/ModesPanel"},
        {"settings", [](MenuSceneTest& t) { t.Press("MenuCanvas/MainPanel/SettingsButton"); },
         "MenuCanvas/MainPanel"},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.what);
        OpenMenu();
        s.open(*this);
        WindowFrames(40);
        auto* nav = Object("MenuCanvas")->GetComponent<engine::FocusNavigator>();
        ASSERT_NE(nav, nullptr);
        std::vector<engine::Button*> all = nav->Candidates();
        ASSERT_FALSE(all.empty());
        // Every button is reached from the first with the four arrows.
        std::vector<engine::Button*> seen{all.front()};
        for (size_t k = 0; k < seen.size(); ++k)
            for (auto d :
                 {engine::FocusNavigator::Direction::Up, engine::FocusNavigator::Direction::Down,
                  engine::FocusNavigator::Direction::Left,
                  engine::FocusNavigator::Direction::Right}) {
                nav->Focus(seen[k]);
                nav->Move(d);
                engine::Button* f = nav->focused();
                if (f && std::find(seen.begin(), seen.end(), f) == seen.end()) seen.push_back(f);
            }
        EXPECT_EQ(seen.size(), all.size());
        nav->Cancel();
        WindowFrames(2);
        EXPECT_TRUE(Shown(s.back));
    }
}

}  // namespace
