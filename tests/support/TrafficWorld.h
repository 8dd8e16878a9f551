#pragma once
// The game's traffic rig (assets/templates/traffic/TrafficSystem) on a flat
// slab under the lanes of City.json, with a stand-in for the player's
// vehicle (no body: the tests move it) and the player's camera behind it.
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/vehicle/AIContoller.h"
#include "game/vehicle/CreateAI.h"
#include "packages/roads/RouteNetwork.h"
#include "packages/traffic/PathNode.h"
#include "packages/traffic/TrafficSystem.h"
#include "packages/traffic/TrafficVehicleController.h"
#include "support/TestCity.h"

namespace testing_support {

class TrafficWorld : public physics_test::PhysicsFixture {
protected:
    void SetUp() override {
        Ground(2400);
        eng().Subsystem<packages::RouteNetwork>().Install("City", testcity::City());
        player_ = Make("Player", {0, 0, 0});
        player_->tag = "Player";
        camera_ = Make("MainCamera", {0, 5.5f, -16}, player_);
        camera_->tag = "MainCamera";
        camera_->transform().SetLocalEulerAngles({12, 0, 0});
        cam_ = camera_->AddComponent<engine::Camera>();
        rig_ = engine::Instantiate(eng().templates().Get("traffic/TrafficSystem"));
        ai_ = rig_->transform().Find("AIController")->GetComponent<game::AIContoller>();
        spawner_ = rig_->transform().Find("Spawner")->GetComponent<game::CreateAI>();
        ai_->player = player_;
    }

    // Stands the player at `at` facing `yaw` degrees (0 = north).
    void PlacePlayer(engine::Vector3 at, float yaw) {
        player_->transform().SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
    }
    // Switches the spawner on, as a level script does.
    void StartTraffic() { spawner_->SetEnabled(true); }

    std::vector<packages::TrafficVehicleController*> Pool() const {
        std::vector<packages::TrafficVehicleController*> out;
        for (const auto& car : spawner_->vehiclesList)
            if (car) out.push_back(car->GetComponent<packages::TrafficVehicleController>());
        return out;
    }
    int ActiveCars() const {
        int n = 0;
        for (const auto& car : spawner_->vehiclesList)
            if (car && car->activeSelf()) ++n;
        return n;
    }
    // Path nodes of `road` (by name), in order along it.
    std::vector<packages::PathNode*> NodesOf(const std::string& road) {
        auto* city = eng().Subsystem<packages::TrafficSystem>().City("City");
        return city->NodesOn(city->lanes().graph().roads().FindRoad(road));
    }
    // Whether any corner of a car's box shows on the player's screen.
    bool OnScreen(const engine::GameObject& car, float halfLength, float halfWidth,
                  float height = 1.6f) const {
        const engine::Transform& t = car.transform();
        float w = static_cast<float>(engine::Screen::width());
        float h = static_cast<float>(engine::Screen::height());
        for (int k = 0; k < 8; ++k) {
            engine::Vector3 local{k & 1 ? halfWidth : -halfWidth, k & 2 ? height : 0,
                                  k & 4 ? halfLength : -halfLength};
            engine::Vector3 s = cam_->WorldToScreenPoint(t.TransformPoint(local), w, h);
            if (s.z > cam_->nearClipPlane && s.z < cam_->farClipPlane && s.x >= 0 && s.x <= w &&
                s.y >= 0 && s.y <= h)
                return true;
        }
        return false;
    }

    engine::GameObject* player_ = nullptr;
    engine::GameObject* camera_ = nullptr;
    engine::Camera* cam_ = nullptr;
    engine::GameObject* rig_ = nullptr;
    game::AIContoller* ai_ = nullptr;
    game::CreateAI* spawner_ = nullptr;
};

}  // namespace testing_support
