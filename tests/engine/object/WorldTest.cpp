/*
 * Pins down when the world calls a component's lifecycle methods, and in what order, as objects
 * are loaded, created, switched on and off, reparented and destroyed. Recorder components append
 * "label.Call" entries to a shared call log, and the tests compare that log, or a filtered part of
 * it, with the expected sequence. A hook that runs inside recorder calls lets a test change the
 * world in the middle of a pass. Tests clear the log between steps so that each check sees just
 * the calls of its own step. The last test works on dormant trees and counts live objects instead.
 */
#include "engine/object/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace coretest {
namespace {

using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WorldTest : public CoreFixture {};

// The early recorder sits last on the nested object B, so document order alone would put it after
// a1, a2 and b. Finding it first in the log proves that execution order wins.
constexpr const char* kOrderScene = R"({"objects": [
  {"name": "A", "components": [
      {"type": "TestRecorder", "fields": {"label": "a1"}},
      {"type": "TestRecorder", "fields": {"label": "a2"}}],
   "children": [{"name": "B", "components": [
      {"type": "TestRecorder", "fields": {"label": "b"}},
      {"type": "TestEarlyRecorder", "fields": {"label": "early"}}]}]},
  {"name": "C", "components": [{"type": "TestRecorder", "enabled": false, "fields": {"label": "c"}}]},
  {"name": "D", "active": false, "components": [{"type": "TestRecorder", "fields": {"label": "d"}}]}
]})";

TEST_F(WorldTest, SceneComesAliveInExecutionOrderThenDocumentOrder) {
    WriteScene("Order", kOrderScene);
    Load("Order");
    // Awake and OnEnable go together per component; the disabled one only wakes;
    // the one on the inactive object gets nothing.
    EXPECT_THAT(CallLog(),
                ElementsAre("early.Awake", "early.OnEnable", "a1.Awake", "a1.OnEnable", "a2.Awake",
                            "a2.OnEnable", "b.Awake", "b.OnEnable", "c.Awake"));
    CallLog().clear();
    eng().Frame(0.02f);
    // Neither c, which is disabled, nor d, on an inactive object, is started.
    EXPECT_THAT(CallsOf({"Start"}), ElementsAre("early.Start", "a1.Start", "a2.Start", "b.Start"));
    EXPECT_THAT(CallsOf({"Update"}),
                ElementsAre("early.Update", "a1.Update", "a2.Update", "b.Update"));
    // Every start comes before the first fixed step and update.
    EXPECT_LT(IndexOf("b.Start"), IndexOf("early.FixedUpdate"));
    EXPECT_LT(IndexOf("early.FixedUpdate"), IndexOf("early.Update"));
    // Within a pass early runs first and b last, so comparing b in one pass with early in the next
    // shows that the whole earlier pass is over.
    EXPECT_LT(IndexOf("b.Update"), IndexOf("early.LateUpdate"));
    EXPECT_LT(IndexOf("b.LateUpdate"), IndexOf("early.OnGUI"));
    CallLog().clear();
    eng().Frame(0.02f);
    // Start runs once per component, so the second frame adds none.
    EXPECT_THAT(CallsOf({"Start"}), IsEmpty());
}

// One case: the creator's call that makes a new object, and the frames, counted from 1, in which
// that object must start and first update.
struct CreatedDuring {
    const char* call;  // the creator's call in which the new object is made
    int startFrame;    // frame of the new component's Start
    int firstUpdate;   // frame of its first Update
};

class WorldCreatedDuring : public CoreFixture,
                           public ::testing::WithParamInterface<CreatedDuring> {};

TEST_P(WorldCreatedDuring, StartsAtTheNextStartPass) {
    const CreatedDuring p = GetParam();
    MakeRecorded("Maker", {"maker"});
    bool made = false;
    // The hook sees calls of the new recorder too, and its Awake comes while MakeRecorded is still
    // running. Setting made before that call keeps the hook to a single object, although the
    // maker's call comes round again in later frames.
    TestRecorder::Hook() = [&](TestRecorder& r, std::string_view call) {
        if (made || r.label != "maker" || call != p.call) return;
        made = true;
        MakeRecorded("New", {"new"});
    };
    RunMarked(3);
    ASSERT_TRUE(made);
    // Awake and OnEnable run at once inside AddComponent.
    EXPECT_EQ(IndexOf("new.Awake") + 1, IndexOf("new.OnEnable"));
    EXPECT_EQ(FrameOf("new.Start"), p.startFrame);
    EXPECT_EQ(FrameOf("new.Update"), p.firstUpdate);
    EXPECT_LT(IndexOf("new.Start"), IndexOf("new.Update"));
    if (IndexOf("new.FixedUpdate") >= 0) {
        EXPECT_LT(IndexOf("new.Start"), IndexOf("new.FixedUpdate"));
    }
}

// A component made in Start or FixedUpdate still starts and updates in frame 1, so components made
// during the fixed step are started before Update. From Update onwards it is too late for that
// frame, and both calls come in frame 2.
INSTANTIATE_TEST_SUITE_P(World, WorldCreatedDuring,
                         ::testing::Values(CreatedDuring{"Start", 1, 1},
                                           CreatedDuring{"FixedUpdate", 1, 1},
                                           CreatedDuring{"Update", 2, 2},
                                           CreatedDuring{"LateUpdate", 2, 2},
                                           CreatedDuring{"OnGUI", 2, 2}),
                         [](const auto& param) { return std::string(param.param.call); });

TEST_F(WorldTest, ComponentMadeDuringStartStartsInTheSamePass) {
    MakeRecorded("Maker", {"maker"});
    TestRecorder::Hook() = [&](TestRecorder& r, std::string_view call) {
        if (r.label == "maker" && call == "Start") MakeRecorded("New", {"new"});
    };
    eng().Frame(0.02f);
    // The new component joins the start pass already under way, and so also takes part in this
    // frame's fixed step, after its maker.
    EXPECT_THAT(CallsOf({"Start", "FixedUpdate"}),
                ElementsAre("maker.Start", "new.Start", "maker.FixedUpdate", "new.FixedUpdate"));
}

TEST_F(WorldTest, InactiveObjectActivatedLaterWakesThenStarts) {
    GameObject* parent = MakeRecorded("P", {});
    parent->SetActive(false);
    TestRecorder::SetNextLabel("p");
    parent->AddComponent<TestRecorder>();
    // The child is active itself, but its inactive parent holds it back, so the two frames below
    // log just their markers.
    MakeRecorded("Child", {"child"}, parent);
    RunMarked(2);
    EXPECT_THAT(CallLog(), ElementsAre("#1", "#2"));

    CallLog().clear();
    parent->SetActive(true);
    // Activation goes through the parent's components before the child's, and each component gets
    // both calls before the next one wakes.
    EXPECT_THAT(CallLog(), ElementsAre("p.Awake", "p.OnEnable", "child.Awake", "child.OnEnable"));
    RunMarked(1);
    EXPECT_THAT(CallsOf({"Start"}), ElementsAre("p.Start", "child.Start"));

    // Again: only disable and enable, never a second Awake or Start.
    CallLog().clear();
    parent->SetActive(false);
    parent->SetActive(true);
    RunMarked(1);
    EXPECT_THAT(CallsOf({"Awake", "OnEnable", "OnDisable", "Start"}),
                ElementsAre("p.OnDisable", "child.OnDisable", "p.OnEnable", "child.OnEnable"));
}

TEST_F(WorldTest, DisabledComponentWakesButWaitsForEnableToStart) {
    GameObject* o = MakeRecorded("O", {});
    auto* r = o->AddComponent<TestRecorder>();
    CallLog().clear();
    r->SetEnabled(false);  // before its first start pass
    // OnDisable runs at once inside SetEnabled, without waiting for a frame. The "?" is what a
    // recorder shows when no label was given.
    EXPECT_THAT(CallLog(), ElementsAre("?.OnDisable"));
    CallLog().clear();
    RunMarked(2);
    EXPECT_THAT(CallsOf({"Start", "FixedUpdate", "Update", "LateUpdate", "OnGUI"}), IsEmpty());
    EXPECT_FALSE(r->isActiveAndEnabled());

    r->SetEnabled(true);
    EXPECT_TRUE(r->isActiveAndEnabled());
    RunMarked(1);
    // Start was held back while the component was disabled and comes in the first frame after
    // enabling, ahead of that frame's Update.
    EXPECT_THAT(CallsOf({"OnEnable", "Start", "Update"}),
                ElementsAre("?.OnEnable", "?.Start", "?.Update"));

    CallLog().clear();
    r->SetEnabled(false);
    RunMarked(1);
    // The frame markers keep counting over separate RunMarked calls and are not reset by clearing
    // the log: 2 + 1 + 1 frames make this one #4.
    EXPECT_THAT(CallLog(), ElementsAre("?.OnDisable", "#4"));
}

TEST_F(WorldTest, DisabledInDataGetsAwakeOnly) {
    WriteScene("S", R"({"objects": [{"name": "O", "components": [
        {"type": "TestRecorder", "enabled": false, "fields": {"label": "off"}}]}]})");
    Load("S");
    RunMarked(2);
    // A component that is disabled in its data never becomes enabled on loading, so there is an
    // Awake but neither an OnEnable nor an OnDisable.
    EXPECT_THAT(CallLog(), ElementsAre("off.Awake", "#1", "#2"));
    GameObject::Find("O")->GetComponent<TestRecorder>()->SetEnabled(true);
    RunMarked(1);
    EXPECT_THAT(CallsOf({"OnEnable", "Start"}), ElementsAre("off.OnEnable", "off.Start"));
}

TEST_F(WorldTest, DestroyRunsDisableAndDestroyAtTheEndOfTheFrame) {
    GameObject* o = MakeRecorded("O", {"o"});
    MakeRecorded("Child", {"child"}, o);
    GameObject* sleeper = MakeRecorded("Sleeper", {}, o);
    sleeper->SetActive(false);
    TestRecorder::SetNextLabel("never");
    sleeper->AddComponent<TestRecorder>();  // never awake, so never destroyed with a call
    // The raw pointer o must not be used once the frame has ended, as the object is gone by then.
    // The handles can still be asked.
    engine::Ref<GameObject> ref(o);
    engine::Ref<TestRecorder> comp(o->GetComponent<TestRecorder>());
    RunMarked(1);

    CallLog().clear();
    TestRecorder::Hook() = [&](TestRecorder& r, std::string_view call) {
        if (r.label == "o" && call == "Update") {
            engine::Destroy(o);
            // Still there until the end of the frame, but no longer found.
            EXPECT_TRUE(ref);
            EXPECT_EQ(o->GetComponent<TestRecorder>(), nullptr);
            EXPECT_TRUE(o->IsDestroyQueued());
        }
    };
    eng().Frame(0.02f);
    // The whole tree is disabled first, parent before child, and the OnDestroy calls follow in the
    // same order. The sleeper's recorder is absent from both.
    EXPECT_THAT(CallsOf({"OnDisable", "OnDestroy"}),
                ElementsAre("o.OnDisable", "child.OnDisable", "o.OnDestroy", "child.OnDestroy"));
    EXPECT_GT(IndexOf("o.OnDisable"), IndexOf("child.OnGUI"));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
}

TEST_F(WorldTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* o = MakeRecorded("O", {"gone", "kept"});
    auto* gone = o->GetComponent<TestRecorder>();
    RunMarked(1);
    CallLog().clear();
    engine::Destroy(gone);
    // A queued component is skipped by lookups straight away, so the same call now gives the
    // second recorder.
    EXPECT_EQ(o->GetComponent<TestRecorder>()->label, "kept");
    RunMarked(1);
    // The queued component gets no Update in the coming frame. Its last two calls come at the end
    // of that frame, after the other recorder has updated.
    EXPECT_THAT(CallsOf({"OnDisable", "OnDestroy", "Update"}),
                ElementsAre("kept.Update", "gone.OnDisable", "gone.OnDestroy"));
    ASSERT_EQ(o->Components().size(), 1u);
    EXPECT_TRUE(engine::Ref<GameObject>(o));
}

TEST_F(WorldTest, DeactivatingInAwakeHoldsTheRestOfTheBatch) {
    GameObject* o = MakeRecorded("O", {});
    o->SetActive(false);
    TestRecorder::SetNextLabel("first");
    o->AddComponent<TestRecorder>();
    TestRecorder::SetNextLabel("second");
    o->AddComponent<TestRecorder>();
    TestRecorder::Hook() = [&](TestRecorder& r, std::string_view call) {
        // Switching the object off from inside the first Awake stops the activation half way: the
        // first recorder misses its OnEnable and the second is not woken at all.
        if (r.label == "first" && call == "Awake") o->SetActive(false);
    };
    o->SetActive(true);
    EXPECT_THAT(CallLog(), ElementsAre("first.Awake"));
    TestRecorder::Hook() = nullptr;
    CallLog().clear();
    o->SetActive(true);
    // The second activation picks up where each component was left: the first has already woken
    // and gets OnEnable alone, the second gets both calls.
    EXPECT_THAT(CallLog(), ElementsAre("first.OnEnable", "second.Awake", "second.OnEnable"));
}

TEST_F(WorldTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = MakeRecorded("Off", {});
    off->SetActive(false);
    GameObject* o = MakeRecorded("O", {"o"});
    CallLog().clear();
    o->transform().SetParent(off);
    EXPECT_FALSE(o->activeInHierarchy());
    o->transform().SetParent(nullptr);
    // The object's own active flag was not touched, so leaving the inactive parent is enough to
    // enable it again. Both calls come from SetParent itself, with no frame in between.
    EXPECT_THAT(CallLog(), ElementsAre("o.OnDisable", "o.OnEnable"));
}

TEST_F(WorldTest, ApplicationPauseAndQuitGoToComponentsOnActiveObjects) {
    GameObject* on = MakeRecorded("On", {"on", "off"});
    // Components are listed in the order they were added, so index 1 is the recorder labelled
    // "off".
    on->Components()[1]->SetEnabled(false);
    GameObject* sleeping = MakeRecorded("Sleeping", {"sleeping"});
    sleeping->SetActive(false);
    RunMarked(1);
    CallLog().clear();

    eng().SetApplicationPaused(true);
    eng().SetApplicationPaused(false);
    // Being disabled does not keep a component from hearing about a pause; sitting on an inactive
    // object does.
    EXPECT_THAT(CallLog(), ElementsAre("on.Pause(true)", "off.Pause(true)", "on.Pause(false)",
                                       "off.Pause(false)"));
    CallLog().clear();
    eng().Shutdown();
    // Quit first, then everything goes with its calls. The sleeping one woke
    // before it was deactivated, so it still gets OnDestroy.
    EXPECT_THAT(CallLog(), ElementsAre("on.Quit", "off.Quit", "on.OnDisable", "on.OnDestroy",
                                       "off.OnDestroy", "sleeping.OnDestroy"));
    CallLog().clear();
    // A second shutdown, and a frame after it, must do nothing.
    eng().Shutdown();
    eng().Frame(0.02f);
    EXPECT_THAT(CallLog(), IsEmpty());
}

TEST_F(WorldTest, PassesUseExecutionOrderThenCreationOrder) {
    GameObject* o = MakeRecorded("O", {"first"});
    // The label is set beforehand because the object is active, so Awake is already logged inside
    // AddComponent.
    TestRecorder::SetNextLabel("early");
    o->AddComponent<TestEarlyRecorder>();
    MakeRecorded("P", {"second"});
    RunMarked(1);
    EXPECT_THAT(CallsOf({"Update"}), ElementsAre("early.Update", "first.Update", "second.Update"));
    EXPECT_THAT(CallsOf({"LateUpdate"}),
                ElementsAre("early.LateUpdate", "first.LateUpdate", "second.LateUpdate"));
}

// Has code for LateUpdate only, and runs before everything else.
class EarlyLateOnly : public engine::Component {
protected:
    // Logs the object's name in place of a label, in the recorders' "name.Call" form, so CallsOf
    // can pick both out of the same log.
    void LateUpdate() override { CallLog().push_back(gameObject()->name + ".LateUpdate"); }
};

// A pass reaches just the components with code for its call, in the usual
// order, as they come and go.
TEST_F(WorldTest, PassesReachOnlyComponentsWithCodeForTheirCallInTheUsualOrder) {
    GameObject* a = MakeRecorded("A", {"a"});
    // Created directly in the world so that the object carries no recorder, whose calls would blur
    // the result.
    GameObject* b = eng().world().CreateObject("B", engine::ObjectSpace::Scene);
    b->AddComponent<EarlyLateOnly>();
    MakeRecorded("C", {"c"});
    RunMarked(1);
    // B was created after A but comes first through its execution order of -100.
    EXPECT_THAT(CallsOf({"LateUpdate"}),
                ElementsAre("B.LateUpdate", "a.LateUpdate", "c.LateUpdate"));
    EXPECT_THAT(CallsOf({"Update"}), ElementsAre("a.Update", "c.Update"));

    CallLog().clear();
    engine::Destroy(a->GetComponent<TestRecorder>());
    GameObject* d = eng().world().CreateObject("D", engine::ObjectSpace::Scene);
    d->AddComponent<EarlyLateOnly>();
    RunMarked(2);
    // The destroyed one got its last calls in its frame; the new one starts.
    EXPECT_THAT(CallsOf({"LateUpdate"}),
                ElementsAre("B.LateUpdate", "D.LateUpdate", "c.LateUpdate", "B.LateUpdate",
                            "D.LateUpdate", "c.LateUpdate"));
}

// Several dormant trees go at once; what stays keeps its order and parts,
// and the world takes no further notice of what went.
TEST_F(WorldTest, DeletingSeveralDormantTreesAtOnceLeavesTheRestAsItWas) {
    engine::World& w = eng().world();
    // Builds a root with the given number of children and one leaf under each child, so 1 + 2 *
    // kids objects: A has 7, B 5, C 3 and D 1.
    auto tree = [&](const std::string& name, int kids) {
        GameObject* root = w.CreateObject(name, engine::ObjectSpace::Dormant);
        for (int k = 0; k < kids; ++k) {
            GameObject* kid =
                w.CreateObject(name + std::to_string(k), engine::ObjectSpace::Dormant, root);
            w.CreateObject("Leaf", engine::ObjectSpace::Dormant, kid);
        }
        return root;
    };
    const size_t before = engine::Object::LiveCount();
    GameObject* a = tree("A", 3);
    GameObject* b = tree("B", 2);
    GameObject* c = tree("C", 1);
    GameObject* d = tree("D", 0);
    // A child given as well as its root is deleted once, either way round.
    w.DeleteDormant({a->transform().GetChild(1), a, c, c->transform().GetChild(0)});
    // Of the 16 new objects the 7 of A and the 3 of C are gone, which leaves B's 5 and D's 1.
    EXPECT_EQ(engine::Object::LiveCount(), before + 5 + 1);
    std::vector<std::string> left;
    for (GameObject* r : w.Roots(engine::ObjectSpace::Dormant))
        if (r->name.size() == 1) left.push_back(r->name);
    EXPECT_THAT(left, ElementsAre("B", "D"));
    ASSERT_EQ(b->transform().childCount(), 2);
    EXPECT_EQ(b->transform().GetChild(1)->transform().GetChild(0)->name, "Leaf");
    // An empty list is allowed and deletes nothing, as the final count confirms.
    w.DeleteDormant(std::vector<GameObject*>{});
    w.DeleteDormant({b, d});
    EXPECT_EQ(engine::Object::LiveCount(), before);
}

}  // namespace
}  // namespace coretest

// Registers the component under a type name of its own, outside the namespaces, hence the
// qualified class name. The negative order puts it ahead of the plain recorders, which the
// expectations with B and D rely on.
KERBSIDE_COMPONENT(coretest::EarlyLateOnly, "WorldTestEarlyLateOnly") {
    type.ExecutionOrder(-100);
}
