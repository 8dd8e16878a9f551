#include "engine/object/Ref.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Ref;

class RefTest : public CoreFixture {};

TEST_F(RefTest, EmptyRefsReadAsMissing) {
    Ref<GameObject> none;
    Ref<GameObject> null = nullptr;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_TRUE(none == nullptr);
    EXPECT_FALSE(none.WasSet());
    EXPECT_TRUE(none == null);
    EXPECT_EQ(Ref<GameObject>::FromId({12345, 7}).Get(), nullptr);  // never issued
}

TEST_F(RefTest, DestroyedObjectsReadAsMissingEvenWhenTheirSlotIsReused) {
    GameObject* o = MakeRecorded("O", {"o"});
    Ref<GameObject> ref(o);
    Ref<TestRecorder> comp(o->GetComponent<TestRecorder>());
    Ref<engine::Component> base = comp;  // converts to a base class handle
    EXPECT_EQ(ref.Get(), o);
    EXPECT_EQ(ref->name, "O");
    EXPECT_EQ(&*comp, o->GetComponent<TestRecorder>());
    EXPECT_TRUE(base);

    engine::Destroy(o);
    EXPECT_TRUE(ref);  // until the end of the frame
    eng().Frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(base);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(ref.WasSet());

    // New objects take the freed slots with a new generation.
    GameObject* fresh = MakeRecorded("Fresh", {"fresh"});
    Ref<GameObject> freshRef(fresh);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(ref == freshRef);
    ref.Reset();
    EXPECT_FALSE(ref.WasSet());
}

TEST_F(RefTest, TypedRefsCheckTheType) {
    GameObject* o = MakeRecorded("O", {"o"});
    auto* rec = o->GetComponent<TestRecorder>();
    // An id of a recorder read as a field bag, or of an object read as a component.
    EXPECT_EQ(Ref<TestFieldBag>::FromId(rec->Id()).Get(), nullptr);
    EXPECT_EQ(Ref<engine::Component>::FromId(o->Id()).Get(), nullptr);
    EXPECT_EQ(Ref<TestRecorder>::FromId(rec->Id()).Get(), rec);
    EXPECT_EQ(Ref<engine::Object>::FromId(o->Id()).Get(), o);
    EXPECT_TRUE(Ref<TestRecorder>(rec) == Ref<TestRecorder>::FromId(rec->Id()));
}

}  // namespace
}  // namespace coretest
