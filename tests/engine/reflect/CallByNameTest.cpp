/*
 * Checks that an operation on a component can be run from two strings, a class name and an
 * operation name. One test covers calls that succeed, the other covers lookups that must fail
 * quietly.
 */
#include "engine/reflect/CallByName.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace {

using coretest::CallsOf;

class CallByNameTest : public coretest::CoreFixture {};

TEST_F(CallByNameTest, CallsTheOperationOfTheNamedClassOrOfOneDerivedFromIt) {
    eng();
    engine::GameObject* a = MakeRecorded("A", {"a"});
    EXPECT_TRUE(engine::CallByName(a, "TestRecorder", "Ping"));
    engine::GameObject* b = engine::GameObject::Create("B");
    // Set before the component is added, because the expected "b.Pong" needs the new recorder to
    // carry this label.
    coretest::TestRecorder::SetNextLabel("b");
    b->AddComponent<coretest::TestEarlyRecorder>();
    // Only a TestEarlyRecorder was added to b, so a match under "TestRecorder" has to come through
    // its base class.
    EXPECT_EQ(engine::FindComponentByName(b, "TestRecorder"),
              b->GetComponent<coretest::TestRecorder>());
    EXPECT_TRUE(engine::CallByName(b, "TestRecorder", "Pong"));
    EXPECT_EQ(CallsOf({"Ping", "Pong"}), (std::vector<std::string>{"a.Ping", "b.Pong"}));
}

TEST_F(CallByNameTest, DoesNothingWhenTheClassTheComponentOrTheOperationIsMissing) {
    eng();
    engine::GameObject* a = MakeRecorded("A", {"a"});
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    EXPECT_FALSE(engine::CallByName(a, "NoSuchClass", "Ping"));
    EXPECT_FALSE(engine::CallByName(bare, "TestRecorder", "Ping"));
    EXPECT_FALSE(engine::CallByName(a, "TestRecorder", "NoSuchOp"));
    // Operations that take an argument are not called without one.
    EXPECT_FALSE(engine::CallByName(a, "TestRecorder", "SetCount"));
    EXPECT_FALSE(engine::CallByName(nullptr, "TestRecorder", "Ping"));
    // The typed null selects the overload that takes a component and no class name.
    EXPECT_FALSE(engine::CallByName(static_cast<engine::Component*>(nullptr), "Ping"));
    EXPECT_EQ(engine::FindComponentByName(bare, "TestRecorder"), nullptr);
    // A false result alone would not prove that nothing ran, so the recorded calls are checked
    // too.
    EXPECT_TRUE(CallsOf({"Ping", "SetCount"}).empty());
}

}  // namespace
