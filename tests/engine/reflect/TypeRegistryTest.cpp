/*
 * Checks the run-time type registry and the descriptions it hands out. A test gets a TypeInfo
 * through Info, which starts the engine first, then compares it with what the test components
 * should declare, or calls through its operation, read, write and create members. Results show up
 * in the recorder's call log, in the component itself or in the engine log. The small components
 * in the unnamed namespace serve the frame-call test alone, and the macros after the closing
 * braces register them under the strings that test looks up.
 */
#include "engine/reflect/TypeRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <typeindex>

#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace coretest {
namespace {

using engine::ArgKind;
using engine::GameObject;
using engine::TypeInfo;
using engine::TypeRegistry;
using ::testing::ElementsAre;

class TypeRegistryTest : public CoreFixture {
protected:
    // A missing name throws instead of yielding a null reference, so the test fails with that name
    // in its message. The reference is to the registry's own entry, which lets tests compare
    // addresses.
    const TypeInfo& Info(const char* name) {
        eng();  // links bases
        const TypeInfo* t = TypeRegistry::Get().Find(name);
        if (!t) throw std::runtime_error(std::string("not registered: ") + name);
        return *t;
    }
};

TEST_F(TypeRegistryTest, FindsTypesByNameAndByClass) {
    const TypeInfo& rec = Info("TestRecorder");
    // Address equality is the point here: both lookups must end at one description, not at two
    // with equal contents.
    EXPECT_EQ(TypeRegistry::Get().Find(std::type_index(typeid(TestRecorder))), &rec);
    EXPECT_EQ(rec.name, "TestRecorder");
    EXPECT_EQ(TypeRegistry::Get().Find("NoSuchType"), nullptr);
    EXPECT_EQ(TypeRegistry::Get().Find(std::type_index(typeid(int))), nullptr);
    // The flag gathers over the whole list, so the entry may stand anywhere in it.
    bool listed = false;
    for (const TypeInfo* t : TypeRegistry::Get().All()) listed = listed || t == &rec;
    EXPECT_TRUE(listed);
}

TEST_F(TypeRegistryTest, BaseClassFieldsAndOperationsAreInherited) {
    const TypeInfo& rec = Info("TestRecorder");
    const TypeInfo& early = Info("TestEarlyRecorder");
    EXPECT_EQ(early.base, &rec);
    EXPECT_TRUE(early.IsA(rec));
    EXPECT_FALSE(rec.IsA(early));
    // Equal pointers mean the derived type finds the base's own FieldInfo and not a copy of it.
    EXPECT_EQ(early.FindField("label"), rec.FindField("label"));
    EXPECT_NE(early.FindOp("Ping"), nullptr);
    ASSERT_EQ(early.AllFields().size(), 1u);
    // Unlike a field, the order is held per type: -100 on the derived type leaves the base at 0.
    EXPECT_EQ(early.executionOrder, -100);
    EXPECT_EQ(rec.executionOrder, 0);
    EXPECT_EQ(early.FindField("nope"), nullptr);
    EXPECT_EQ(early.FindOp("Nope"), nullptr);
}

TEST_F(TypeRegistryTest, FieldsKnowTheirKindInDeclarationOrder) {
    std::vector<std::string> kinds;
    for (const engine::FieldInfo* f : Info("TestFieldBag").AllFields())
        kinds.push_back(f->name + ":" + f->typeName);
    // ElementsAre compares position by position, so moving a field in the registration fails here
    // too. Both list fields read as "list": the element type is not part of the name.
    EXPECT_THAT(
        kinds, ElementsAre("flag:bool", "count:int", "speed:float", "title:text", "mode:enum",
                           "offset:vector3", "turn:rotation", "target:object", "recorder:component",
                           "numbers:list", "stops:list", "onFire:event", "level:int"));
}

TEST_F(TypeRegistryTest, OperationsTakeAtMostOneArgumentOfAKnownKind) {
    const TypeInfo& rec = Info("TestRecorder");
    GameObject* o = MakeRecorded("O", {"r"});
    GameObject* other = MakeRecorded("Other", {});
    // The log is matched as an exact list below, so whatever making the two objects logged must
    // not be in it.
    CallLog().clear();
    struct Call {
        const char* op;
        // What the operation declares, not what arg holds: one row passes a float to an Int
        // operation, and the last passes an empty Arg to an Object one.
        ArgKind kind;
        engine::Arg arg;
    };
    const Call calls[] = {{"Ping", ArgKind::None, {}},
                          {"SetCount", ArgKind::Int, 4},
                          {"Scale", ArgKind::Float, 0.5f},
                          {"Say", ArgKind::Text, std::string("hello")},
                          {"Toggle", ArgKind::Bool, true},
                          {"Point", ArgKind::Object, engine::Ref<GameObject>(other)},
                          {"SetCount", ArgKind::Int, 2.9f},  // numbers convert between kinds
                          {"Point", ArgKind::Object, {}}};
    for (const Call& c : calls) {
        const engine::OpInfo* op = rec.FindOp(c.op);
        ASSERT_NE(op, nullptr) << c.op;
        EXPECT_EQ(op->arg, c.kind) << c.op;
        // The operation gets the component to act on as an argument; element 0 is the recorder "r"
        // that MakeRecorded put on the object.
        op->call(*o->Components()[0], c.arg);
    }
    // The log tells what reached each operation after conversion. 2.9f arrives as 2, so it is cut
    // off and not rounded, and the empty Arg arrives as a null object.
    EXPECT_THAT(CallLog(),
                ElementsAre("r.Ping", "r.SetCount(4)", "r.Scale(0.500000)", "r.Say(hello)",
                            "r.Toggle(true)", "r.Point(Other)", "r.SetCount(2)", "r.Point(null)"));
}

// Writes values as they are and reads them back without references.
class PlainContext : public engine::LoadContext, public engine::SaveContext {
public:
    // Both resolvers answer null, so this context suits plain values such as the int read below
    // and not tests of references.
    GameObject* ResolveObject(const nlohmann::json&) override { return nullptr; }
    engine::Component* ResolveComponent(const nlohmann::json&,
                                        const std::function<bool(engine::Component*)>&,
                                        const char*) override {
        return nullptr;
    }
    // Here nullptr becomes a JSON null value, since the return type is json and not a pointer.
    nlohmann::json EncodeObject(const GameObject*) override { return nullptr; }
    nlohmann::json EncodeComponent(const engine::Component*) override { return nullptr; }
};

TEST_F(TypeRegistryTest, PropertiesGoThroughTheirSetter) {
    GameObject* o = MakeRecorded("O", {});
    auto* bag = o->AddComponent<TestFieldBag>();
    const engine::FieldInfo* level = Info("TestFieldBag").FindField("level");
    ASSERT_NE(level, nullptr);
    // One object serves for both directions: read takes it as a LoadContext and write as a
    // SaveContext.
    PlainContext ctx;
    level->read(*bag, nlohmann::json(7), ctx);
    EXPECT_EQ(bag->level(), 7);
    // A count of one after one read shows that the value went through the setter, and just once,
    // instead of straight into the member.
    EXPECT_EQ(bag->levelSets, 1);
    EXPECT_EQ(level->write(*bag, ctx), nlohmann::json(7));
}

// An abstract type can be looked up like any other but has nothing in create. Adding it by its
// description returns null, leaves the object without components and logs the reason; it does not
// throw.
TEST_F(TypeRegistryTest, AbstractTypesCannotBeAdded) {
    const TypeInfo& abstract = Info("TestAbstract");
    EXPECT_FALSE(abstract.create);
    GameObject* o = MakeRecorded("O", {});
    EXPECT_EQ(o->AddComponent(abstract), nullptr);
    EXPECT_TRUE(o->Components().empty());
    EXPECT_TRUE(log_.Contains("'TestAbstract': it is an abstract type"));
}

// Which frame calls a class has code for: its own overrides, public or not,
// and those it inherits from a class between it and Component.
class NoFrameCalls : public engine::Component {};
// An empty body is enough, because the mask depends on the override being there and not on what it
// does.
class OnlyUpdate : public engine::Component {
public:
    void Update() override {}
};
// Adds a private OnGUI to an inherited Update, so its mask must join a bit of its own with one
// from its base.
class UpdateFromItsBase : public OnlyUpdate {
private:
    void OnGUI() override {}
};
// Covers protected overrides, and two calls declared in the same class.
class FixedAndLate : public engine::Component {
protected:
    void FixedUpdate() override {}
    void LateUpdate() override {}
};

TEST_F(TypeRegistryTest, KnowsWhichFrameCallsAClassHasCodeFor) {
    // The masks are compared whole, so a bit too many fails as well as a bit missing.
    EXPECT_EQ(Info("FrameCallsNone").frameCalls, 0u);
    EXPECT_EQ(Info("FrameCallsUpdate").frameCalls, TypeInfo::kUpdate);
    EXPECT_EQ(Info("FrameCallsUpdateFromBase").frameCalls, TypeInfo::kUpdate | TypeInfo::kOnGUI);
    EXPECT_EQ(Info("FrameCallsFixedAndLate").frameCalls,
              TypeInfo::kFixedUpdate | TypeInfo::kLateUpdate);
    EXPECT_EQ(Info("TestRecorder").frameCalls, TypeInfo::kAllFrameCalls);
}

// Uses no fixture and starts no engine, so TestRecorder must be registered before any test runs.
// The death test makes the call in a child process, which leaves this process and its registry
// running.
TEST(TypeRegistryDeathTest, RegisteringANameTwiceStopsTheProgram) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The class given is long, so that only the name clashes with the existing entry and not the
    // C++ type as well.
    EXPECT_DEATH(TypeRegistry::Get().Add("TestRecorder", std::type_index(typeid(long))),
                 "registered twice");
}

}  // namespace
}  // namespace coretest

KERBSIDE_COMPONENT(coretest::NoFrameCalls, "FrameCallsNone") {}
KERBSIDE_COMPONENT(coretest::OnlyUpdate, "FrameCallsUpdate") {}
// The base is named by its C++ class and must be declared here for the registry to know of it.
// Info starts the engine before looking a type up so that such links are in place.
KERBSIDE_COMPONENT(coretest::UpdateFromItsBase, "FrameCallsUpdateFromBase") {
    type.Base<coretest::OnlyUpdate>();
}
KERBSIDE_COMPONENT(coretest::FixedAndLate, "FrameCallsFixedAndLate") {}
