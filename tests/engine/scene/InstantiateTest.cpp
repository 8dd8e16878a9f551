/*
 * Checks what Instantiate copies and how the copy comes to life. Templates are written as JSON and
 * fetched from the template library, where they stay dormant, and a copy is then compared with its
 * source. References within the copied tree must move to the copy, while those leading outside it
 * stay as they are. The parent decides the rest: the copy takes on its space, and wakes only if
 * the parent is neither inactive nor dormant.
 */
#include "engine/scene/Instantiate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/object/World.h"
#include "engine/scene/TemplateLibrary.h"
#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Has one of each thing a copy must handle: a turned pose, references to an object, to a component
// and in a list, event bindings with plain and object arguments, a disabled component and an
// inactive child. Reference paths start at the object that holds them, so "." is the bus itself.
constexpr const char* kBus = R"({"name": "Bus", "tag": "Vehicle", "layer": 2,
  "position": [1, 0, 0], "rotation": [0, 90, 0],
  "components": [{"type": "TestFieldBag", "fields": {
    "count": 3, "title": "x", "target": {"object": "Body/Door"},
    "recorder": {"object": "Body", "component": "TestRecorder"},
    "stops": [{"object": "."}, {"object": "Body"}],
    "onFire": [{"object": "Body", "op": "SetCount", "arg": 2},
               {"object": "Body", "op": "Point", "arg": {"object": "Body/Door"}}]}}],
  "children": [{"name": "Body", "components": [
      {"type": "TestRecorder", "fields": {"label": "body"}},
      {"type": "TestRecorder", "enabled": false, "fields": {"label": "off"}}],
    "children": [{"name": "Door", "active": false}]}]})";

class InstantiateTest : public CoreFixture {
protected:
    // Returns the library's own object and not a copy, so tests can compare against it but should
    // leave it unchanged.
    GameObject& Bus() {
        WriteTemplate("Bus", kBus);
        return eng().templates().Get("Bus");
    }
};

TEST_F(InstantiateTest, CopiesTheTreeUnderAParentAndBringsItAlive) {
    GameObject& bus = Bus();
    GameObject* depot = MakeRecorded("Depot", {});
    depot->transform().SetPosition({10, 0, 0});
    // Drops what making the depot may have logged, so that the exact list further down holds only
    // the calls of the copy.
    CallLog().clear();

    GameObject* copy = engine::Instantiate(bus, depot);
    ASSERT_NE(copy, &bus);
    EXPECT_EQ(copy->transform().parent(), depot);
    EXPECT_FALSE(copy->IsDormant());
    EXPECT_EQ(copy->name, "Bus");
    EXPECT_EQ(copy->tag, "Vehicle");
    EXPECT_EQ(copy->layer, 2);
    // The local pose is kept relative to the new parent.
    EXPECT_EQ(copy->transform().localPosition(), Vector3(1, 0, 0));
    // The depot stands at x = 10 without rotation or scale, so the local x of 1 becomes 11 in the
    // world.
    EXPECT_EQ(copy->transform().position(), Vector3(11, 0, 0));
    // Compares by angle with a small tolerance, since rotations worked out in floating point need
    // not match bit for bit.
    EXPECT_LT(engine::Quaternion::Angle(copy->transform().localRotation(),
                                        bus.transform().localRotation()),
              1e-3f);

    GameObject* body = copy->transform().Find("Body");
    GameObject* door = copy->transform().Find("Body/Door");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->activeSelf());
    ASSERT_EQ(body->Components().size(), 2u);
    EXPECT_TRUE(body->Components()[0]->enabled());
    EXPECT_FALSE(body->Components()[1]->enabled());
    // Alive at once, in document order; the disabled copy only wakes.
    EXPECT_THAT(CallLog(), ElementsAre("body.Awake", "body.OnEnable", "off.Awake"));
    // Start is not part of Instantiate but comes with the first frame, and only for the enabled
    // recorder.
    eng().Frame(0.02f);
    EXPECT_THAT(CallsOf({"Start"}), ElementsAre("body.Start"));
    // The template itself never runs.
    EXPECT_TRUE(bus.IsDormant());
}

TEST_F(InstantiateTest, ReferencesInsideTheCopyPointIntoTheCopy) {
    GameObject& bus = Bus();
    // The template's own Body and Door are still in memory, so a reference left unchanged would
    // look valid. The checks below therefore compare against objects looked up inside the copy.
    GameObject* copy = engine::Instantiate(bus);
    auto* bag = copy->GetComponent<TestFieldBag>();
    ASSERT_NE(bag, nullptr);
    GameObject* body = copy->transform().Find("Body");
    EXPECT_EQ(bag->count, 3);
    EXPECT_EQ(bag->title, "x");
    EXPECT_EQ(bag->target.Get(), copy->transform().Find("Body/Door"));
    EXPECT_EQ(bag->recorder.Get(), body->GetComponent<TestRecorder>());
    ASSERT_EQ(bag->stops.size(), 2u);
    // The path "." named the root of the template, so here it has to be the root of the copy.
    EXPECT_EQ(bag->stops[0].Get(), copy);
    EXPECT_EQ(bag->stops[1].Get(), body);

    // Event bindings and their object arguments are re-pointed too.
    ASSERT_EQ(bag->onFire.Bindings().size(), 2u);
    // Body has two recorders. The binding names just the object, and its target is the first of
    // them, the enabled one.
    EXPECT_EQ(bag->onFire.Bindings()[0].target.Get(), body->Components()[0].get());
    CallLog().clear();
    bag->onFire.Invoke();
    EXPECT_THAT(CallLog(), ElementsAre("body.SetCount(2)", "body.Point(Bus/Body/Door)"));
}

TEST_F(InstantiateTest, ReferencesOutsideStayAndCodeListenersAreNotCopied) {
    GameObject* outside = MakeRecorded("Outside", {"outside"});
    GameObject* original = MakeRecorded("Original", {});
    // The source is a live scene object this time, not a template, so its fields hold values that
    // were set by code and never stood in any data.
    auto* bag = original->AddComponent<TestFieldBag>();
    bag->count = 9;  // current values are copied, not data
    bag->target = outside;
    bag->recorder = outside->GetComponent<TestRecorder>();
    bag->onFire.AddBinding({outside->GetComponent<TestRecorder>(), "Ping", {}});
    // A listener is a piece of code and may hold on to things of the original's, so unlike the
    // binding above it must stay behind.
    bag->onFire.AddListener([] { CallLog().push_back("listener"); });

    GameObject* copy = engine::Instantiate(*original);
    auto* copied = copy->GetComponent<TestFieldBag>();
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->space(), engine::ObjectSpace::Scene);
    EXPECT_EQ(copied->count, 9);
    EXPECT_EQ(copied->target.Get(), outside);
    EXPECT_EQ(copied->recorder.Get(), outside->GetComponent<TestRecorder>());
    EXPECT_EQ(copied->onFire.ListenerCount(), 0u);
    CallLog().clear();
    copied->onFire.Invoke();
    // Only the binding's call appears: the outside recorder is reached from the copy too, and the
    // listener does not run.
    EXPECT_THAT(CallLog(), ElementsAre("outside.Ping"));
}

TEST_F(InstantiateTest, CopyOfAnInactiveTemplateWaitsForActivation) {
    WriteTemplate("Sleeper", R"({"name": "Sleeper", "active": false,
      "components": [{"type": "TestRecorder", "fields": {"label": "s"}}]})");
    GameObject* copy = engine::Instantiate(eng().templates().Get("Sleeper"));
    RunMarked(2);
    // Awake is held back together with the rest, unlike for a disabled component on an active
    // object, which still wakes.
    EXPECT_THAT(CallsOf({"Awake", "OnEnable", "Start", "Update"}), IsEmpty());
    EXPECT_FALSE(copy->activeSelf());
    // The template's inactive flag is copied, so whoever makes the copy has to activate it before
    // anything runs.
    copy->SetActive(true);
    RunMarked(1);
    EXPECT_THAT(CallsOf({"Awake", "OnEnable", "Start"}),
                ElementsAre("s.Awake", "s.OnEnable", "s.Start"));
}

TEST_F(InstantiateTest, CopyJoinsItsParentsSpaceAndActivity) {
    GameObject& bus = Bus();
    GameObject* keeper = MakeRecorded("Keeper", {});
    engine::DontDestroyOnLoad(keeper);
    GameObject* kept = engine::Instantiate(bus, keeper);
    // The copy must belong to the keeper's space with its children as well, or part of the tree
    // would go when the next scene is loaded.
    EXPECT_EQ(kept->space(), engine::ObjectSpace::Persistent);
    EXPECT_EQ(kept->transform().Find("Body")->space(), engine::ObjectSpace::Persistent);

    GameObject* off = MakeRecorded("Off", {});
    off->SetActive(false);
    CallLog().clear();
    GameObject* held = engine::Instantiate(bus, off);
    EXPECT_FALSE(held->activeInHierarchy());
    // The copy itself is not switched off, but its parent is inactive, so even Awake has to wait.
    EXPECT_THAT(CallLog(), IsEmpty());
    off->SetActive(true);
    // Activating the parent gives the same calls in the same order as a copy made under an active
    // parent.
    EXPECT_THAT(CallLog(), ElementsAre("body.Awake", "body.OnEnable", "off.Awake"));
}

TEST_F(InstantiateTest, CopyUnderADormantParentStaysDormant) {
    GameObject& bus = Bus();
    WriteTemplate("Garage", R"({"name": "Garage"})");
    GameObject& garage = eng().templates().Get("Garage");
    // The parent is itself a template, so waking the copy would make part of a template run.
    GameObject* copy = engine::Instantiate(bus, &garage);
    EXPECT_TRUE(copy->IsDormant());
    EXPECT_EQ(copy->transform().parent(), &garage);
    EXPECT_THAT(CallLog(), IsEmpty());
}

}  // namespace
}  // namespace coretest
