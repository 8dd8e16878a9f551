#include "game/vehicle/BreakableStreetFurniture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/vehicle/FireHydrantCollisionControl.h"
#include "game/vehicle/StreetLightCollisionControl.h"
#include "packages/roads/City.h"
#include "packages/roads/Polyline.h"
#include "packages/roads/StreetDressing.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::BreakableStreetFurniture;
using packages::City;
using packages::CityProp;
using packages::Polyline;

// The game's city with the swap on its object, and a stand-in for the
// player's vehicle that the tests move (or give a body to ram with); the
// registry names a stand-in orchestrator that never runs, holding that vehicle.
class BreakableStreetFurnitureTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        refs_ = GameObject::Create("ReferenceManager")->AddComponent<game::ReferenceManager>();
        GameObject* orchestrator = GameObject::Create("GameManager");
        // Deactivated before the component is added, so the orchestrator's own start-up does not
        // run and it serves purely as a holder of CurrentVehicle.
        orchestrator->SetActive(false);
        refs_->GameManager = orchestrator->AddComponent<game::GameManager>();
        vehicle_ = GameObject::Create("Vehicle");
        vehicle_->tag = "Player";
        Park();
        refs_->GameManager->CurrentVehicle = vehicle_;
    }

    // The city and the swap, made switched off and switched on together, as a scene does.
    void MakeCity(bool swapListedFirst = false) {
        GameObject* o = GameObject::Create("City");
        // Components added to an inactive object wait for its activation, so the templates are in
        // place before either one starts, and their order on the object is what swapListedFirst
        // varies.
        o->SetActive(false);
        if (swapListedFirst) furniture_ = o->AddComponent<BreakableStreetFurniture>();
        city_ = o->AddComponent<City>();
        if (!swapListedFirst) furniture_ = o->AddComponent<BreakableStreetFurniture>();
        furniture_->lampTemplate = &eng().templates().Get("furniture/StreetLamp");
        furniture_->hydrantTemplate = &eng().templates().Get("furniture/FireHydrant");
        o->SetActive(true);
        ASSERT_TRUE(city_->built());
    }
    const packages::CityGeometry& geo() const { return *city_->geometry(); }

    // Frames of one physics step each.
    void Steps(int n) { eng().RunFrames(n, 0.02f); }
    // Runs until the swap has looked round `n` more times.
    void Sweeps(int n) {
        // Counted from now, so the looks awaited are taken with the vehicle where the test has
        // just put it.
        const int until = furniture_->sweeps() + n;
        // The cap is 1000 steps of 0.02 s, or 20 s, so a component that stopped sweeping ends in a
        // failure and not in an endless loop.
        for (int k = 0; k < 1000 && furniture_->sweeps() < until; ++k) Steps(1);
        ASSERT_GE(furniture_->sweeps(), until) << "the swap stopped looking round";
    }
    // High above the city, out of reach of everything.
    void Park() { MoveVehicle({0, 500, 0}); }
    void MoveVehicle(const Vector3& at) {
        vehicle_->transform().SetPosition(at);
        // The body is added in just one test. Its speed is cleared as well, or the vehicle would
        // drift on from its new place.
        if (auto* body = vehicle_->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity({0, 0, 0});
            body->SetAngularVelocity({0, 0, 0});
        }
    }

    // A lamp or hydrant with no other prop within `clear` metres, not yet used.
    size_t Lonely(const std::string& kind, float clear, const std::set<size_t>& used = {}) const {
        for (size_t i = 0; i < geo().props.size(); ++i) {
            const CityProp& p = geo().props[i];
            if (p.kind != kind || used.count(i)) continue;
            bool alone = true;
            for (size_t k = 0; k < geo().props.size() && alone; ++k)
                if (k != i && Vector3::Distance(geo().props[k].position, p.position) < clear)
                    alone = false;
            if (alone) return i;
        }
        ADD_FAILURE() << "no " << kind << " stands alone";
        return 0;
    }
    // Along the pavement: the prop's own x axis (its yaw faces the road).
    static Vector3 Along(const CityProp& p) {
        return Polyline::RightOf(Polyline::DirectionOfYaw(p.yaw));
    }
    // What a downward ray at the prop's foot meets first: its box's top or the pavement.
    static float TopAt(const CityProp& p) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast({p.position.x, 50, p.position.z}, {0, -1, 0}, hit, 100))
            return -1;
        return hit.point.y;
    }
    static float BoxTop(const CityProp& p) {
        // Half the size is added to the centre, so a box centred at 0.4 and 0.8 high has its top
        // at 0.8.
        auto box = packages::StreetDressing::Collider(p);
        return box.center.y + box.size.y * 0.5f;
    }

    // The copy standing for a live prop: where the prop stands, turned as the baked prop.
    void ExpectInPlace(size_t prop) {
        const CityProp& p = geo().props[prop];
        GameObject* copy = furniture_->CopyOf(prop);
        ASSERT_NE(copy, nullptr) << p.kind << " " << prop;
        EXPECT_TRUE(copy->activeInHierarchy()) << p.kind << " " << prop;
        EXPECT_LT(Vector3::Distance(copy->transform().position(), p.position), 1e-4f)
            << p.kind << " " << prop;
        const Vector3 facing = Polyline::DirectionOfYaw(p.yaw);
        if (p.kind == "lamp") {
            // Its head hangs over the road as the baked lamp's does.
            GameObject* head = copy->transform().Find("Pole/Lamp/Head");
            ASSERT_NE(head, nullptr);
            // The head's offset is split into a part along the facing, which must be the 1.35 m
            // overhang, and a part across it, which must be 0. Checking both catches a lamp turned
            // to the wrong side as well as one turned by a quarter.
            Vector3 out = head->transform().position() - p.position;
            EXPECT_NEAR(out.x * facing.x + out.z * facing.z, 1.35f, 1e-3f) << prop;
            EXPECT_NEAR(out.x * facing.z - out.z * facing.x, 0.0f, 1e-3f) << prop;
        } else {
            Vector3 f = copy->transform().forward();
            EXPECT_GT(f.x * facing.x + f.z * facing.z, 0.9999f) << prop;
        }
    }

    game::ReferenceManager* refs_ = nullptr;
    GameObject* vehicle_ = nullptr;
    City* city_ = nullptr;
    BreakableStreetFurniture* furniture_ = nullptr;
};

TEST_F(BreakableStreetFurnitureTest, LampsAndHydrantsNearTheVehicleStandAsLiveCopiesAsItDrives) {
    MakeCity();
    const packages::RoadGraph& g = city_->graph();
    const int road = g.FindRoad("MarketStreet");
    ASSERT_GE(road, 0);
    const float lane = g.roads()[static_cast<size_t>(road)].LaneOffset(true, 0);
    // The two distances give the swap some slack: a prop goes live inside radius and is released
    // beyond this one, so a vehicle hovering at the edge does not flip it back and forth.
    const float outer = furniture_->radius + furniture_->margin;
    // swapped gathers the props seen live within radius over the whole drive, while wasLive is
    // replaced at each look and holds the state the previous look left.
    std::set<size_t> swapped, wasLive;
    int band = 0;  // looks that found a live copy between radius and radius + margin
    size_t peak = 0, peakLamps = 0, peakHydrants = 0;
    int looks = 0;
    // 15 m/s along 700 m of the street, one step a frame.
    for (float along = 20; along < 720; along += 0.3f) {
        Vector3 at = g.PointOnRoad(road, along, lane) + Vector3{0, 0.5f, 0};
        MoveVehicle(at);
        const int before = furniture_->sweeps();
        Steps(1);
        // A frame without a look is passed over: the vehicle has moved 0.3 m in it, and the props'
        // states still belong to an earlier position.
        if (furniture_->sweeps() == before) continue;
        ++looks;
        // What the look just now saw, from where the vehicle stood.
        size_t withinOuter = 0;
        for (size_t i = 0; i < geo().props.size(); ++i) {
            if (!city_->IsBreakable(i)) continue;
            const float d = Vector3::Distance(geo().props[i].position, at);
            if (d <= outer) ++withinOuter;
            // Inside radius the copy must exist and the baked prop must be hidden together,
            // otherwise the street would show two lamps or none.
            if (d <= furniture_->radius) {
                ASSERT_TRUE(furniture_->IsLive(i))
                    << geo().props[i].kind << " " << i << " at " << d;
                ASSERT_TRUE(city_->IsHidden(i)) << i;
                ExpectInPlace(i);
                swapped.insert(i);
            } else if (d > outer) {
                ASSERT_FALSE(furniture_->IsLive(i)) << i << " at " << d;
                ASSERT_FALSE(city_->IsHidden(i)) << i << " at " << d;
            } else {
                // Between the two a prop stays as the last look left it.
                ASSERT_EQ(furniture_->IsLive(i), wasLive.count(i) != 0) << i << " at " << d;
                // Adds 1 when the waiting prop is live, so the final check proves that the margin
                // really held copies on the drive.
                band += wasLive.count(i);
            }
        }
        wasLive.clear();
        for (size_t i = 0; i < geo().props.size(); ++i)
            if (furniture_->IsLive(i)) wasLive.insert(i);
        ASSERT_LE(furniture_->LiveCount(), withinOuter);
        peak = std::max(peak, furniture_->LiveCount());
        size_t lamps = 0;
        for (size_t i = 0; i < geo().props.size(); ++i)
            lamps += furniture_->IsLive(i) && geo().props[i].kind == "lamp";
        // The peaks are kept per kind because a spare lamp cannot stand in for a hydrant, and the
        // two kinds may peak at different looks.
        peakLamps = std::max(peakLamps, lamps);
        peakHydrants = std::max(peakHydrants, furniture_->LiveCount() - lamps);
    }
    // The drive takes 700 / 0.3, about 2333 frames, so more than 150 looks means one at least
    // every 16 frames on average, roughly 0.3 s.
    EXPECT_GT(looks, 150);
    EXPECT_GT(band, 10) << "the copies never waited in the margin";
    EXPECT_GT(swapped.size(), 30u) << "too few lamps along the street";
    EXPECT_LT(peak, 40u);
    // Copies are used again: no more of a kind were ever made than stood at once.
    EXPECT_LE(furniture_->CopiesMade(), peakLamps + peakHydrants);
    EXPECT_LT(furniture_->CopiesMade(), swapped.size() / 2);
    EXPECT_EQ(furniture_->KnockedCount(), 0u);

    // Gone from the street, every prop is baked again with its box back.
    Park();
    Sweeps(1);
    EXPECT_EQ(furniture_->LiveCount(), 0u);
    for (size_t i : swapped) {
        ASSERT_FALSE(city_->IsHidden(i));
        ASSERT_NEAR(TopAt(geo().props[i]), BoxTop(geo().props[i]), 1e-2f) << i;
    }
}

TEST_F(BreakableStreetFurnitureTest, AHardHitKnocksALiveCopyOverASoftOneLeavesItStanding) {
    MakeCity();
    struct Case {
        const char* kind;
        float speed;  // m/s
        bool breaks;
    };
    const std::vector<Case> cases = {
        {"lamp", 8, true}, {"lamp", 1.5f, false}, {"hydrant", 8, true}, {"hydrant", 1.5f, false}};
    // The vehicle: a box with a body, floating (no gravity) at the height of a hydrant.
    vehicle_->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.7f, 1.6f});
    auto* body = vehicle_->AddComponent<engine::Rigidbody>();
    body->mass = 1500;
    body->useGravity = false;
    std::set<size_t> used;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " at " + std::to_string(k.speed) + " m/s");
        const size_t prop = Lonely(k.kind, 6, used);
        used.insert(prop);
        const CityProp& p = geo().props[prop];
        const Vector3 dir = Along(p) * -1.0f;
        // Starts 3 m along the pavement with its centre 0.5 m above the prop's foot, so the 0.7 m
        // high box spans 0.15 to 0.85 m. The 6 m of clear ground asked of Lonely keep other props
        // out of the run-up.
        const Vector3 start = p.position + Along(p) * 3.0f + Vector3{0, 0.5f, 0};
        vehicle_->transform().SetPositionAndRotation(start, engine::Quaternion::LookRotation(dir));
        body->SetVelocity({0, 0, 0});
        // The swap has to happen while the vehicle stands still at 3 m, so that it is the live
        // copy that is hit.
        Sweeps(1);
        ASSERT_TRUE(furniture_->IsLive(prop));
        GameObject* copy = furniture_->CopyOf(prop);
        auto* lamp = copy->GetComponentInChildren<game::StreetLightCollisionControl>();
        auto* hydrant = copy->GetComponentInChildren<game::FireHydrantCollisionControl>();
        ASSERT_TRUE(lamp || hydrant);
        // Bound by reference to the part's own fields, so the loop below sees the value change as
        // the physics runs.
        const float& hitSpeed = lamp ? lamp->currentHitVelocity : hydrant->currentHitVelocity;
        const bool& once = lamp ? lamp->once : hydrant->once;
        engine::Ref<GameObject> part = lamp ? lamp->gameObject() : hydrant->gameObject();

        body->SetVelocity(dir * k.speed);
        // At 1.5 m/s the 3 m take about 2 s, or 100 steps, so 300 steps are ample for the slow
        // cases too.
        for (int s = 0; s < 300 && hitSpeed == 0; ++s) Steps(1);
        ASSERT_GT(hitSpeed, 0) << "the vehicle never met the copy";
        EXPECT_NEAR(hitSpeed, k.speed, 0.5f);
        EXPECT_EQ(once, k.breaks);
        EXPECT_EQ(part->GetComponent<engine::Rigidbody>() != nullptr, k.breaks);

        // Away, and back once a broken part's life is over.
        Park();
        Sweeps(2);
        // A knocked prop counts as not live, yet the city keeps it hidden; an untouched one is
        // released and shown again.
        EXPECT_EQ(furniture_->IsKnocked(prop), k.breaks);
        EXPECT_FALSE(furniture_->IsLive(prop));
        EXPECT_EQ(city_->IsHidden(prop), k.breaks);
        if (k.breaks) {
            EXPECT_EQ(furniture_->CopyOf(prop), copy) << "the broken copy stays as it fell";
            Steps(500);  // 10 s: past the pole's and the hydrant's lives
            EXPECT_FALSE(part) << "the broken part is still there";
        } else {
            EXPECT_FALSE(copy->activeSelf()) << "an untouched copy goes back to the spares";
            EXPECT_NEAR(TopAt(p), BoxTop(p), 1e-2f) << "the baked prop's box is back";
        }
        // Returning to the same place brings an unbroken prop back as a live copy, so a broken one
        // staying away proves that the knock is remembered.
        MoveVehicle(start);
        Sweeps(2);
        if (k.breaks) {
            EXPECT_TRUE(furniture_->IsKnocked(prop));
            EXPECT_FALSE(furniture_->IsLive(prop)) << "a knocked prop came back";
            EXPECT_TRUE(city_->IsHidden(prop));
            EXPECT_NEAR(TopAt(p), p.position.y, 0.05f) << "something stands where it was";
        } else {
            EXPECT_TRUE(furniture_->IsLive(prop));
            ExpectInPlace(prop);
        }
        Park();
        Sweeps(1);
    }
}

TEST_F(BreakableStreetFurnitureTest, ListedBeforeTheCityItStillRunsAfterIt) {
    // Created before the city so that errors logged during activation are captured.
    engine::LogCapture log;
    MakeCity(true);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    const size_t prop = Lonely("lamp", 3);
    MoveVehicle(geo().props[prop].position + Vector3{0, 1, 0});
    Sweeps(1);
    EXPECT_TRUE(furniture_->IsLive(prop));
    ExpectInPlace(prop);
}

TEST_F(BreakableStreetFurnitureTest, WithoutATemplateThoseStayBakedAndItSaysSoOnce) {
    engine::LogCapture log;
    MakeCity();
    // Cleared after the city was activated, so the missing template is met during a sweep and not
    // at start-up.
    furniture_->lampTemplate = nullptr;
    const size_t lamp = Lonely("lamp", 3);
    // Two visits to the same lamp, because the single error expected below would be doubled if it
    // were logged on each visit.
    for (int k = 0; k < 2; ++k) {
        MoveVehicle(geo().props[lamp].position + Vector3{0, 1, 0});
        Sweeps(1);
        EXPECT_FALSE(furniture_->IsLive(lamp));
        EXPECT_FALSE(city_->IsHidden(lamp));
        Park();
        Sweeps(1);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("BreakableStreetFurniture on 'City': no lampTemplate"));
    // Hydrants still swap.
    const size_t hydrant = Lonely("hydrant", 3);
    MoveVehicle(geo().props[hydrant].position + Vector3{0, 1, 0});
    Sweeps(1);
    EXPECT_TRUE(furniture_->IsLive(hydrant));
}

TEST_F(BreakableStreetFurnitureTest, WithoutACityItSaysSoAndSwapsNothing) {
    engine::LogCapture log;
    auto* lone = GameObject::Create("Lone")->AddComponent<BreakableStreetFurniture>();
    // Checked with no frame run, so the message must come from adding the component itself.
    EXPECT_TRUE(log.Contains(
        "BreakableStreetFurniture on 'Lone': no built City on its object or in the scene"));
    Steps(30);
    EXPECT_EQ(lone->sweeps(), 0);
}

TEST_F(BreakableStreetFurnitureTest, SwitchedOffItLeavesWhatStandsAndLooksNoMore) {
    MakeCity();
    const size_t prop = Lonely("lamp", 3);
    MoveVehicle(geo().props[prop].position + Vector3{0, 1, 0});
    Sweeps(1);
    ASSERT_TRUE(furniture_->IsLive(prop));
    furniture_->SetEnabled(false);
    const int looks = furniture_->sweeps();
    Park();
    // One second with the vehicle far away: a running component would have released the lamp in
    // that time.
    Steps(50);
    EXPECT_EQ(furniture_->sweeps(), looks);
    EXPECT_TRUE(furniture_->IsLive(prop));
    furniture_->SetEnabled(true);
    Sweeps(1);
    EXPECT_FALSE(furniture_->IsLive(prop));
    EXPECT_FALSE(city_->IsHidden(prop));
}

// The gameplay scene as the game ships it.
class BreakableStreetFurnitureSceneTest : public testing_support::GameFixture {};

TEST_F(BreakableStreetFurnitureSceneTest, TheGameplayCitySwapsTheLampsRoundThePlayersBus) {
    LoadGamePlay(0, 0);
    GameObject* cityObject = GameObject::Find("City");
    ASSERT_NE(cityObject, nullptr);
    auto* city = cityObject->GetComponent<City>();
    auto* furniture = cityObject->GetComponent<BreakableStreetFurniture>();
    ASSERT_NE(city, nullptr);
    ASSERT_NE(furniture, nullptr);
    ASSERT_TRUE(city->built());
    ASSERT_TRUE(furniture->lampTemplate);
    EXPECT_EQ(furniture->lampTemplate->name, "StreetLamp");
    EXPECT_EQ(furniture->hydrantTemplate->name, "FireHydrant");

    Frames(5);  // the level has put the bus where it starts
    game::GameManager* gm = game::ReferenceManager::CurrentGameManager();
    ASSERT_NE(gm, nullptr);
    GameObject* bus = gm->CurrentVehicle.Get();
    ASSERT_NE(bus, nullptr);
    // The bus held still beside a lamp of the city.
    gm->StopVehicle();
    std::vector<size_t> byTheStop =
        city->BreakablePropsNear(city->Resolve("MarketNorth/park").pose.position, 60);
    ASSERT_FALSE(byTheStop.empty());
    bus->transform().SetPosition(city->Prop(byTheStop.front())->position + Vector3{0, 1, 0});
    const int until = furniture->sweeps() + 2;
    for (int k = 0; k < 200 && furniture->sweeps() < until; ++k) Frames(1);
    // Read again after the frames, since the physics may have moved the bus from where it was put,
    // and the radius is measured from where it stands now.
    const Vector3 at = bus->transform().position();
    std::vector<size_t> near = city->BreakablePropsNear(at, furniture->radius);
    // Without this the loop would pass on an empty list.
    ASSERT_FALSE(near.empty());
    for (size_t i : near) {
        EXPECT_TRUE(furniture->IsLive(i)) << i;
        EXPECT_TRUE(city->IsHidden(i)) << i;
        GameObject* copy = furniture->CopyOf(i);
        ASSERT_NE(copy, nullptr);
        EXPECT_LT(Vector3::Distance(copy->transform().position(), city->Prop(i)->position), 1e-4f);
    }
}

}  // namespace
