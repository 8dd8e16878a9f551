/*
 * Plays key strokes on four buttons and checks which one holds the focus and which gets clicked.
 * Key sends a full stroke over two frames, and Focused turns the navigator's answer into a name,
 * empty when there is none. The focus starts out hidden: the first arrow only shows it, later ones
 * move it, and use of the pointer takes it away. Tests therefore spend one arrow on getting to
 * Left before the strokes they are about.
 */
#include "engine/ui/FocusNavigator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Overlay.h"
#include "support/UiFixture.h"

namespace {

using engine::Button;
using engine::FocusNavigator;
using engine::GameObject;
using engine::KeyCode;

// A canvas with a row of three buttons and one under the middle:
//   Left   Middle   Right
//          Below
class UIFocusNavigatorTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas_ = MakeCanvas("Canvas");
        nav_ = canvas_->AddComponent<FocusNavigator>();
        // Left is made first and is also the leftmost of the upper row; it is where the first
        // arrow puts the focus in these tests.
        for (auto [name, x, y] :
             {std::tuple{"Left", -300.0f, 100.0f}, std::tuple{"Middle", 0.0f, 100.0f},
              std::tuple{"Right", 300.0f, 100.0f}, std::tuple{"Below", 0.0f, -150.0f}})
            Make(name, canvas_, x, y);
        Frame();
    }
    Button* Make(const std::string& name, GameObject* parent, float x, float y) {
        auto* b = MakeBox(name, parent, {x, y}, {200, 80})->AddComponent<Button>();
        // The listener holds its own share of the list instead of the fixture, so the list lives
        // for as long as a button may write to it.
        auto clicks = clicks_;
        b->onClick.AddListener([clicks, name] { clicks->push_back(name); });
        return b;
    }
    void Key(KeyCode k) {
        auto& input = eng().Subsystem<engine::InputSystem>();
        // Press and release get a frame each, so the key is up again before the next call and the
        // same key twice in a row counts as two strokes.
        input.QueueKey(k, true);
        Frame();
        input.QueueKey(k, false);
        Frame();
    }
    std::string Focused() {
        Button* b = nav_->focused();
        // No button here has an empty name, so "" can only mean that nothing is focused.
        return b ? b->gameObject()->name : "";
    }
    GameObject* canvas_ = nullptr;
    FocusNavigator* nav_ = nullptr;
    std::shared_ptr<std::vector<std::string>> clicks_ =
        std::make_shared<std::vector<std::string>>();
};

TEST_F(UIFocusNavigatorTest, ArrowsMoveTheFocusToTheNearestButtonThatWay) {
    EXPECT_EQ(Focused(), "") << "no focus until a key is used";
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "Left") << "the first key shows the focus on the first button";
    struct Step {
        KeyCode key;
        const char* then;
    };
    // One continuous walk: each step starts where the last one ended, so a change to one entry
    // shifts those after it. The pad's directions continue from where the arrows stopped.
    for (const Step& s :
         {Step{KeyCode::RightArrow, "Middle"}, Step{KeyCode::DownArrow, "Below"},
          Step{KeyCode::UpArrow, "Middle"}, Step{KeyCode::RightArrow, "Right"},
          Step{KeyCode::GamepadDPadLeft, "Middle"}, Step{KeyCode::GamepadDPadDown, "Below"}}) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.then);
    }
}

// At an edge the focus wraps round to the far side of the same line.
TEST_F(UIFocusNavigatorTest, AtAnEdgeTheFocusWrapsRound) {
    Key(KeyCode::RightArrow);  // Left
    Key(KeyCode::LeftArrow);
    // Nothing lies left of Left, so the focus goes to the far end of the upper row and not to
    // Below.
    EXPECT_EQ(Focused(), "Right");
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "Left");
    Key(KeyCode::RightArrow);  // Middle
    Key(KeyCode::UpArrow);
    // Nothing lies above Middle, so the focus comes round to the lowest button of its column.
    EXPECT_EQ(Focused(), "Below");
}

TEST_F(UIFocusNavigatorTest, EnterOrAPressesTheFocusedButtonAndEscapeOrBTheWayBack) {
    Key(KeyCode::Return);
    EXPECT_TRUE(clicks_->empty()) << "Enter with no focus presses nothing";
    // Still only shows the focus on Left: the Enter before it did not bring the focus up.
    Key(KeyCode::DownArrow);  // Left
    Key(KeyCode::Return);
    Key(KeyCode::RightArrow);
    Key(KeyCode::GamepadA);
    EXPECT_EQ(*clicks_, (std::vector<std::string>{"Left", "Middle"}));

    clicks_->clear();
    Key(KeyCode::Escape);
    EXPECT_TRUE(clicks_->empty()) << "no button is the way back yet";
    GameObject::Find("Canvas")->transform().Find("Right")->GetComponent<Button>()->isCancel = true;
    Key(KeyCode::Escape);
    Key(KeyCode::GamepadB);
    // The focus is on Middle, yet both keys press Right: the way back follows isCancel, not the
    // focus.
    EXPECT_EQ(*clicks_, (std::vector<std::string>{"Right", "Right"}));
}

// Only what a tap could reach: not a switched-off button, not one under a dialog.
TEST_F(UIFocusNavigatorTest, ButtonsThatCannotBeTappedAreSkipped) {
    GameObject::Find("Canvas")->transform().Find("Middle")->GetComponent<Button>()->SetInteractable(
        false);
    Key(KeyCode::RightArrow);  // Left
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "Right");

    // A dialog over everything: only its own buttons count, and its back
    // button is the one Escape presses.
    GameObject* dialog = MakeBox("Dialog", canvas_, {0, 0}, {1280, 720});
    Button* ok = Make("Ok", dialog, -120, 0);
    Button* no = Make("No", dialog, 120, 0);
    // Left is marked as a way back too but is covered, so Escape has to pass it over and take No.
    GameObject::Find("Canvas")->transform().Find("Left")->GetComponent<Button>()->isCancel = true;
    no->isCancel = true;
    // The navigator needs a frame to find that its focused button is covered and to drop it.
    Frame();
    std::vector<Button*> candidates = nav_->Candidates();
    EXPECT_EQ(candidates, (std::vector<Button*>{ok, no}));
    EXPECT_EQ(Focused(), "") << "the focused button went under the dialog";
    // With the focus gone, this arrow counts as a first key again and shows it on Ok.
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(Focused(), "Ok");
    clicks_->clear();
    Key(KeyCode::Escape);
    EXPECT_EQ(*clicks_, (std::vector<std::string>{"No"}));
}

TEST_F(UIFocusNavigatorTest, TheFocusIsDrawnUntilThePointerIsUsed) {
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), "Left");
    Frame();
    EXPECT_EQ(engine::Overlay::Commands().size(), 4u) << "a frame round the button";
    // Above all four buttons, the upper row ending at y 500, so the tap need not hit a button to
    // hide the focus.
    Click({1000, 650});  // a tap anywhere
    EXPECT_EQ(Focused(), "");
    Frame();
    EXPECT_TRUE(engine::Overlay::Commands().empty());
}

}  // namespace
