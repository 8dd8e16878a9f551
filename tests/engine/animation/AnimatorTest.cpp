/*
 * Checks the animator in a running engine: it plays a controller's states, writes their tracks
 * into child transforms and, when asked, moves its own object by root motion. Each test sets a
 * state or a parameter, runs a number of fixed-length frames and then reads transforms and state
 * names. The small clips are built so that the expected angle follows from the frame count.
 * Controllers bind to children by path, so the children must exist before the controller is set.
 * The last test drives the real assets in an engine of its own.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDir.h"

using engine::Animator;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Fifty frames make one second, which is the length of each test clip, so 25 frames are half a
// play.
constexpr float kDt = 0.02f;

// Rotation of `o` about its local x axis, in degrees (-180..180).
float PitchOf(GameObject* o) {
    // Euler angles past 180 are folded to negative ones, so a reading of 359.9 near rest compares
    // as -0.1.
    float x = o->transform().localEulerAngles().x;
    return x > 180 ? x - 360 : x;
}
// The same folding for the local z axis, the one a raised arm turns about.
float RollOf(GameObject* o) {
    float z = o->transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// Holds a model with an arm and a leg, its animator, and the temporary asset folder their clips
// are read from.
class AnimatorTest : public ::testing::Test {
protected:
    // The order matters: files first, then the engine that reads them, then the children, and the
    // controller last. The leg is placed at 0.9 before the controller is set, so that this height
    // counts as its rest pose.
    void SetUp() override {
        // The arm swings from 0 to 40 degrees at half time and back to 0.
        dir_.Write("animation/clips/t/Swing.json", R"({"length": 1, "loop": true, "tracks": [
            {"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 40, 0, 0], [1, 0, 0, 0]]}]})");
        // The arm rises 80 degrees in a second and stays there. The leg is keyed from 1 to 2, away
        // from its rest height of 0.9, so a reading tells whether the clip or the rest pose placed
        // it.
        dir_.Write("animation/clips/t/Raise.json", R"({"length": 1, "loop": false, "tracks": [
            {"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 80, 0, 0]]},
            {"path": "Leg", "property": "position", "keys": [[0, 0, 1, 0], [1, 0, 2, 0]]}]})");
        // A clip without tracks; whatever it leaves unkeyed goes back to rest.
        dir_.Write("animation/clips/t/Still.json", R"({"length": 1, "loop": true, "tracks": []})");
        dir_.Write("animation/clips/t/Step.json", R"({"length": 1, "loop": false,
            "rootMotion": {"position": [0, 0.5, 2]}})");
        dir_.Write("animation/clips/t/Turn.json", R"({"length": 1, "loop": false,
            "rootMotion": {"yaw": 90}})");
        dir_.Write("animation/clips/t/March.json", R"({"length": 1, "loop": true,
            "rootMotion": {"position": [0, 0, 1]}})");
        dir_.Write("animation/controllers/t/Figure.json", R"({"defaultState": "Swing", "states": [
            {"name": "Swing", "clip": "t/Swing"}, {"name": "Raise", "clip": "t/Raise"},
            {"name": "Still", "clip": "t/Still"}, {"name": "Step", "clip": "t/Step"},
            {"name": "March", "clip": "t/March"}, {"name": "Turn", "clip": "t/Turn"}]})");
        dir_.Write("animation/controllers/t/ArmOnly.json", R"({"states": [
            {"name": "Swing", "clip": "t/Swing"}]})");
        // Open leads to Up at once, Close fades back to Down over half a second, and Back leaves
        // by itself after two plays.
        dir_.Write("animation/controllers/t/Gate.json", R"({"defaultState": "Down",
            "parameters": {"Open": false, "Close": false},
            "states": [{"name": "Down", "clip": "t/Still"}, {"name": "Up", "clip": "t/Raise"},
                       {"name": "Back", "clip": "t/Swing"}],
            "transitions": [{"from": "Down", "to": "Up", "when": {"Open": true}, "duration": 0},
                            {"from": "Up", "to": "Down", "when": {"Close": true}, "duration": 0.5},
                            {"from": "Back", "to": "Down", "exitTime": 2.0, "duration": 0}]})");
        dir_.Write("animation/controllers/t/Legs.json", R"({"defaultState": "Still", "states": [
            {"name": "Still", "clip": "t/Still"}, {"name": "Raise", "clip": "t/Raise"}]})");
        eng_ = std::make_unique<engine::Engine>(
            engine::EngineConfig{dir_.path(), dir_.path() / "data"});

        model_ = GameObject::Create("Model");
        arm_ = GameObject::Create("Arm", model_);
        leg_ = GameObject::Create("Leg", model_);
        leg_->transform().SetLocalPosition({0, 0.9f, 0});
        animator_ = model_->AddComponent<Animator>();
        ASSERT_TRUE(animator_->SetControllerByName("t/Figure"));
    }

    // Declared ahead of the engine so that it outlives it. The raw pointers below refer to objects
    // of that engine's world and must not be used after it is gone.
    testing_support::TempDir dir_;
    std::unique_ptr<engine::Engine> eng_;
    GameObject* model_ = nullptr;
    GameObject* arm_ = nullptr;
    GameObject* leg_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, PlaysTheDefaultStateAndMovesTheTransforms) {
    // Setting a controller does not start it; the default state begins with the first frame.
    EXPECT_EQ(animator_->currentStateName(), "");
    eng_->RunFrames(25, kDt);  // half a second: the swing's peak
    EXPECT_EQ(animator_->currentStateName(), "Swing");
    EXPECT_NEAR(PitchOf(arm_), 40.0f, 0.5f);
    eng_->RunFrames(25, kDt);
    EXPECT_NEAR(PitchOf(arm_), 0.0f, 0.5f);
    // Normalized time counts plays and does not wrap, so a looping clip reads 1 after one full
    // play rather than 0.
    EXPECT_NEAR(animator_->normalizedTime(), 1.0f, 1e-3f);
}

TEST_F(AnimatorTest, PlayKeepsAPlayingStateUnlessGivenATime) {
    animator_->Play("Raise");
    eng_->RunFrames(25, kDt);
    animator_->Play("Raise");  // already playing: goes on
    // 25 and 25 frames add up to the full second and 80 degrees. A restart by the second Play
    // would leave the arm at 40.
    eng_->RunFrames(25, kDt);
    EXPECT_NEAR(PitchOf(arm_), 80.0f, 0.5f);
    // Not looping: it holds the last pose.
    eng_->RunFrames(25, kDt);
    EXPECT_NEAR(PitchOf(arm_), 80.0f, 0.5f);
    EXPECT_NEAR(leg_->transform().localPosition().y, 2.0f, 1e-4f);

    // An explicit time restarts even the playing state. One frame of 0.02 s at 80 degrees a second
    // gives 1.6 degrees.
    animator_->Play("Raise", 0.0f);
    eng_->RunFrames(1, kDt);
    EXPECT_NEAR(PitchOf(arm_), 80.0f * kDt, 0.2f);
}

// Still keys neither the arm nor the leg, so a single frame must return them to 0 degrees and 0.9,
// the pose from before any clip ran.
TEST_F(AnimatorTest, StatesThatDoNotKeyAPropertyPutItBackToRest) {
    animator_->Play("Raise");
    eng_->RunFrames(50, kDt);
    EXPECT_NEAR(leg_->transform().localPosition().y, 2.0f, 1e-4f);
    animator_->Play("Still");
    eng_->RunFrames(1, kDt);
    EXPECT_NEAR(leg_->transform().localPosition().y, 0.9f, 1e-4f);
    EXPECT_NEAR(PitchOf(arm_), 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheCurrentPose) {
    animator_->Play("Raise");
    eng_->RunFrames(50, kDt);  // arm at 80
    animator_->CrossFade("Still", 0.4f);
    EXPECT_TRUE(animator_->IsInTransition());
    // While a fade runs, the state it leaves remains the current one; the target becomes current
    // when the fade is done.
    EXPECT_EQ(animator_->currentStateName(), "Raise");
    EXPECT_EQ(animator_->nextStateName(), "Still");
    // Ten of the fade's 20 frames give equal weights: the arm is at (80 + 0) / 2 = 40 and the leg
    // at (2 + 0.9) / 2 = 1.45.
    eng_->RunFrames(10, kDt);  // half-way
    EXPECT_NEAR(PitchOf(arm_), 40.0f, 1.0f);
    EXPECT_NEAR(leg_->transform().localPosition().y, 1.45f, 0.01f);
    eng_->RunFrames(10, kDt);
    EXPECT_FALSE(animator_->IsInTransition());
    EXPECT_EQ(animator_->currentStateName(), "Still");
    EXPECT_NEAR(PitchOf(arm_), 0.0f, 0.1f);
    // Fading into the state already playing changes nothing.
    animator_->CrossFade("Still", 0.4f);
    EXPECT_FALSE(animator_->IsInTransition());
}

// Step does not loop, so 100 frames move no further than 50. March loops and adds one unit a
// second, so 125 frames make 2.5.
TEST_F(AnimatorTest, RootMotionMovesTheObjectByTheClipsDisplacement) {
    struct Case {
        const char* name;
        const char* state;
        bool rootMotion;
        int frames;
        Vector3 expected;  // in the object's axes
        float yaw;
    };
    const Case cases[] = {
        {"OverTheClip", "Step", true, 50, {0, 0.5f, 2}, 0},
        {"StopsAtTheEnd", "Step", true, 100, {0, 0.5f, 2}, 0},
        {"HalfWay", "Step", true, 25, {0, 0.25f, 1}, 0},
        {"Turning", "Turn", true, 50, {0, 0, 0}, 90},
        {"TurningHalfWay", "Turn", true, 25, {0, 0, 0}, 45},
        {"LoopsAddUp", "March", true, 125, {0, 0, 2.5f}, 0},
        {"Off", "Step", false, 50, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model, so position and rotation are put back each time; otherwise
        // the motion of earlier cases would add up.
        model_->transform().SetPosition({10, 0, 0});
        model_->transform().SetRotation(Quaternion::Euler(0, -90, 0));  // facing -x
        animator_->applyRootMotion = c.rootMotion;
        // Several cases in a row use Step, and without the explicit time the state would go on
        // from where it stopped.
        animator_->Play(c.state, 0.0f);
        eng_->RunFrames(c.frames, kDt);
        Vector3 moved = model_->transform().position() - Vector3{10, 0, 0};
        // Forward is -x, right is +z.
        Vector3 want{-c.expected.z, c.expected.y, c.expected.x};
        EXPECT_LT(Vector3::Distance(moved, want), 1e-3f);
        float yaw = model_->transform().eulerAngles().y;
        // Compares angles across the wrap at 360. For a quarter turn the target is 360 but the
        // reading may be 0: 0 - 360 + 900 = 540, the remainder is 180, and less 180 that is 0.
        // Adding 900, two turns and a half, keeps the value positive for fmod.
        EXPECT_NEAR(std::fmod(yaw - (270.0f + c.yaw) + 900.0f, 360.0f) - 180.0f, 0.0f, 0.1f);
    }
}

TEST_F(AnimatorTest, BoolParametersDriveTransitions) {
    ASSERT_TRUE(animator_->SetControllerByName("t/Gate"));
    eng_->RunFrames(5, kDt);
    EXPECT_EQ(animator_->currentStateName(), "Down");
    animator_->SetBool("Close", false);
    animator_->SetBool("Open", true);
    EXPECT_TRUE(animator_->GetBool("Open"));
    // This transition has duration 0, so one frame is enough to be in the new state with no fade
    // in between.
    eng_->RunFrames(1, kDt);
    EXPECT_EQ(animator_->currentStateName(), "Up");
    // 1.2 s is longer than the clip, and the arm holds its last pose at 80.
    eng_->RunFrames(60, kDt);
    EXPECT_NEAR(PitchOf(arm_), 80.0f, 0.5f);

    // Parameters keep their value after a transition. If Open stayed true, the gate would go up
    // again as soon as it was back in Down.
    animator_->SetBool("Open", false);
    animator_->SetBool("Close", true);
    eng_->RunFrames(1, kDt);
    EXPECT_EQ(animator_->nextStateName(), "Down");
    // The fade takes 25 frames, so 30 more see it finished.
    eng_->RunFrames(30, kDt);
    EXPECT_EQ(animator_->currentStateName(), "Down");
    EXPECT_NEAR(PitchOf(arm_), 0.0f, 0.1f);

    // The capture must exist before the call whose message it is to catch.
    engine::LogCapture log;
    animator_->SetBool("Opn", true);
    EXPECT_TRUE(log.Contains("no parameter named 'Opn'"));
}

// Exit time counts plays of a one-second clip, so 2.0 is reached at frame 100: after 99 frames,
// 1.98 s, the state must still be Back.
TEST_F(AnimatorTest, ExitTimeTransitionFiresAfterThatManyPlays) {
    ASSERT_TRUE(animator_->SetControllerByName("t/Gate"));
    animator_->Play("Back");
    eng_->RunFrames(99, kDt);
    EXPECT_EQ(animator_->currentStateName(), "Back");
    eng_->RunFrames(1, kDt);
    EXPECT_EQ(animator_->currentStateName(), "Down");
}

TEST_F(AnimatorTest, SwappingControllersRestartsAndRestoresWhatTheOldOneMoved) {
    animator_->Play("Raise");
    eng_->RunFrames(50, kDt);
    EXPECT_NEAR(leg_->transform().localPosition().y, 2.0f, 1e-4f);
    // The new controller never moves the leg: it goes back to where it stood.
    ASSERT_TRUE(animator_->SetControllerByName("t/ArmOnly"));
    // A state carried over from the old controller would not give 40 here; 25 frames from a fresh
    // start reach the peak of the swing.
    eng_->RunFrames(25, kDt);
    EXPECT_EQ(animator_->currentStateName(), "Swing");
    EXPECT_NEAR(leg_->transform().localPosition().y, 0.9f, 1e-4f);
    EXPECT_NEAR(PitchOf(arm_), 40.0f, 0.5f);

    // Parameters start from the new controller's defaults.
    ASSERT_TRUE(animator_->SetControllerByName("t/Gate"));
    // Set and then dropped on purpose: going to another controller and back must not bring the
    // value along.
    animator_->SetBool("Open", true);
    ASSERT_TRUE(animator_->SetControllerByName("t/Figure"));
    ASSERT_TRUE(animator_->SetControllerByName("t/Gate"));
    EXPECT_FALSE(animator_->GetBool("Open"));
    eng_->RunFrames(1, kDt);
    EXPECT_EQ(animator_->currentStateName(), "Down");

    // An empty handle takes the controller away, and the frame after it checks that the animator
    // copes with having none.
    animator_->SetController({});
    EXPECT_FALSE(animator_->controller().valid());
    eng_->RunFrames(1, kDt);  // nothing runs without a controller

    engine::LogCapture log;
    // A failed load is reported by the return value and in the log, not by an exception.
    EXPECT_FALSE(animator_->SetControllerByName("t/Nope"));
    EXPECT_TRUE(log.Contains("Nope.json"));
}

TEST_F(AnimatorTest, UnknownStateIsReportedAndIgnored) {
    // Gets the default state playing first, so that the last check can show it was left alone.
    eng_->RunFrames(1, kDt);
    engine::LogCapture log;
    animator_->Play("Dance");
    animator_->CrossFade("Dance", 0.2f);
    // One warning comes from Play and one from CrossFade.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("no state named 'Dance' in controller 't/Figure'"));
    EXPECT_EQ(animator_->currentStateName(), "Swing");
}

// With a time scale of 0 the first 25 frames leave the arm at 0. Switching to unscaled time counts
// from there: 25 more frames give 40 degrees, so the paused frames are not made up for.
TEST_F(AnimatorTest, TimeScaleAndUpdateMode) {
    engine::Time::SetTimeScale(0);
    animator_->Play("Raise", 0.0f);
    eng_->RunFrames(25, kDt);
    EXPECT_NEAR(PitchOf(arm_), 0.0f, 1e-3f);
    animator_->updateMode = Animator::UpdateMode::UnscaledTime;
    eng_->RunFrames(25, kDt);
    EXPECT_NEAR(PitchOf(arm_), 40.0f, 0.5f);
    engine::Time::SetTimeScale(1);
}

// While disabled, the arm keeps the 40 degrees it had reached. Enabling goes back to the default
// state and does not resume Raise.
TEST_F(AnimatorTest, DisabledAnimatorHoldsThenStartsOverWhenEnabledAgain) {
    animator_->Play("Raise");
    eng_->RunFrames(25, kDt);
    animator_->SetEnabled(false);
    eng_->RunFrames(25, kDt);
    EXPECT_NEAR(PitchOf(arm_), 40.0f, 0.5f);
    animator_->SetEnabled(true);
    eng_->RunFrames(1, kDt);
    EXPECT_EQ(animator_->currentStateName(), "Swing");
}

TEST_F(AnimatorTest, IKPassTurnsTheHeadAndKeepsGoalsForTheRenderer) {
    GameObject* hips = GameObject::Create("Hips", model_);
    GameObject* spine = GameObject::Create("Spine", hips);
    GameObject* head = GameObject::Create("Head", spine);
    head->transform().SetLocalPosition({0, 1.6f, 0});
    // The head was added after SetUp had bound the first controller, so a new controller has to be
    // set for the animator to find it.
    ASSERT_TRUE(animator_->SetControllerByName("t/Legs"));  // rebinds, finds the head
    int passes = 0;
    // The listener runs once a frame and sets its targets anew each time, since they do not last
    // without it.
    animator_->onAnimatorIK.AddListener([&] {
        ++passes;
        // The target is level with the head and straight to its right, so a full weight turns its
        // forward axis onto +x.
        animator_->SetLookAtPosition({5, 1.6f, 0});
        animator_->SetLookAtWeight(1);
        animator_->SetIKPosition(Animator::IKGoal::LeftHand, {1, 2, 3});
        animator_->SetIKPositionWeight(Animator::IKGoal::LeftHand, 0.5f);
    });
    eng_->RunFrames(3, kDt);
    EXPECT_EQ(passes, 3);
    Vector3 look = head->transform().forward();
    EXPECT_GT(look.x, 0.99f);
    // The hand goal is just stored for others to read; position and weight come back as they were
    // set, and a goal nobody set has weight 0.
    const auto& g = animator_->ikGoal(Animator::IKGoal::LeftHand);
    EXPECT_EQ(g.position, (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(g.positionWeight, 0.5f);
    EXPECT_FLOAT_EQ(animator_->ikGoal(Animator::IKGoal::RightFoot).positionWeight, 0.0f);

    // Without a listener the goals drop to nothing and the head goes back to rest.
    animator_->onAnimatorIK.RemoveAllListeners();
    eng_->RunFrames(1, kDt);
    EXPECT_FLOAT_EQ(animator_->ikGoal(Animator::IKGoal::LeftHand).positionWeight, 0.0f);
    EXPECT_GT(head->transform().forward().z, 0.99f);
}

TEST_F(AnimatorTest, ControllerFieldLoadsFromSceneDataAndBadNamesFailTheLoad) {
    // The scene list and both scenes are written here, so the running engine reads them at the
    // time of the load.
    dir_.Write("scenes/build.json", R"({"scenes": ["Good", "Bad"]})");
    dir_.Write("scenes/Good.json", R"({"objects": [{"name": "Gate", "components": [
        {"type": "Animator", "fields": {"controller": "t/Gate", "applyRootMotion": true}}],
        "children": [{"name": "Arm"}]}]})");
    dir_.Write("scenes/Bad.json", R"({"objects": [{"name": "Gate", "components": [
        {"type": "Animator", "fields": {"controller": "t/Gaet"}}]}]})");
    std::string error;
    ASSERT_TRUE(eng_->scenes().LoadNow("Good", &error)) << error;
    auto* a = GameObject::Find("Gate")->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->controller().name(), "t/Gate");
    EXPECT_TRUE(a->applyRootMotion);
    // Set before the new animator has run a frame, and it must still count: the gate goes up and
    // the arm reaches 80 within the 60 frames.
    a->SetBool("Open", true);
    eng_->RunFrames(60, kDt);
    EXPECT_NEAR(PitchOf(GameObject::Find("Gate/Arm")), 80.0f, 0.5f);

    // The controller name has two letters swapped on purpose. In scene data an unknown name fails
    // the whole load, and the error must give both the field and the name.
    EXPECT_FALSE(eng_->scenes().LoadNow("Bad", &error));
    EXPECT_NE(error.find("controller"), std::string::npos) << error;
    EXPECT_NE(error.find("t/Gaet"), std::string::npos) << error;
}

TEST_F(AnimatorTest, ShippedPassengerControllerMovesTheFigureRig) {
    // The figure rig the game's clips are written for.
    engine::Engine shipped({KERBSIDE_ASSET_DIR, dir_.path() / "data2"});
    GameObject* model = GameObject::Create("Model");
    // The object names and their nesting are part of what is tested, because the tracks address
    // their targets by path.
    GameObject* hips = GameObject::Create("Hips", model);
    hips->transform().SetLocalPosition({0, 0.9f, 0});
    GameObject* spine = GameObject::Create("Spine", hips);
    GameObject* rightArm = GameObject::Create("RightArm", spine);
    GameObject* leftLeg = GameObject::Create("LeftLeg", hips);
    auto* a = model->AddComponent<Animator>();
    ASSERT_TRUE(a->SetControllerByName("PassengerWaver"));
    shipped.RunFrames(10, kDt);
    EXPECT_EQ(a->currentStateName(), "Wave");
    EXPECT_GT(RollOf(rightArm), 120.0f);

    a->CrossFade("Walk", 0.1f);
    // The fade takes 5 of these 20 frames, so the wave must have left the arm by the end.
    shipped.RunFrames(20, kDt);
    // A walking leg swings both ways, hence the absolute value.
    EXPECT_GT(std::fabs(PitchOf(leftLeg)), 5.0f);
    EXPECT_LT(std::fabs(RollOf(rightArm)), 10.0f);

    a->applyRootMotion = true;
    // The model has not been turned, so its own forward and up are world z and y, and the gain can
    // be read off directly.
    Vector3 start = model->transform().position();
    a->Play("GetIn");
    shipped.RunFor(2.0f, kDt);
    EXPECT_GT(model->transform().position().z - start.z, 0.5f);
    EXPECT_GT(model->transform().position().y - start.y, 0.3f);
    // From here on the clip poses the children without moving the model itself.
    a->applyRootMotion = false;
    a->Play("Sitting");
    // Play switches without a fade, so two frames are enough for the hips to settle at the seated
    // height.
    shipped.RunFrames(2, kDt);
    EXPECT_NEAR(hips->transform().localPosition().y, 0.5f, 1e-3f);
    EXPECT_LT(PitchOf(leftLeg), -80.0f);
}

}  // namespace
