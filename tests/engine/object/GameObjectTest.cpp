/*
 * Checks object identity, activation, lookup, component search and the separation of scene,
 * persistent and template objects. Small hierarchies are built with MakeRecorded, which hangs
 * labelled recorder components on an object, and are then queried directly. Most results are read
 * without running a frame, so changes such as SetActive, SetParent and Destroy must show in
 * lookups at once.
 */
#include "engine/object/GameObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/object/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace coretest {
namespace {

using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GameObjectTest : public CoreFixture {};

// Turns components into their labels so that ElementsAre can check both which ones were found and
// in what order, with readable names when it fails.
std::vector<std::string> Labels(const std::vector<TestRecorder*>& rs) {
    std::vector<std::string> out;
    for (auto* r : rs) out.push_back(r->label);
    return out;
}

TEST_F(GameObjectTest, NewObjectsAreActiveUntaggedSceneObjects) {
    GameObject* o = MakeRecorded("Bus", {});
    EXPECT_EQ(o->name, "Bus");
    EXPECT_EQ(o->tag, "Untagged");
    EXPECT_TRUE(o->CompareTag("Untagged"));
    EXPECT_EQ(o->layer, 0);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(o->activeInHierarchy());
    EXPECT_EQ(o->space(), engine::ObjectSpace::Scene);
    EXPECT_EQ(o->transform().parent(), nullptr);
    EXPECT_EQ(&o->transform().gameObject(), o);
}

TEST_F(GameObjectTest, ActiveInHierarchyNeedsEveryParentActive) {
    GameObject* a = MakeRecorded("A", {});
    GameObject* b = MakeRecorded("B", {}, a);
    GameObject* c = MakeRecorded("C", {}, b);
    a->SetActive(false);
    // Deactivating a parent leaves the child's own flag alone, which is why C comes back when A is
    // switched on again.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    a->SetActive(true);
    b->SetActive(false);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(c->Path(), "A/B/C");
}

TEST_F(GameObjectTest, FindSeesOnlyLiveActiveObjects) {
    WriteTemplate("Hidden", R"({"name": "Hidden"})");
    // Loading the template puts a real object named Hidden in memory, so the failed lookup below
    // proves that Find skips templates and not that the name is absent.
    eng().templates().Get("Hidden");
    GameObject* a = MakeRecorded("A", {});
    GameObject* b = MakeRecorded("B", {}, a);
    GameObject* off = MakeRecorded("Off", {}, a);
    off->SetActive(false);
    GameObject* gone = MakeRecorded("Gone", {});
    MakeRecorded("GoneChild", {}, gone);
    // No frame runs before the lookups, so Gone and its child must be hidden as soon as
    // destruction is queued.
    engine::Destroy(gone);
    GameObject* kept = MakeRecorded("Kept", {});
    engine::DontDestroyOnLoad(kept);

    EXPECT_EQ(GameObject::Find("A"), a);
    EXPECT_EQ(GameObject::Find("B"), b);
    EXPECT_EQ(GameObject::Find("A/B"), b);
    EXPECT_EQ(GameObject::Find("Kept"), kept);
    // Besides hidden objects the list has wrong paths: B/A reverses the order, and X/B ends in a
    // real name under a parent that does not exist.
    for (const char* missing :
         {"Off", "A/Off", "Hidden", "Gone", "Gone/GoneChild", "GoneChild", "Nope", "B/A", "X/B"})
        EXPECT_EQ(GameObject::Find(missing), nullptr) << missing;
}

TEST_F(GameObjectTest, FindByTag) {
    GameObject* a = MakeRecorded("A", {});
    GameObject* b = MakeRecorded("B", {});
    GameObject* off = MakeRecorded("Off", {});
    for (GameObject* o : {a, b, off}) o->tag = "Stop";
    // Tagged like the other two, so its absence from the result comes from being inactive. The
    // expected order is that of creation.
    off->SetActive(false);
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Stop"), ElementsAre(a, b));
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Other"), IsEmpty());
}

TEST_F(GameObjectTest, GetComponentFamilies) {
    GameObject* top = MakeRecorded("Top", {"top"});
    GameObject* mid = MakeRecorded("Mid", {"mid1", "mid2"}, top);
    GameObject* off = MakeRecorded("Off", {"off"}, mid);
    off->SetActive(false);
    GameObject* leaf = MakeRecorded("Leaf", {}, mid);
    // Has to come before AddComponent, as the recorder takes its label when it is added.
    TestRecorder::SetNextLabel("early");
    leaf->AddComponent<TestEarlyRecorder>();

    EXPECT_EQ(mid->GetComponent<TestRecorder>()->label, "mid1");
    EXPECT_THAT(Labels(mid->GetComponents<TestRecorder>()), ElementsAre("mid1", "mid2"));
    EXPECT_EQ(leaf->GetComponent<TestFieldBag>(), nullptr);
    // A derived class is found through its base.
    EXPECT_EQ(leaf->GetComponent<TestRecorder>()->label, "early");
    // Results come parent first, then children in sibling order. That is why "off", when included,
    // stands before "early": Off was added to Mid before Leaf.
    EXPECT_THAT(Labels(top->GetComponentsInChildren<TestRecorder>()),
                ElementsAre("top", "mid1", "mid2", "early"));
    EXPECT_THAT(Labels(top->GetComponentsInChildren<TestRecorder>(true)),
                ElementsAre("top", "mid1", "mid2", "off", "early"));
    // The search starts at the object itself, so an inactive Off yields nothing unless inactive
    // objects are asked for.
    EXPECT_EQ(off->GetComponentInChildren<TestRecorder>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<TestRecorder>(true)->label, "off");
    // Under an inactive parent, both forms agree that nothing active is there.
    GameObject* offChild = MakeRecorded("OffChild", {"offChild"}, off);
    EXPECT_EQ(offChild->GetComponentInChildren<TestRecorder>(), nullptr);
    EXPECT_THAT(offChild->GetComponentsInChildren<TestRecorder>(), IsEmpty());
    EXPECT_THAT(Labels(off->GetComponentsInChildren<TestRecorder>(true)),
                ElementsAre("off", "offChild"));
    // The parent search also begins with the object itself; otherwise this would give "mid1".
    EXPECT_EQ(leaf->GetComponentInParent<TestRecorder>()->label, "early");
    EXPECT_EQ(leaf->GetComponentInParent<TestFieldBag>(), nullptr);
    EXPECT_EQ(leaf->transform().Find(""), leaf);
    EXPECT_EQ(leaf->GetComponent<TestEarlyRecorder>()->GetComponent<TestRecorder>()->label,
              "early");

    // Components queued for destruction are skipped at once.
    engine::Destroy(mid->GetComponent<TestRecorder>());
    // The first recorder is still waiting to be destroyed, yet lookups already move on to the
    // second.
    EXPECT_EQ(mid->GetComponent<TestRecorder>()->label, "mid2");
    EXPECT_THAT(Labels(mid->GetComponents<TestRecorder>()), ElementsAre("mid2"));
}

TEST_F(GameObjectTest, TemplatesAndSceneObjectsDoNotMix) {
    WriteTemplate("T", R"({"name": "T"})");
    GameObject& tpl = eng().templates().Get("T");
    GameObject* live = MakeRecorded("Live", {});
    EXPECT_FALSE(live->transform().SetParent(&tpl));
    EXPECT_FALSE(tpl.transform().SetParent(live));
    EXPECT_EQ(live->transform().parent(), nullptr);
    // One error for each refused direction: a live object under a template, and a template under a
    // live object.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 2);
    engine::Destroy(&tpl);
    EXPECT_TRUE(log_.Contains("templates are never destroyed"));
    // Gives a queued destruction the chance to run, so the same address on the next line shows
    // that the template was really spared.
    eng().Frame(0.02f);
    EXPECT_EQ(&eng().templates().Get("T"), &tpl);
    EXPECT_FALSE(tpl.activeInHierarchy());
    tpl.SetActive(false);
    // Even with its own flag switched back on, a template does not count as active in the
    // hierarchy, so it stays out of play.
    tpl.SetActive(true);
    EXPECT_FALSE(tpl.activeInHierarchy());
}

TEST_F(GameObjectTest, ChildrenFollowTheirTopLevelObjectsSpace) {
    GameObject* kept = MakeRecorded("Kept", {});
    engine::DontDestroyOnLoad(kept);
    GameObject* child = MakeRecorded("Child", {});
    GameObject* grandChild = MakeRecorded("GrandChild", {}, child);
    // Moving Child takes GrandChild with it: the space comes from the top-level object, so the
    // whole subtree has to change.
    child->transform().SetParent(kept);
    EXPECT_EQ(child->space(), engine::ObjectSpace::Persistent);
    EXPECT_EQ(grandChild->space(), engine::ObjectSpace::Persistent);
    GameObject* sceneTop = MakeRecorded("SceneTop", {});
    child->transform().SetParent(sceneTop);
    // The change works in reverse too: under a scene object the subtree loses its persistence, so
    // it does not stay marked by its former parent.
    EXPECT_EQ(grandChild->space(), engine::ObjectSpace::Scene);
}

}  // namespace
}  // namespace coretest
