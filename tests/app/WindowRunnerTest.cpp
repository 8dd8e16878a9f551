// The lines the window program prints about what is on screen: the window
// tests wait on them, so they must say "shown" only once a panel has finished
// appearing, and "ready" only for a button that takes presses.
#include "app/WindowRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/presentation/Fade.h"
#include "support/GameFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Not;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

constexpr const char* kPanel = "MenuCanvas/MainPanel";
constexpr const char* kPlay = "MenuCanvas/MainPanel/PlayButton";

class ScreenStateTest : public testing_support::GameFixture {
protected:
    std::vector<std::string> Report() {
        std::ostringstream out;
        state_.Report(out);
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::string Line(const char* kind, const std::string& path, const char* state) {
        return std::string(kind) + ": " + path + " " + state;
    }
    // The menu of a player who has played before (no first-play overlay).
    void LoadMenu() {
        engine::Prefs::SetInt("InitialPlayBound", 1);
        engine::Prefs::SetInt("ShowDailyRewardOnceOnGameStart", 1);
        Load("Menu");
    }
    // What the main panel reports once it is up: itself and each of its buttons.
    static std::vector<std::string> MainPanelUp(const char* panelState, const char* buttonState) {
        std::vector<std::string> lines = {Line("panel", kPanel, panelState)};
        for (auto* b :
             engine::GameObject::Find(kPanel)->GetComponentsInChildren<engine::Button>(true))
            lines.push_back(Line("button", b->gameObject()->Path(), buttonState));
        return lines;
    }
    // The menu with its main panel popped up, everything reported once.
    void MenuUp() {
        state_ = app::ScreenState();
        LoadMenu();
        Frames(60);
        std::vector<std::string> lines = Report();
        ASSERT_THAT(lines, IsSupersetOf({std::string("scene: Menu"), Line("panel", kPanel, "shown"),
                                         Line("button", kPlay, "ready")}));
    }
    static engine::GameObject* Object(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }

    app::ScreenState state_;
};

TEST_F(ScreenStateTest, APanelAndItsButtonsCountOnlyOnceTheyHaveAppeared) {
    LoadMenu();
    std::vector<std::string> first = Report();
    ASSERT_FALSE(first.empty());
    EXPECT_THAT(first, IsSupersetOf({std::string("scene: Menu"), std::string("screen: clear")}));
    EXPECT_EQ(first.front(), "scene: Menu");
    // The main panel is still popping up: neither it nor its button is there yet.
    EXPECT_THAT(first, Not(::testing::Contains(Line("panel", kPanel, "shown"))));
    EXPECT_THAT(first, Not(::testing::Contains(Line("button", kPlay, "ready"))));

    Frames(60);
    // Only the change, and nothing more once nothing changes.
    std::vector<std::string> up = MainPanelUp("shown", "ready");
    ASSERT_GT(up.size(), 5u) << "the main panel has lost its buttons";
    EXPECT_THAT(Report(), UnorderedElementsAreArray(up));
    EXPECT_THAT(Report(), IsEmpty());
}

TEST_F(ScreenStateTest, WhatStopsBeingUsableIsReportedGone) {
    struct Case {
        const char* what;
        void (*change)();
        // Worked out once the menu is loaded.
        std::vector<std::string> (*expected)();
    };
    const std::vector<Case> cases = {
        {"the panel switched off", [] { engine::GameObject::Find(kPanel)->SetActive(false); },
         [] { return MainPanelUp("hidden", "gone"); }},
        {"the button no longer interactable",
         [] {
             engine::GameObject::Find(kPlay)->GetComponent<engine::Button>()->SetInteractable(
                 false);
         },
         [] { return std::vector<std::string>{Line("button", kPlay, "gone")}; }},
        {"the button component disabled",
         [] { engine::GameObject::Find(kPlay)->GetComponent<engine::Button>()->SetEnabled(false); },
         [] { return std::vector<std::string>{Line("button", kPlay, "gone")}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuUp();
        std::vector<std::string> expected = c.expected();
        c.change();
        EXPECT_THAT(Report(), UnorderedElementsAreArray(expected));
    }
}

TEST_F(ScreenStateTest, ASwitchedOffCanvasHidesEverythingOnIt) {
    MenuUp();
    Object("MenuCanvas")->GetComponent<engine::Canvas>()->SetEnabled(false);
    std::vector<std::string> lines = Report();
    EXPECT_THAT(lines,
                IsSupersetOf({Line("panel", kPanel, "hidden"), Line("button", kPlay, "gone")}));
    for (const std::string& line : lines)
        EXPECT_TRUE(line.ends_with(" hidden") || line.ends_with(" gone")) << line;
}

TEST_F(ScreenStateTest, ANewSceneComesFirstAndTheOldOnesInterfaceGoes) {
    MenuUp();
    Load("Splash");
    std::vector<std::string> lines = Report();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "scene: Splash");
    EXPECT_THAT(lines, IsSupersetOf({Line("panel", kPanel, "hidden"), Line("button", kPlay, "gone"),
                                     Line("panel", "SplashCard/Tagline", "shown")}));
    // The logo pops up, so it comes later, while the card is still there.
    EXPECT_THAT(lines, Not(::testing::Contains(Line("panel", "SplashCard/Logo", "shown"))));
    std::vector<std::string> later;
    for (int k = 0; k < 120 && later.empty(); ++k) {
        Frames(1);
        later = Report();
    }
    EXPECT_THAT(later, ElementsAre(Line("panel", "SplashCard/Logo", "shown")));
}

TEST_F(ScreenStateTest, AFadeOverTheWholeWindowCoversTheScreenUntilItIsGone) {
    MenuUp();
    // The game's fader starts black and clears in 1.25 s of real time.
    engine::GameObject::Create("Fader")->AddComponent<game::Fade>();
    Frames(1);
    EXPECT_THAT(Report(), ElementsAre("screen: covered"));
    Seconds(1.0f);
    EXPECT_THAT(Report(), IsEmpty());  // still fading
    Seconds(0.5f);
    EXPECT_THAT(Report(), ElementsAre("screen: clear"));
}

}  // namespace
