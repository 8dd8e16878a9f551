#pragma once
// Traffic cars made in code on a flat slab under a city's lanes, stepped
// one physics step a frame, with the checks the traffic tests share: boxes
// that must never meet and lanes that must never be left.
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "packages/roads/RouteNetwork.h"
#include "packages/traffic/TrafficSystem.h"
#include "packages/traffic/TrafficVehicleController.h"
#include "support/TestCity.h"

namespace traffic_test {

using packages::TrafficVehicleController;

// Whether the flat boxes of two cars overlap.
inline bool Touch(const TrafficVehicleController* a, const TrafficVehicleController* b) {
    auto axisReach = [](const TrafficVehicleController* c, const engine::Vector3& ax) {
        const engine::Transform& t = c->gameObject()->transform();
        engine::Vector3 f{t.forward().x, 0, t.forward().z};
        engine::Vector3 r{t.right().x, 0, t.right().z};
        return c->halfLength() * std::fabs(engine::Vector3::Dot(f.Normalized(), ax)) +
               c->halfWidth() * std::fabs(engine::Vector3::Dot(r.Normalized(), ax));
    };
    engine::Vector3 pa = a->gameObject()->transform().position();
    engine::Vector3 pb = b->gameObject()->transform().position();
    engine::Vector3 d{pb.x - pa.x, 0, pb.z - pa.z};
    for (const TrafficVehicleController* c : {a, b}) {
        const engine::Transform& t = c->gameObject()->transform();
        engine::Vector3 f = engine::Vector3{t.forward().x, 0, t.forward().z}.Normalized();
        engine::Vector3 r = engine::Vector3{t.right().x, 0, t.right().z}.Normalized();
        for (const engine::Vector3& ax : {f, r})
            if (std::fabs(engine::Vector3::Dot(d, ax)) > axisReach(a, ax) + axisReach(b, ax))
                return false;
    }
    return true;
}

class TrafficFixture : public physics_test::PhysicsFixture {
protected:
    // The square town under the lanes; `City` loads the game's city.
    void UseSquareTown() {
        Ground(700);
        eng().Subsystem<packages::RouteNetwork>().Install("Square", testcity::SquareTown());
        city_ = "Square";
    }
    void UseCity() {
        Ground(2400);
        eng().Subsystem<packages::RouteNetwork>().Install("City", testcity::City());
        city_ = "City";
    }
    packages::TrafficCity& Traffic() {
        return *eng().Subsystem<packages::TrafficSystem>().City(city_);
    }
    const packages::TrafficLanes& Lanes() { return Traffic().lanes(); }

    // A 1.8 x 4.4 m car on the traffic layer, standing `along` metres into
    // lane `edge`, facing along it.
    TrafficVehicleController* Car(const std::string& name, int edge, float along,
                                  engine::Vector3 size = {1.8f, 1.4f, 4.4f}) {
        const auto& lanes = Lanes();
        engine::Vector3 p = lanes.PointOn(edge, along);
        engine::Vector3 d = lanes.DirectionOn(edge, along);
        engine::GameObject* o = Make(name, {p.x, 0, p.z});
        // Set up switched off, as a template copy is, so it starts with its fields set.
        o->SetActive(false);
        o->transform().SetRotation(engine::Quaternion::LookRotation(d));
        o->tag = "Vehicle";
        o->layer = packages::TrafficSystem::kTrafficLayer;
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetCenter({0, size.y / 2, 0});
        o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* car = o->AddComponent<TrafficVehicleController>();
        car->city = city_;
        o->SetActive(true);
        cars_.push_back(car);
        return car;
    }

    // A copy of a template (a traffic car of the game) standing `along`
    // metres into lane `edge`, facing along it.
    engine::GameObject* FromTemplate(const std::string& name, int edge, float along) {
        const auto& lanes = Lanes();
        engine::GameObject* o = engine::InstantiateDormant(eng().templates().Get(name));
        o->SetActive(false);
        eng().world().Awaken({o}, engine::ObjectSpace::Scene);
        engine::Vector3 p = lanes.PointOn(edge, along);
        o->transform().SetPositionAndRotation(
            {p.x, 0, p.z}, engine::Quaternion::LookRotation(lanes.DirectionOn(edge, along)));
        if (auto* car = o->GetComponent<TrafficVehicleController>()) {
            car->city = city_;
            cars_.push_back(car);
        }
        o->SetActive(true);
        return o;
    }

    // Lanes are cut into pieces wherever something joins them: the piece
    // and the distance into it `before` metres short of the end of `last`,
    // going back along the same lane.
    std::pair<int, float> Before(int last, float before) {
        const auto& lanes = Lanes();
        int e = last;
        float left = before;
        while (left > lanes.Length(e)) {
            const auto& lane = lanes.edge(e);
            int prev = -1;
            for (int in : lanes.graph().nodes()[static_cast<size_t>(lane.from)].in) {
                const auto& l = lanes.edge(in);
                if (l.kind == packages::LaneKind::Road && l.road == lane.road &&
                    l.forward == lane.forward && l.lane == lane.lane)
                    prev = in;
            }
            if (prev < 0) break;
            left -= lanes.Length(e);
            e = prev;
        }
        return {e, std::max(0.0f, lanes.Length(e) - left)};
    }
    TrafficVehicleController* CarBefore(const std::string& name, int last, float before,
                                        engine::Vector3 size = {1.8f, 1.4f, 4.4f}) {
        auto [e, along] = Before(last, before);
        return Car(name, e, along, size);
    }

    // Any two active cars of `cars_` touching: their names, or "".
    std::string Touching() const {
        for (size_t i = 0; i < cars_.size(); ++i)
            for (size_t k = i + 1; k < cars_.size(); ++k) {
                if (!cars_[i]->gameObject()->activeInHierarchy() ||
                    !cars_[k]->gameObject()->activeInHierarchy())
                    continue;
                if (Touch(cars_[i], cars_[k]))
                    return cars_[i]->gameObject()->name + " and " + cars_[k]->gameObject()->name;
            }
        return {};
    }
    // How far a car stands off the centre line of the lane it drives.
    float OffLane(const TrafficVehicleController* c) {
        int e = c->edge();
        if (e < 0) return 1e9f;
        return Lanes().edge(e).line.Project(c->gameObject()->transform().position()).distance;
    }

    std::string city_;
    std::vector<TrafficVehicleController*> cars_;
};

}  // namespace traffic_test
