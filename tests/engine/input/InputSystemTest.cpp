/*
 * Feeds queued events to the input system and reads the outcome through the static Input
 * functions. BeginFrame turns what was queued into the state of the new frame: held keys, down and
 * up edges, axes and touch phases. The usual order is therefore queue, Begin, check, and a further
 * Begin with nothing queued shows what lasts and what was for one frame only.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/CoreFixture.h"

namespace {

using engine::Input;
using engine::InputSystem;
using engine::KeyCode;
using engine::TouchPhase;

class InputSystemTest : public coretest::CoreFixture {
protected:
    InputSystem& in() { return eng().Subsystem<InputSystem>(); }
    // Steps the input system alone, without a whole engine frame. The length matters to the
    // smoothed axes, so their test passes its own.
    void Begin(float dt = 1.0f / 60.0f) { in().BeginFrame(dt); }
};

TEST_F(InputSystemTest, KeyEdgesLastExactlyOneFrame) {
    in().QueueKey(KeyCode::E, true);
    Begin();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    EXPECT_TRUE(Input::GetButtonDown("StartEngine"));
    // Nothing is queued for this frame: the edge disappears while the key stays held.
    Begin();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    in().QueueKey(KeyCode::E, false);
    Begin();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    // Pressed and released between two frames: both edges show, the key is up.
    in().QueueKey(KeyCode::Escape, true);
    in().QueueKey(KeyCode::Escape, false);
    Begin();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetButtonUp("Pause"));
}

TEST_F(InputSystemTest, DrivingAxesComeFromKeysAndThePad) {
    struct Case {
        // Names the case in failure messages. The pad values are fed in, and horizontal and
        // vertical are the raw axis values expected from them.
        const char* what;
        std::vector<KeyCode> keys;
        float padX, padY, rightTrigger;
        float horizontal, vertical;
    };
    // Opposite keys cancel to 0, stick values of 0.1 and -0.15 are too small to count, and D
    // together with a full stick stays at 1 instead of adding up to 2.
    const Case cases[] = {
        {"nothing", {}, 0, 0, 0, 0, 0},
        {"D", {KeyCode::D}, 0, 0, 0, 1, 0},
        {"left arrow", {KeyCode::LeftArrow}, 0, 0, 0, -1, 0},
        {"A and D cancel", {KeyCode::A, KeyCode::D}, 0, 0, 0, 0, 0},
        {"W", {KeyCode::W}, 0, 0, 0, 0, 1},
        {"S", {KeyCode::S}, 0, 0, 0, 0, -1},
        {"stick inside the dead zone", {}, 0.1f, -0.15f, 0, 0, 0},
        {"stick full right", {}, 1.0f, 0, 0, 1, 0},
        {"right trigger", {}, 0, 0, 1.0f, 0, 1},
        {"key and stick clamp", {KeyCode::D}, 1.0f, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (KeyCode k : c.keys) in().QueueKey(k, true);
        // The pad axes are queued in every case, zeros included, so a stick or trigger position
        // from the case before cannot carry over.
        in().QueueGamepadAxis(engine::GamepadAxis::LeftX, c.padX);
        in().QueueGamepadAxis(engine::GamepadAxis::LeftY, c.padY);
        in().QueueGamepadAxis(engine::GamepadAxis::RightTrigger, c.rightTrigger);
        Begin();
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
        // Releasing the keys and running one more frame lets the next case start with nothing
        // held.
        for (KeyCode k : c.keys) in().QueueKey(k, false);
        Begin();
    }
}

TEST_F(InputSystemTest, SmoothedAxesEaseInAndSnapThroughZeroWhenReversed) {
    in().QueueKey(KeyCode::RightArrow, true);
    Begin(0.1f);
    float first = Input::GetAxis("Horizontal");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f);
    // Another full second is enough to arrive at exactly 1.
    for (int k = 0; k < 10; ++k) Begin(0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    in().QueueKey(KeyCode::RightArrow, false);
    in().QueueKey(KeyCode::LeftArrow, true);
    Begin(0.1f);
    // One frame of this length did not cover the way from 0 to 1, so easing back from 1 at that
    // pace would still be above zero. A negative value shows that the axis jumped to zero on
    // reversal.
    EXPECT_LT(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputSystemTest, TouchesMoveThroughTheirPhases) {
    in().QueuePointerDown(0, {100, 100});
    Begin();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A finger without new events stays in the list and is reported as resting.
    Begin();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    in().QueuePointerMove(0, {130, 90});
    in().QueuePointerDown(1, {800, 400});
    Begin();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the position in the frame before: 130 - 100.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 30.0f);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    in().QueuePointerUp(0, {130, 90});
    Begin();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is listed for one frame and then dropped. Finger 1 moves up to index 0, so an
    // index does not identify a finger across frames; fingerId does.
    Begin();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // Asking for a touch that is not there is an error, not a crash.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(log_.Contains("Input::GetTouch(5)"));
}

TEST_F(InputSystemTest, TheMouseActsAsATouchUnlessSwitchedOff) {
    in().QueuePointerDown(engine::kMousePointerId, {50, 60});
    Begin();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 60.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, engine::kMousePointerId);
    // Switched off while the button is held: the touch goes away, but the mouse button itself
    // still reads as pressed.
    in().SetMouseAsTouch(false);
    Begin();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputSystemTest, LosingFocusReleasesEverything) {
    in().QueueKey(KeyCode::W, true);
    in().QueuePointerDown(0, {10, 10});
    in().QueueGamepadAxis(engine::GamepadAxis::LeftX, 1);
    Begin();
    // The release is queued like other events, so the key gets a regular up edge in the next
    // frame. The touch ends as Canceled and not as Ended, which tells it apart from a lifted
    // finger.
    in().QueueReleaseAll();
    Begin();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // Stops the test here if the list is empty, since back() on an empty list is undefined.
    ASSERT_FALSE(in().pointerEvents().empty());
    EXPECT_EQ(in().pointerEvents().back().type, engine::PointerEvent::Type::Cancel);
}

TEST_F(InputSystemTest, FingersGetTheLowestFreeNumber) {
    // Large ids are mapped to small numbers, and asking again for a known id gives the same one.
    // Once 9001 is released, 0 is free and goes to 9003, while 9002 keeps 1.
    EXPECT_EQ(in().FingerNumber(9001), 0);
    EXPECT_EQ(in().FingerNumber(9002), 1);
    EXPECT_EQ(in().FingerNumber(9001), 0);
    in().ReleaseFingerNumber(9001);
    EXPECT_EQ(in().FingerNumber(9003), 0);
}

TEST_F(InputSystemTest, UnknownNamesReadZeroWithOneLogLine) {
    eng();
    EXPECT_FLOAT_EQ(Input::GetAxis("Sideways"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Sideways"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Fly"));
    int lines = 0;
    // The unknown axis was read twice but may be reported once; code that reads an axis every
    // frame would otherwise flood the log.
    for (const auto& l : log_.Lines())
        lines += l.text.find("no axis named 'Sideways'") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log_.Contains("no button named 'Fly'"));
}

TEST_F(InputSystemTest, WithoutAnEngineEverythingReadsReleased) {
    // Neither eng() nor in() is called in this test, so these static functions have to cope
    // without an engine.
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputSystemTest, KeyNamesRoundTrip) {
    // Goes through the codes by number up to Count, so a key added to the enum without a name, or
    // with a name another key already has, fails here.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        auto key = static_cast<KeyCode>(k);
        ASSERT_FALSE(engine::KeyCodeName(key).empty()) << k;
        EXPECT_EQ(engine::KeyCodeFromName(engine::KeyCodeName(key)), key);
    }
    EXPECT_EQ(engine::KeyCodeFromName("Nope"), KeyCode::None);
}

TEST_F(InputSystemTest, NumberedKeysAreNamedByTheirNumber) {
    struct Case {
        KeyCode key;
        const char* name;
    };
    // Takes both ends of the letters, digits and function keys, where a numbering that is off by
    // one would show.
    for (auto [key, name] :
         {Case{KeyCode::A, "A"}, Case{KeyCode::Z, "Z"}, Case{KeyCode::Alpha0, "Alpha0"},
          Case{KeyCode::Alpha9, "Alpha9"}, Case{KeyCode::F1, "F1"}, Case{KeyCode::F12, "F12"}})
        EXPECT_EQ(engine::KeyCodeName(key), name);
}

}  // namespace
