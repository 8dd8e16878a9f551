/*
 * Drives traffic cars over a square town or the larger city and checks how they keep lanes,
 * follow, give way, stop, take a ram, chase a target and report path nodes. A test first lays down
 * its town, because the lane lookups and the car helpers read the network that this installs. It
 * then places cars by lane and distance, steps the physics in a loop and samples their state as it
 * goes. Loop counts are written as seconds times 50 steps. Overlaps are asserted inside the loop,
 * since two cars could touch and part again before the end.
 */
#include "packages/traffic/TrafficVehicleController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/physics/CharacterController.h"
#include "engine/scene/Instantiate.h"
#include "packages/traffic/PathNode.h"
#include "packages/traffic/PathNodeGenerator.h"
#include "packages/traffic/TrafficTestSupport.h"

namespace {

using engine::Vector3;
using packages::LaneKind;
using packages::PathNode;
using packages::Polyline;
using packages::TrafficVehicleController;
using State = TrafficVehicleController::State;

// Adds two helpers to the shared fixture: the bumper-to-bumper distance between two cars, and a
// search for the lane piece that ends at a junction, from which the tests measure starting places
// backwards.
class TrafficCarTest : public traffic_test::TrafficFixture {
protected:
    // From the front bumper of `back` to the rear of `front`, along `back`'s heading.
    static float Gap(const TrafficVehicleController* back, const TrafficVehicleController* front) {
        // Only the distance along the heading of `back` counts, so a sideways offset is ignored
        // and the result suits cars in one lane. With centres 10 m apart and half lengths of 2.2
        // m, the gap is 10 - 2.2 - 2.2 = 5.6 m. It goes negative when `front` is behind or
        // overlapping.
        const auto& t = back->gameObject()->transform();
        return Vector3::Dot(front->gameObject()->transform().position() - t.position(),
                            t.forward()) -
               back->halfLength() - front->halfLength();
    }
    // A road lane of `road` running `forward` whose stop line is at junction `j`.
    int LaneInto(const std::string& road, bool forward, const std::string& j, int lane = 0) {
        // Roads and junctions are found by name, then the lanes of the road in the wanted
        // direction are searched for the piece that leads into the junction.
        const auto& roads = Lanes().graph().roads();
        int r = roads.FindRoad(road), jn = roads.FindJunction(j);
        for (int e : Lanes().RoadLanes(r, forward)) {
            const auto& seg = roads.segments()[static_cast<size_t>(Lanes().edge(e).segment)];
            // A lane running against its segment arrives at the segment's `from` end, so the end
            // to compare depends on the direction.
            int ends = forward ? seg.to : seg.from;
            // A lane is cut into pieces that can share a segment and a lane number, so those two
            // alone do not single one out. The piece must also have transits leading on from it.
            if (ends == jn && Lanes().edge(e).lane == lane && !Lanes().Transits(e).empty())
                return e;
        }
        // The fatal gtest macros need a function that returns void, so the failure is recorded
        // here and -1 is returned in place of a lane.
        ADD_FAILURE() << "no lane of " << road << " into " << j;
        return -1;
    }
};

TEST_F(TrafficCarTest, KeepsItsLaneThroughJunctionsAtTheLimit) {
    UseSquareTown();
    int lane = LaneInto("Avenue", true, "M", 1);
    TrafficVehicleController* car = Car("Car", lane, 20);
    std::set<int> junctions;
    float worst = 0, fastest = 0;
    // Two minutes of driving, so the car passes several junctions and any drift has time to build
    // up in `worst`.
    for (int k = 0; k < 120 * 50; ++k) {
        Steps(1);
        ASSERT_NE(car->state(), State::NoLane);
        int e = car->edge();
        ASSERT_GE(e, 0);
        // The set holds junction indices, so several steps on one connector, or a second visit,
        // count as one junction.
        if (Lanes().IsConnector(e)) junctions.insert(Lanes().edge(e).junction);
        worst = std::max(worst, OffLane(car));
        fastest = std::max(fastest, car->speed());
    }
    // The body stands on the lane's centre line, always.
    EXPECT_LT(worst, 0.05f);
    EXPECT_GE(junctions.size(), 3u);
    // 50 km/h is 50 / 3.6, about 13.9 m/s, scaled by the driver's own factor. The upper bound
    // shows that it keeps to the limit, and the lower one that it really got there, which a
    // crawling car would fail.
    EXPECT_LE(fastest, 50 / 3.6f * car->speedFactor + 0.01f);
    EXPECT_GT(fastest, 50 / 3.6f * car->speedFactor - 0.5f);
    // Upright and on the ground all the while.
    EXPECT_NEAR(car->gameObject()->transform().position().y, 0, 1e-3f);
    // An up vector with y above 0.999 leans less than about 2.6 degrees.
    EXPECT_GT(car->gameObject()->transform().up().y, 0.999f);
}

TEST_F(TrafficCarTest, FollowsTheCarAheadAndStopsBehindItWhenItStands) {
    UseSquareTown();
    int lane = LaneInto("Avenue", true, "M", 1);
    // Distances are measured back from the stop line to the centres: 200 - 150 leaves 50 m between
    // them, or 45.6 m between the bumpers of two 4.4 m cars.
    TrafficVehicleController* front = CarBefore("Front", lane, 150);
    TrafficVehicleController* back = CarBefore("Back", lane, 200);
    // With half the factor in front and the full one behind, the rear car must close up, so the
    // following rule is really put to use.
    front->speedFactor = 0.5f;  // a slow driver ahead
    back->speedFactor = 1.0f;
    float closest = 1e9f;
    for (int k = 0; k < 15 * 50; ++k) {
        Steps(1);
        ASSERT_EQ(Touching(), "");
        closest = std::min(closest, Gap(back, front));
    }
    // It caught up and kept a gap of about a second.
    EXPECT_NEAR(back->speed(), front->speed(), 0.5f);
    // `closest` is the smallest gap of the whole run, so a brief dip below the minimum while
    // catching up fails too.
    EXPECT_GT(closest, back->minGap);
    // The one ahead stops dead (its driver is gone): the one behind stands
    // about its gap short of it.
    front->status = TrafficVehicleController::kEmpty;
    for (int k = 0; k < 10 * 50; ++k) {
        Steps(1);
        ASSERT_EQ(Touching(), "");
    }
    EXPECT_LT(front->speed(), 0.01f);
    EXPECT_LT(back->speed(), 0.01f);
    EXPECT_EQ(back->waitingFor(), "car");
    float gap = Gap(back, front);
    // The window is uneven: 0.2 m below the minimum gap is tolerated, and up to 1 m above it, so
    // the car must neither creep in nor stop far back.
    EXPECT_GT(gap, back->minGap - 0.2f);
    EXPECT_LT(gap, back->minGap + 1.0f);
}

TEST_F(TrafficCarTest, CarsFromEveryArmTakeTurnsThroughAJunctionWithoutTouching) {
    UseSquareTown();
    // Two cars in each lane into the middle junction, all at once.
    struct Arm {
        const char* road;
        bool forward;
        int lane;
    };
    // Six lanes with two cars each make twelve cars: the avenue has two lanes each way and Cross
    // has one.
    const Arm arms[] = {{"Avenue", true, 0},  {"Avenue", true, 1}, {"Avenue", false, 0},
                        {"Avenue", false, 1}, {"Cross", true, 0},  {"Cross", false, 0}};
    int m = Lanes().graph().roads().FindJunction("M");
    std::vector<int> into;
    for (const Arm& a : arms) {
        int e = LaneInto(a.road, a.forward, "M", a.lane);
        into.push_back(e);
        // Road, lane and direction make the name unique, such as "Avenue1-b", so a failure from
        // `Touching` tells which cars met.
        std::string name = std::string(a.road) + std::to_string(a.lane) + (a.forward ? "+" : "-");
        // The centres stand 15 m apart, which leaves 10.6 m between the bumpers, so the pair does
        // not start in contact.
        CarBefore(name + "a", e, 30);
        CarBefore(name + "b", e, 45);
    }
    std::set<TrafficVehicleController*> through, waited;
    int mostHolding = 0;
    for (int k = 0; k < 90 * 50; ++k) {
        Steps(1);
        ASSERT_EQ(Touching(), "") << "after " << k << " steps";
        for (TrafficVehicleController* c : cars_) {
            // A car counts as through once it is seen on a connector of this junction; its
            // approach lane is not a connector and does not count.
            int e = c->edge();
            if (e >= 0 && Lanes().IsConnector(e) && Lanes().edge(e).junction == m)
                through.insert(c);
            if (c->waitingFor() == "junction") waited.insert(c);
        }
        // The peak is kept because the number of cars holding the junction changes from step to
        // step, and at the end it may well be none.
        mostHolding = std::max(mostHolding, Traffic().Holding(m));
    }
    // Everyone got through; some had to wait their turn; several drove
    // through at once where their ways do not meet.
    EXPECT_EQ(through.size(), cars_.size());
    EXPECT_GE(waited.size(), 3u);
    EXPECT_GE(mostHolding, 2);
    // Nobody may be left in the queue, which would show that a car's request had outlived its
    // turn.
    EXPECT_EQ(Traffic().Waiting(m), 0);
}

TEST_F(TrafficCarTest, TheRoundaboutTakesCarsFromEveryArmWithoutTouching) {
    UseCity();
    // The four arms of the roundabout at D4, two lanes each way on both roads.
    int d4 = Lanes().graph().roads().FindJunction("D4");
    int n = 0;
    // Two roads, two directions, two lanes and two cars in each make sixteen cars.
    for (const char* road : {"HighStreet", "KingsAvenue"})
        for (bool forward : {true, false})
            for (int lane : {0, 1}) {
                int e = LaneInto(road, forward, "D4", lane);
                CarBefore("Car" + std::to_string(n++), e, 20);
                CarBefore("Car" + std::to_string(n++), e, 40);
            }
    std::set<TrafficVehicleController*> ringed, out;
    // The loop ends as soon as each car is out; the two minutes are only the limit for a jam.
    for (int k = 0; k < 120 * 50 && out.size() < cars_.size(); ++k) {
        Steps(1);
        ASSERT_EQ(Touching(), "") << "after " << k << " steps";
        for (TrafficVehicleController* c : cars_) {
            int e = c->edge();
            if (e < 0) continue;
            const auto& lane = Lanes().edge(e);
            // The order of the two tests matters to the result: a car begins on a road lane, so
            // being on one counts as out only after it has been on this ring.
            if (lane.junction == d4 && lane.kind == LaneKind::Ring) ringed.insert(c);
            if (lane.kind == LaneKind::Road && ringed.count(c)) out.insert(c);
        }
    }
    EXPECT_EQ(ringed.size(), cars_.size());
    EXPECT_EQ(out.size(), cars_.size());
    // The size checks above give only numbers, so each car that did not get out is listed with its
    // state, what it waits for and its lane.
    for (TrafficVehicleController* c : cars_)
        if (!out.count(c))
            ADD_FAILURE() << c->gameObject()->name << " "
                          << TrafficVehicleController::StateName(c->state()) << " for "
                          << c->waitingFor() << " on "
                          << (c->edge() >= 0 ? Lanes().graph().Describe(c->edge()) : "-");
}

TEST_F(TrafficCarTest, StopsShortOfSomethingInItsLaneAndGoesOnWhenItIsGone) {
    UseSquareTown();
    int lane = LaneInto("Avenue", true, "M", 1);
    TrafficVehicleController* car = CarBefore("Car", lane, 150);
    // A bus standing at a stop in the kerb lane, 80 m on: the player's body.
    auto [busLane, busAlong] = Before(lane, 70);
    Vector3 at = Lanes().PointOn(busLane, busAlong);
    // The box is 2.6 m high and centred at 1.5 m, so its underside hangs 0.2 m above the ground.
    engine::GameObject* bus = Box("Bus", {at.x, 1.5f, at.z}, {2.5f, 2.6f, 11.8f}, 12000);
    bus->tag = "Player";
    bus->transform().SetRotation(
        engine::Quaternion::LookRotation(Lanes().DirectionOn(busLane, busAlong)));
    // Kinematic, so the bus stays where it was put whatever touches it.
    bus->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    for (int k = 0; k < 30 * 50; ++k) Steps(1);
    EXPECT_LT(car->speed(), 0.01f);
    EXPECT_EQ(car->waitingFor(), "obstacle");
    Vector3 d = car->gameObject()->transform().forward();
    // `at` is the centre of the bus, so 5.9 m, half of its 11.8 m, comes off along with half the
    // car to leave the distance between the bumpers.
    float gap =
        Vector3::Dot(at - car->gameObject()->transform().position(), d) - 5.9f - car->halfLength();
    EXPECT_GT(gap, car->minGap - 0.3f);
    EXPECT_LT(gap, car->minGap + 1.0f);
    // It does not creep on while the bus stays.
    Vector3 stood = car->gameObject()->transform().position();
    // Standing is checked by distance as well as by speed, as a slow creep could stay under the
    // 0.01 m/s limit above.
    for (int k = 0; k < 5 * 50; ++k) Steps(1);
    EXPECT_LT(Polyline::FlatDistance(stood, car->gameObject()->transform().position()), 1e-3f);
    engine::Destroy(bus);
    for (int k = 0; k < 5 * 50; ++k) Steps(1);
    EXPECT_GT(car->speed(), 5.0f);
}

TEST_F(TrafficCarTest, StopsForSomeoneOnTheZebraButNotForSomeoneOnThePavement) {
    UseCity();
    int market = Lanes().graph().roads().FindRoad("MarketStreet");
    int lane = -1;
    float strip = 0;
    // The city data decides which lane of the street has a zebra, so it is searched for and not
    // named by index.
    for (int e : Lanes().RoadLanes(market, true))
        for (const auto& c : Lanes().Crossings(e)) {
            lane = e;
            strip = c.from;
        }
    ASSERT_GE(lane, 0);
    // The car starts 60 m before the strip, so a smaller value would put it at a negative distance
    // into the lane.
    ASSERT_GT(strip, 60);
    const auto& crossing = Lanes().Crossings(lane).front();
    // A pedestrian on the pavement beside the zebra, about to step on.
    Vector3 side = Polyline::RightOf(crossing.along);
    engine::GameObject* walker =
        Make("Walker", crossing.centre + side * (crossing.halfWidth + 1.0f));
    walker->AddComponent<engine::CharacterController>();
    TrafficVehicleController* car = Car("Car", lane, strip - 60);
    // It stays off the zebra while the walker is on it.
    int k = 0;
    // The walker steps out only when the car's centre is within 35 m of the strip. The car is then
    // already driving up to it and must react on the move, with roughly 33 m left ahead of its
    // bumper.
    for (; k < 30 * 50; ++k) {
        Steps(1);
        float a = 0;
        if (car->CentreAlong(lane, &a) && a > strip - 35) break;
    }
    ASSERT_LT(k, 30 * 50) << "it did not drive up to the zebra";
    walker->transform().SetPosition(crossing.centre + side * 2.0f);
    for (k = 0; k < 20 * 50; ++k) Steps(1);
    EXPECT_LT(car->speed(), 0.01f);
    EXPECT_EQ(car->waitingFor(), "crossing");
    float a = 0;
    ASSERT_TRUE(car->CentreAlong(lane, &a));
    // `a` is the centre of the car, so half a length is added to get the front bumper. It must
    // stand before the strip, but no more than 2.5 m short of it.
    EXPECT_LT(a + car->halfLength(), strip);
    EXPECT_GT(a + car->halfLength(), strip - 2.5f);
    // Back on the far pavement: it drives over.
    walker->transform().SetPosition(crossing.centre - side * (crossing.halfWidth + 1.0f));
    for (k = 0; k < 10 * 50; ++k) Steps(1);
    EXPECT_GT(car->speed(), 3.0f);
    // The car may have left this lane by now, in which case there is no distance to compare; being
    // off it counts as having crossed.
    EXPECT_TRUE(!car->CentreAlong(lane, &a) || a > strip);
}

TEST_F(TrafficCarTest, AHitFromThePlayerNeitherMovesNorTipsIt) {
    UseSquareTown();
    int lane = LaneInto("Avenue", true, "M", 1);
    TrafficVehicleController* car = CarBefore("Car", lane, 100);
    car->status = TrafficVehicleController::kEmpty;  // standing, so a ram meets it square
    Steps(5);
    Vector3 before = car->gameObject()->transform().position();
    // A 12 t body driving into its back at 40 km/h.
    Vector3 from = before - car->gameObject()->transform().forward() * 15.0f;
    // From 15 m behind, less half of each body (5.9 + 2.2), the bus has 6.9 m to go. At 11 m/s it
    // arrives in about 0.6 s, well inside the three seconds stepped.
    engine::GameObject* bus = Box("Bus", {from.x, 1.5f, from.z}, {2.5f, 2.6f, 11.8f}, 12000);
    bus->tag = "Player";
    bus->transform().SetRotation(car->gameObject()->transform().rotation());
    bus->GetComponent<engine::Rigidbody>()->SetVelocity(car->gameObject()->transform().forward() *
                                                        11.0f);
    // Without gravity the bus does not drop the 0.2 m to the slab and lose speed by rubbing on it
    // before the hit.
    bus->GetComponent<engine::Rigidbody>()->useGravity = false;
    Record(bus);
    for (int k = 0; k < 3 * 50; ++k) Steps(1);
    // Proves that the hit took place; had the bus missed, an unmoved car would show nothing.
    EXPECT_GE(physics_test::ContactRecorder::Count("CollisionEnter", "Bus", "Car"), 1);
    Vector3 after = car->gameObject()->transform().position();
    EXPECT_LT(Polyline::FlatDistance(before, after), 0.01f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_GT(car->gameObject()->transform().up().y, 0.999f);
}

TEST_F(TrafficCarTest, TwoEquallyNearLanesAreTakenAboutEquallyOften) {
    UseSquareTown();
    // Between the two northbound lanes of the avenue: either is as near.
    auto [lane, at] = Before(LaneInto("Avenue", true, "M", 1), 100);
    // Lane 1 is the kerb lane. Half a lane width of 1.75 m to its left is the line midway to the
    // inner lane.
    Vector3 p =
        Lanes().PointOn(lane, at) - Polyline::RightOf(Lanes().DirectionOn(lane, at)) * 1.75f;
    int kerb = 0, inner = 0;
    // A fair choice gives about 30 of 60 each, with a standard deviation near 3.9, so asking for
    // more than 15 leaves almost four deviations against a chance failure.
    for (int k = 0; k < 60; ++k) {
        TrafficVehicleController* car = Car("Car", lane, at);
        // Switched off before it is moved, so that the explicit `PlaceOnLane` call below makes the
        // choice of lane from the new position.
        car->gameObject()->SetActive(false);
        car->gameObject()->transform().SetPosition(p);
        ASSERT_TRUE(car->PlaceOnLane());
        Vector3 start = car->laneStartPosition();
        // The start lies either on the kerb lane's line, near 0 m, or on the inner one, about 3.5
        // m away, so half a metre tells them apart.
        float toKerb = Polyline::FlatDistance(start, Lanes().PointOn(lane, at));
        (toKerb < 0.5f ? kerb : inner) += 1;
        engine::Destroy(car->gameObject());
        // The pointer leaves `cars_` together with its object, so later walks over the list do not
        // meet a destroyed car.
        cars_.pop_back();
        Steps(1);
    }
    EXPECT_GT(kerb, 15);
    EXPECT_GT(inner, 15);
}

TEST_F(TrafficCarTest, AChasingCarTakesTheWayToItsTargetAndThenDrivesStraightAtIt) {
    UseSquareTown();
    // Target on Cross east of M; the chaser comes north up the avenue.
    int lane = LaneInto("Avenue", true, "M", 1);
    TrafficVehicleController* car = CarBefore("Chaser", lane, 120);
    car->status = TrafficVehicleController::kChasing;
    car->chaseSpeed = 12;
    int east = -1;
    int cross = Lanes().graph().roads().FindRoad("Cross");
    int m = Lanes().graph().roads().FindJunction("M");
    // Of the eastbound lanes of Cross, the one wanted lies on the segment that starts at M, just
    // past the junction.
    for (int e : Lanes().RoadLanes(cross, true))
        if (Lanes().graph().roads().segments()[static_cast<size_t>(Lanes().edge(e).segment)].from ==
            m)
            east = e;
    ASSERT_GE(east, 0);
    Vector3 target = Lanes().PointOn(east, 120);
    car->SetDestination(target);
    bool homed = false;
    float nearest = 1e9f;
    for (int k = 0; k < 60 * 50; ++k) {
        Steps(1);
        if (car->state() == State::Homing) homed = true;
        // The nearest approach is kept, as the test asks that the target was reached and not that
        // the car is still there at the end.
        nearest = std::min(
            nearest, Polyline::FlatDistance(car->gameObject()->transform().position(), target));
        // Until it homes in it turns right at M onto Cross, the way to the target.
        int e = car->edge();
        // Lanes are checked only until the first homing step, because from then on the car may
        // leave them; connectors are skipped as they are not road lanes.
        if (!homed && e >= 0 && Lanes().edge(e).kind == LaneKind::Road) {
            int road = Lanes().edge(e).road;
            EXPECT_TRUE(road == cross || road == Lanes().graph().roads().FindRoad("Avenue"))
                << Lanes().graph().Describe(e);
        }
    }
    EXPECT_TRUE(homed);
    EXPECT_LT(nearest, 1.0f);
}

TEST_F(TrafficCarTest, AChasingCarWithNoLaneByItDrivesStraightAtItsTarget) {
    UseSquareTown();
    // In the middle of a block, a hundred metres from any road, facing west;
    // the target is 90 m west of it, farther than it homes in from.
    engine::GameObject* o = Make("Chaser", {100, 0, 100});
    // Built by hand because `Car` would stand it on a lane. It stays off until the city, status
    // and speed are set, so it starts with them in place.
    o->SetActive(false);
    o->transform().SetRotation(engine::Quaternion::Euler(0, -90, 0));
    o->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.4f, 4.4f});
    o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* car = o->AddComponent<TrafficVehicleController>();
    car->city = city_;
    car->status = TrafficVehicleController::kChasing;
    car->chaseSpeed = 12;
    o->SetActive(true);
    // Guards the premise of the test: if the homing distance were raised past 45 m, this would
    // fail before the result could mislead.
    ASSERT_GT(90.0f, 2 * car->homingDistance);
    Vector3 target{10, 0, 100};
    car->SetDestination(target);
    float nearest = 1e9f;
    bool stood = false;
    for (int k = 0; k < 20 * 50; ++k) {
        Steps(1);
        // Remembers a single step without a lane, which the state at the end would not show.
        stood = stood || car->state() == State::NoLane;
        nearest = std::min(
            nearest, Polyline::FlatDistance(car->gameObject()->transform().position(), target));
    }
    EXPECT_FALSE(stood) << "it stood still for want of a lane";
    EXPECT_LT(nearest, 1.0f);
}

TEST_F(TrafficCarTest, SaysWhichPathNodesItHasPassedAndComesToNext) {
    UseSquareTown();
    engine::GameObject* nodes = Make("PathNodes", {});
    // The generator is switched on only once its city is set, so it does not start without one.
    nodes->SetActive(false);
    nodes->AddComponent<packages::PathNodeGenerator>()->city = "Square";
    nodes->SetActive(true);
    int avenue = Lanes().graph().roads().FindRoad("Avenue");
    int lane = LaneInto("Avenue", true, "M", 1);
    TrafficVehicleController* car = CarBefore("Car", lane, 150);
    Polyline road = Lanes().graph().roads().RoadLine(avenue);
    int checks = 0;
    // At 50 km/h eight seconds cover about 111 m, so a car that starts 150 m before M is still on
    // the avenue for these checks.
    for (int k = 0; k < 8 * 50; ++k) {
        Steps(1);
        // Samples every 25th step, 16 times in 400 steps. Connectors are left out, as the nodes
        // are compared by distance along a road; ten usable samples are asked for below.
        if (k % 25 != 24 || car->edge() < 0 || Lanes().IsConnector(car->edge())) continue;
        const auto* behind =
            car->currentNode ? car->currentNode->GetComponent<PathNode>() : nullptr;
        const auto* ahead = car->nextNode ? car->nextNode->GetComponent<PathNode>() : nullptr;
        ASSERT_NE(behind, nullptr);
        ASSERT_NE(ahead, nullptr);
        float at = road.Project(car->gameObject()->transform().position()).along;
        EXPECT_EQ(behind->road, avenue);
        // Looked up twice a second: within a second's driving of being right.
        EXPECT_LE(behind->along, at + 1);
        // The lookup may be half a second old, in which time the car can pass the node it names.
        // The slack of 0.6 s of driving is about 8 m at 13.9 m/s.
        EXPECT_GT(ahead->along, at - car->speed() * 0.6f);
        // The two nodes must also be neighbours in the chain, so a skipped node fails even when
        // both distances fit.
        EXPECT_EQ(behind->nextNode.Get(), ahead->gameObject());
        ++checks;
    }
    EXPECT_GE(checks, 10);
}

}  // namespace
