/*
 * Follows the engine start from the button, key or direct call through to the end of the camera's
 * pull-in. Starting the engine frees the vehicle's body, enables its input and sound, swaps the
 * HUD pieces and raises an event; frames then shorten the camera distance until the pull-in ends,
 * which hides the smoke and shows the speed meter. SetInitialDistValues is normally called first,
 * to remember the camera's distance and push it out. One fixture builds a small world in code for
 * exact numbers, the other loads the gameplay scene and taps its real buttons.
 */
#include "game/vehicle/EngineStarter.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/vehicle/VehicleCamera.h"
#include "packages/vehicle/VehicleInput.h"
#include "packages/vehicle/VehicleSound.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using game::StaticVariables;

// A small gameplay world made in code: registry, HUD pieces, a vehicle
// waiting with its engine off, the vehicle camera and the engine starter.
class EngineStarterTest : public testing_support::GameFixture {
protected:
    // Has to be called first in each test, as the pointers below are null until then. The starter
    // finds its HUD through the registry, which is why the registry's fields are filled before the
    // first frame runs.
    void Build() {
        GameObject* registry = GameObject::Create("ReferenceManager");
        refs = registry->AddComponent<game::ReferenceManager>();

        GameObject* hudObject = GameObject::Create("HUD");
        hud = hudObject->AddComponent<game::UIController>();
        hud->EngineButton = GameObject::Create("EngineButton", hudObject);
        hud->VehicleControls = GameObject::Create("VehicleControls", hudObject);
        hud->EngineControls = GameObject::Create("EngineControls", hudObject);
        hud->SpeedMeterPanel = GameObject::Create("SpeedMeterPanel", hudObject);
        hud->SpeedMeterPanel->SetActive(false);
        refs->UIController = hud;

        bus = GameObject::Create("Bus");
        body = bus->AddComponent<engine::Rigidbody>();
        // The bus waits in the opposite of the started state: kinematic body, input and sound
        // disabled, smoke hidden. The checks after a start would otherwise pass without anything
        // having happened.
        body->SetIsKinematic(true);
        input = bus->AddComponent<packages::VehicleInput>();
        input->SetEnabled(false);
        sound = bus->AddComponent<packages::VehicleSound>();
        sound->SetEnabled(false);
        smoke = GameObject::Create("StartSmoke", bus);
        smoke->SetActive(false);
        bus->AddComponent<game::VehicleComponents>()->StartSmokeParticles = smoke;

        camera = GameObject::Create("MainCamera")->AddComponent<packages::VehicleCamera>();
        // These numbers carry the camera tests: a distance of 16 with an offset of 6 gives a start
        // at 22, pulled back to 16 over two seconds.
        camera->distance = 16;

        GameObject* starterObject = GameObject::Create("EngineStarter");
        GameObject* hornObject = GameObject::Create("Horn", starterObject);
        starter = starterObject->AddComponent<game::EngineStarter>();
        starter->VehicleCam = camera;
        starter->DistOffset = 6;
        starter->TimetoLerp = 2;
        starter->EngineStartAS = starterObject->AddComponent<engine::AudioSource>();
        starter->EngineStartSFX = engine::AudioClip::Load("EngineStart");
        horn = hornObject->AddComponent<engine::AudioSource>();
        horn->clip = engine::AudioClip::Load("Horn");
        // The horn loops and begins muted, so a press has to both play and unmute it, and a
        // release has to undo both.
        horn->SetLoop(true);
        horn->SetMute(true);
        starter->HornSFX = horn;
        starter->CurrentVehicle = bus;  // no orchestrator in this world
        refs->EngineStarter = starter;
        Frames(1);  // everything has run once
        // The HUD hid the controls when it started; the engine button is offered.
        hud->EngineButton->SetActive(true);
    }
    // One frame of `dt` seconds through the frame driver, so queued keys apply.
    void Step(float dt) { engine::FrameDriver(eng()).Frame(dt); }

    game::ReferenceManager* refs = nullptr;
    game::UIController* hud = nullptr;
    GameObject* bus = nullptr;
    GameObject* smoke = nullptr;
    engine::Rigidbody* body = nullptr;
    packages::VehicleInput* input = nullptr;
    packages::VehicleSound* sound = nullptr;
    packages::VehicleCamera* camera = nullptr;
    engine::AudioSource* horn = nullptr;
    game::EngineStarter* starter = nullptr;
};

TEST_F(EngineStarterTest, StartingTheEngineRunsTheWholeSequenceAndFiresOnce) {
    Build();
    ASSERT_FALSE(StaticVariables::isEngineStarted);
    ASSERT_FALSE(hud->VehicleControls->activeSelf());
    // What the listeners see when the event comes: everything else already done.
    struct Seen {
        int calls = 0;
        bool flag = false, dynamic = false, inputOn = false, controls = false;
    };
    // The listener stays registered on the starter after this function's locals are gone, so it
    // shares ownership of the record instead of referring to a local.
    auto seen = std::make_shared<Seen>();
    engine::Rigidbody* rb = body;
    packages::VehicleInput* in = input;
    game::UIController* h = hud;
    // Sampling inside the listener checks the order, which the expectations after the call cannot:
    // they would hold even if the event were raised before the body was freed or the controls
    // shown.
    starter->OnEngineStartEvent.AddListener([seen, rb, in, h] {
        ++seen->calls;
        seen->flag = StaticVariables::isEngineStarted;
        seen->dynamic = !rb->isKinematic();
        seen->inputOn = in->enabled();
        seen->controls = h->VehicleControls->activeSelf();
    });

    starter->OnEngineStart();

    EXPECT_TRUE(starter->EngineStartAS->isPlaying());
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(input->enabled());
    EXPECT_TRUE(sound->enabled());
    EXPECT_FALSE(hud->EngineButton->activeSelf());
    EXPECT_TRUE(hud->VehicleControls->activeSelf());
    EXPECT_TRUE(hud->EngineControls->activeSelf());
    EXPECT_TRUE(StaticVariables::isEngineStarted);
    EXPECT_TRUE(starter->AllowDistanceLerp);
    // One call to OnEngineStart raises the event exactly once.
    EXPECT_EQ(seen->calls, 1);
    EXPECT_TRUE(seen->flag);
    EXPECT_TRUE(seen->dynamic);
    EXPECT_TRUE(seen->inputOn);
    EXPECT_TRUE(seen->controls);
}

TEST_F(EngineStarterTest, TheCameraStartsFartherAndPullsInOverTimetoLerp) {
    Build();
    // Stores the current 16 in ActualDist, then moves the camera out by DistOffset: 16 + 6 = 22.
    starter->SetInitialDistValues();
    EXPECT_FLOAT_EQ(starter->ActualDist, 16);
    EXPECT_FLOAT_EQ(camera->distance, 22);

    starter->OnEngineStart();
    // The start captures both ends of the pull-in: from where the camera is now, 22, to the
    // remembered ActualDist, 16.
    EXPECT_FLOAT_EQ(starter->initialDist, 22);
    EXPECT_FLOAT_EQ(starter->finalDist, 16);
    for (int k = 0; k < 5; ++k) Step(0.2f);  // one second of two
    // Halfway through, the distance is 22 + (16 - 22) * 0.5 = 19. The tolerance absorbs the
    // rounding of five added 0.2 steps.
    EXPECT_NEAR(camera->distance, 19, 1e-3);
    // Smoke and speed meter change over when the pull-in ends, not when the engine starts, so at
    // half time both are still as they were.
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_FALSE(hud->SpeedMeterPanel->activeSelf());
    for (int k = 0; k < 5; ++k) Step(0.2f);
    EXPECT_FALSE(starter->AllowDistanceLerp);
    EXPECT_FLOAT_EQ(camera->distance, 16);
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_TRUE(hud->SpeedMeterPanel->activeSelf());
}

// The pull-in's clock is never wound back: a second one of the same level is over at once.
TEST_F(EngineStarterTest, APullInAfterTheEngineStartEndsOnItsFirstFrame) {
    Build();
    starter->SetInitialDistValues();
    starter->OnEngineStart();
    // Eleven steps make 2.2 seconds, safely past the two-second length whatever the rounding.
    for (int k = 0; k < 11; ++k) Step(0.2f);
    ASSERT_FALSE(starter->AllowDistanceLerp);

    camera->distance = 30;  // a level script moved the camera out
    starter->TriggeCamLerp();
    EXPECT_TRUE(starter->AllowDistanceLerp);
    // With a fresh clock one frame would cover 1/120 of the way and move the camera from 30 to
    // only about 29.88. As the clock is already past its end, it lands on 16 at once.
    Step(1.0f / 60.0f);
    EXPECT_FALSE(starter->AllowDistanceLerp);
    EXPECT_FLOAT_EQ(camera->distance, 16);
}

TEST_F(EngineStarterTest, APullInAloneLeavesTheEngineOff) {
    Build();
    auto calls = std::make_shared<int>(0);
    starter->OnEngineStartEvent.AddListener([calls] { ++*calls; });
    // Only the camera movement is requested here; the event, the flag, the body and the button
    // belong to OnEngineStart and must stay untouched.
    starter->TriggeCamLerp();
    EXPECT_TRUE(starter->AllowDistanceLerp);
    EXPECT_FALSE(StaticVariables::isEngineStarted);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(hud->EngineButton->activeSelf());
    EXPECT_EQ(*calls, 0);
}

TEST_F(EngineStarterTest, APullInOfNoLengthEndsAtOnce) {
    Build();
    starter->TimetoLerp = 0;
    starter->SetInitialDistValues();
    starter->OnEngineStart();
    // Elapsed time and length are both zero here, so progress worked out as a plain quotient would
    // be 0 / 0. The end must be reached without relying on it.
    Step(0.0f);  // not even time passing may leave it hanging
    EXPECT_FALSE(starter->AllowDistanceLerp);
    EXPECT_FLOAT_EQ(camera->distance, 16);
}

// Without SetInitialDistValues the camera must not end up at distance 0.
TEST_F(EngineStarterTest, WithoutInitialValuesThePullInEndsAtTheCamerasOwnDistance) {
    Build();
    // The camera was never pushed out, so the pull-in has to use its present distance, 16, as the
    // target in place of an ActualDist nobody set.
    starter->OnEngineStart();
    for (int k = 0; k < 11; ++k) Step(0.2f);
    EXPECT_FLOAT_EQ(camera->distance, 16);
}

TEST_F(EngineStarterTest, TheHornSoundsWhileHeld) {
    Build();
    starter->OnHornPressed_Down();
    EXPECT_TRUE(horn->isPlaying());
    EXPECT_FALSE(horn->mute());
    starter->OnHornPressed_Up();
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_TRUE(horn->mute());
}

TEST_F(EngineStarterTest, TheEKeyStartsTheEngineOnlyWhileTheButtonIsOffered) {
    Build();
    auto calls = std::make_shared<int>(0);
    starter->OnEngineStartEvent.AddListener([calls] { ++*calls; });
    auto& keys = eng().Subsystem<engine::InputSystem>();
    // Key down and key up are queued in separate frames, so the key is seen held for one whole
    // frame before it is let go.
    auto press = [&] {
        keys.QueueKey(engine::KeyCode::E, true);
        Step(1.0f / 60.0f);
        keys.QueueKey(engine::KeyCode::E, false);
        Step(1.0f / 60.0f);
    };
    // Build leaves the button active, so it is hidden here to show that the key obeys the button's
    // state.
    hud->EngineButton->SetActive(false);  // under the objective panel
    press();
    EXPECT_EQ(*calls, 0);
    EXPECT_FALSE(StaticVariables::isEngineStarted);

    hud->EngineButton->SetActive(true);
    press();
    EXPECT_EQ(*calls, 1);
    EXPECT_TRUE(StaticVariables::isEngineStarted);
    // The first start hid the button, which is what blocks the repeat.
    press();  // the button is gone now: no second start
    EXPECT_EQ(*calls, 1);
}

// ---- the gameplay scene's wiring --------------------------------------------

class EngineStarterSceneTest : public testing_support::GameFixture {
protected:
    void Step() { engine::FrameDriver(eng()).Frame(1.0f / 60.0f); }
    // Presses the centre of the element's screen rectangle through the input queue, so the HUD's
    // own hit testing and wiring are exercised. With release false the pointer stays down until
    // Release is called. Down and up may share one frame.
    void Tap(GameObject* element, bool release = true) {
        ASSERT_NE(element, nullptr);
        engine::Vector2 at = element->GetComponent<engine::RectTransform>()->ScreenRect().center();
        auto& in = eng().Subsystem<engine::InputSystem>();
        in.QueuePointerDown(0, at);
        if (release) in.QueuePointerUp(0, at);
        Step();
    }
    // Uses pointer 0, the same as Tap, so it ends the press that Tap left open.
    void Release(GameObject* element) {
        engine::Vector2 at = element->GetComponent<engine::RectTransform>()->ScreenRect().center();
        eng().Subsystem<engine::InputSystem>().QueuePointerUp(0, at);
        Step();
    }
};

TEST_F(EngineStarterSceneTest, TheHudButtonsStartTheEngineAndSoundTheHorn) {
    engine::Screen::Reset();
    LoadGamePlay(1);  // a level with no intro: the engine button waits at once
    auto* refs = game::ReferenceManager::Instance();
    game::EngineStarter* starter = refs->EngineStarter.Get();
    ASSERT_NE(starter, nullptr);
    game::UIController* hud = refs->UIController.Get();
    auto* camera = refs->MainCamera->GetComponent<packages::VehicleCamera>();
    // Makes sure the distance measured below belongs to the camera that the starter moves.
    ASSERT_EQ(starter->VehicleCam.Get(), camera);
    // Taken from the scene instead of being a fixed number, so the checks hold when the scene's
    // camera distance or the starter's offset is retuned.
    float normal = camera->distance;
    for (int k = 0; k < 60; ++k) Step();  // the objective panel is up

    // OK: the camera steps back, the engine button is offered.
    Tap(GameObject::Find("HUD/ObjectivePanel/OkButton"));
    EXPECT_FLOAT_EQ(camera->distance, normal + starter->DistOffset);
    ASSERT_TRUE(hud->EngineButton->activeInHierarchy());

    Tap(hud->EngineButton.Get());
    EXPECT_TRUE(StaticVariables::isEngineStarted);
    EXPECT_FALSE(hud->EngineButton->activeSelf());
    EXPECT_TRUE(hud->VehicleControls->activeSelf());
    auto* parts = refs->GameManager->CurrentVehicle->GetComponent<game::VehicleComponents>();
    ASSERT_NE(parts, nullptr);
    EXPECT_TRUE(parts->StartSmokeParticles->activeSelf());
    EXPECT_FALSE(refs->GameManager->CurrentVehicle_RB->isKinematic());
    // The extra tenth of a second carries the run past the end of the pull-in, where the distance
    // is exact and the smoke and speed meter have changed over.
    Seconds(starter->TimetoLerp + 0.1f);
    EXPECT_FLOAT_EQ(camera->distance, normal);
    EXPECT_FALSE(parts->StartSmokeParticles->activeSelf());
    EXPECT_TRUE(hud->SpeedMeterPanel->activeSelf());

    // The horn: held, let go, and let go when the controls hide mid-press.
    GameObject* hornButton = GameObject::Find("HUD/VehicleControls/HornButton");
    engine::AudioSource* horn = starter->HornSFX.Get();
    ASSERT_NE(horn, nullptr);
    // Leaves the pointer down, so the horn can be checked while the button is held.
    Tap(hornButton, false);
    EXPECT_TRUE(horn->isPlaying());
    EXPECT_FALSE(horn->mute());
    Release(hornButton);
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_TRUE(horn->mute());
    Tap(hornButton, false);
    EXPECT_TRUE(horn->isPlaying());
    // No pointer release is sent and no frame is run after this, so hiding the controls must
    // silence the horn by itself, within the call.
    hud->SetControls(false);
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_TRUE(horn->mute());
}

}  // namespace
