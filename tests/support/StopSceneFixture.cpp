/*
 * Builds a small passenger stop scene from test data and drives it frame by frame in engine time.
 * LoadStopScene must succeed first, because the accessors dereference the registry it brings in.
 * StepUntil is the base of the driving steps: a condition is tested between frames, and that test
 * may also steer the vehicle. Pick-up is reached by driving and the drop by moving the vehicle
 * straight onto its trigger.
 */
#include "support/StopSceneFixture.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/object/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneLoader.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/NavMeshBuilder.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleInput.h"

namespace testing_support {

using engine::GameObject;

void StopSceneFixture::LoadStopScene(int mode, int level, int vehicle) {
    game::StaticVariables::ModeID = mode;
    game::StaticVariables::LevelID = level;
    game::StaticVariables::VehicleID = vehicle;
    const std::string file = std::string(KERBSIDE_TEST_DATA_DIR) + "/passengers/StopScene.json";
    engine::SceneLoader loader(eng().world(), eng().templates());
    std::vector<engine::GameObject*> roots;
    try {
        // Building comes before the unload, so a file that cannot be read or built fails the test
        // and leaves the current scene in place.
        roots = loader.BuildScene(engine::SceneLoader::ReadJsonFile(file), file);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    eng().world().UnloadScene();
    eng().world().Awaken(roots, engine::ObjectSpace::Scene);
    // Now() counts from this moment, so the time the engine ran before the load does not show in
    // it.
    start_ = engine::Time::time();
}

game::StopController& StopSceneFixture::stop() {
    return *game::ReferenceManager::Instance()->StopController;
}

game::GameManager& StopSceneFixture::gm() {
    return *game::ReferenceManager::Instance()->GameManager;
}

engine::GameObject* StopSceneFixture::vehicle() {
    return gm().CurrentVehicle.Get();
}

std::vector<game::AINavMove*> StopSceneFixture::passengers() {
    // Keeps the controller's order and its length: a reference that no longer leads to a passenger
    // stays in the list as null.
    std::vector<game::AINavMove*> out;
    for (auto& p : stop().RickshawPassengers) out.push_back(p.Get());
    return out;
}

void StopSceneFixture::BuildWalkways() {
    for (const char* path : {"PickUpStop/NavMeshBaker", "DropStop/NavMeshBaker"}) {
        engine::GameObject* baker = stop().transform().Find(path);
        ASSERT_NE(baker, nullptr) << path;
        // Switching on an object that is already active would change nothing, so an active baker
        // is told to build directly and an inactive one is activated instead.
        if (baker->activeSelf())
            baker->GetComponent<game::NavMeshBuilder>()->BuildNavMesh();
        else
            baker->SetActive(true);
    }
}

double StopSceneFixture::Now() const {
    return engine::Time::time() - start_;
}

void StopSceneFixture::Step(int frames) {
    eng().RunFrames(frames, kStep);
}

void StopSceneFixture::StepFor(float seconds) {
    // The added half rounds to the nearest whole frame. A quotient that comes out as 2.9999 gives
    // 3 frames, where a plain cast would give 2.
    const int frames = static_cast<int>(seconds / kStep + 0.5f);
    Step(frames);
}

// The condition is tested before the time limit, so one met by the last frame still counts, and
// one that already holds runs no frame. The limit is engine time, so a slow machine does not use
// it up sooner.
bool StopSceneFixture::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    const double until = Now() + maxSeconds;
    while (!done()) {
        if (Now() >= until) return false;
        Step();
    }
    return true;
}

bool StopSceneFixture::DriveIntoPickUp() {
    engine::GameObject* v = vehicle();
    auto* input = v->GetComponent<packages::VehicleInput>();
    auto* drive = v->GetComponent<packages::VehicleController>();
    // Switched off so that player input does not overwrite the throttle set below. It stays off
    // afterwards.
    input->SetEnabled(false);
    engine::GameObject* anim = stop().Pick_Anim.Get();
    const bool fired = StepUntil(
        [&] {
            // Runs before each frame and holds the speed near 25 by switching the throttle: full
            // at 24, none at 25. The pick-up counts as started once its animation object is
            // active.
            drive->throttleInput = drive->speed() < 25 ? 1.0f : 0.0f;
            return anim->activeSelf();
        },
        20);
    // Released on success and on timeout alike, so the vehicle is not left accelerating.
    drive->throttleInput = 0;
    return fired;
}

bool StopSceneFixture::RunPickUp(float maxSeconds) {
    // The listener stays registered after this method returns, so it shares ownership of the flag;
    // a local bool would be gone when a later event fires. It is added before the drive, so an
    // early completion is not missed.
    auto done = std::make_shared<bool>(false);
    stop().OnPickAnimCompleteEvent.AddListener([done] { *done = true; });
    if (!DriveIntoPickUp()) return false;
    return StepUntil([done] { return *done; }, maxSeconds);
}

void StopSceneFixture::TeleportIntoDrop() {
    engine::GameObject* trigger = stop().DropTrigger.Get();
    engine::GameObject* v = vehicle();
    const engine::Vector3 at = trigger->transform().position();
    // Only x and z come from the trigger. The vehicle keeps its own height and rotation, so it is
    // not sunk into the ground or lifted to the trigger's centre.
    v->transform().SetPositionAndRotation({at.x, v->transform().position().y, at.z},
                                          v->transform().rotation());
    GameObject* anim = stop().Drop_Anim.Get();
    // The move alone starts nothing; frames have to run before the trigger can respond, and one
    // second is allowed for that.
    EXPECT_TRUE(StepUntil([anim] { return anim->activeSelf(); }, 1)) << "the drop did not start";
}

engine::GameObject* StopSceneFixture::Find(const std::string& path) {
    return engine::GameObject::Find(path);
}

}  // namespace testing_support
