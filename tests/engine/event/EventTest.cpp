/*
 * Exercises an event with two kinds of receivers: bindings, which name an operation on a component
 * and can come from scene data, and listeners, which are functions added in code. Both write to
 * the shared CallLog, so a test can compare the whole sequence of calls at once. Beyond the order,
 * the tests cover what happens when owners, targets, connections or the event itself go away, and
 * when the listeners change during Invoke.
 */
#include "engine/event/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Instantiate.h"
#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace coretest {
namespace {

using engine::Event;
using engine::GameObject;
using ::testing::ElementsAre;

class EventTest : public CoreFixture {
protected:
    // Creating the object can itself write to the log, so tests that make recorders clear the log
    // before the part they measure.
    TestRecorder* Make(const std::string& label) {
        return MakeRecorded(label, {label})->GetComponent<TestRecorder>();
    }
    // The text is captured by value, so the returned function stays valid after the caller's
    // string is gone.
    static std::function<void()> Mark(std::string what) {
        return [what] { CallLog().push_back(what); };
    }
};

TEST_F(EventTest, BindingsFirstThenListenersEachInTheOrderAdded) {
    TestRecorder* a = Make("a");
    TestRecorder* b = Make("b");
    CallLog().clear();
    Event e;
    e.AddListener(Mark("listener1"));
    engine::Connection c = e.Connect(Mark("connected2"));
    // Added after two listeners, yet called before them: order of adding counts only within each
    // kind.
    e.AddBinding({a, "Ping", {}});
    e.AddListener(Mark("listener3"), b);
    e.AddBinding({b, "SetCount", 7});
    e.Invoke();
    EXPECT_THAT(CallLog(),
                ElementsAre("a.Ping", "b.SetCount(7)", "listener1", "connected2", "listener3"));
}

TEST_F(EventTest, DestroyedOwnersAndTargetsAreSkipped) {
    TestRecorder* owner = Make("owner");
    TestRecorder* target = Make("target");
    Event e;
    e.AddBinding({target, "Ping", {}});
    e.AddListener(Mark("owned by component"), owner);
    // The owner may be a component or a whole object; destroying the object silences the listeners
    // tied to either.
    e.AddListener(Mark("owned by object"), owner->gameObject());
    e.AddListener(Mark("unowned"));
    engine::Destroy(owner->gameObject());
    engine::Destroy(target->gameObject());
    eng().Frame(0.02f);
    CallLog().clear();
    e.Invoke();
    EXPECT_THAT(CallLog(), ElementsAre("unowned"));
    EXPECT_EQ(e.ListenerCount(), 3u);  // skipped, not removed: they stay until RemoveAllListeners
}

TEST_F(EventTest, ConnectionDisconnectsWhenDropped) {
    Event e;
    {
        // The connection holds the registration, so leaving this block ends it and the later calls
        // do not log "scoped" again.
        engine::Connection c = e.Connect(Mark("scoped"));
        EXPECT_TRUE(c.Connected());
        e.Invoke();
    }
    engine::Connection kept = e.Connect(Mark("kept"));
    engine::Connection moved = std::move(kept);
    EXPECT_FALSE(kept.Connected());  // moved-from: empty
    EXPECT_TRUE(moved.Connected());
    e.Invoke();
    moved.Disconnect();
    EXPECT_FALSE(moved.Connected());
    // Logs nothing, which is why each name appears just once below.
    e.Invoke();
    EXPECT_THAT(CallLog(), ElementsAre("scoped", "kept"));
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST_F(EventTest, ConnectionMayOutliveItsEvent) {
    engine::Connection c;
    {
        // The event dies before the connection, which has to learn of that instead of reaching
        // into a destroyed object.
        Event e;
        c = e.Connect(Mark("x"));
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect();  // nothing to do, and nothing to crash on
}

TEST_F(EventTest, AssigningAConnectionDisconnectsTheOldOne) {
    Event e;
    engine::Connection c = e.Connect(Mark("first"));
    // Assignment must end the registration it overwrites; otherwise "first" would stay in the
    // event with no connection left to remove it.
    c = e.Connect(Mark("second"));
    e.Invoke();
    EXPECT_THAT(CallLog(), ElementsAre("second"));
}

TEST_F(EventTest, RemoveAllListenersKeepsBindings) {
    TestRecorder* a = Make("a");
    CallLog().clear();
    Event e;
    e.AddBinding({a, "Ping", {}});
    e.AddListener(Mark("listener"));
    engine::Connection c = e.Connect(Mark("connected"));
    e.RemoveAllListeners();
    // The connection must notice a removal that was made through the event and not through itself.
    EXPECT_FALSE(c.Connected());
    e.Invoke();
    EXPECT_THAT(CallLog(), ElementsAre("a.Ping"));
}

TEST_F(EventTest, ListenersChangedDuringInvokeTakeEffectSafely) {
    Event e;
    engine::Connection second;
    bool added = false;
    // Changes the list of listeners while Invoke is going through it. The flag keeps the second
    // Invoke from adding yet another listener.
    e.AddListener([&] {
        CallLog().push_back("first");
        second.Disconnect();                              // removed before its turn: skipped
        if (!added) e.AddListener(Mark("added during"));  // waits for the next Invoke
        added = true;
    });
    second = e.Connect(Mark("second"));
    e.Invoke();
    EXPECT_THAT(CallLog(), ElementsAre("first"));
    // Left are this first listener and the one it added; the disconnected one no longer counts.
    EXPECT_EQ(e.ListenerCount(), 2u);
    // The next Invoke calls it, after the listeners that were there before it.
    e.Invoke();
    // The log was not cleared in between, so the first entry is from the earlier Invoke.
    EXPECT_THAT(CallLog(), ElementsAre("first", "first", "added during"));
}

TEST_F(EventTest, ListenerMayDeleteTheEvent) {
    auto e = std::make_unique<Event>();
    // The running function belongs to the event it deletes, so Invoke has to keep it alive until
    // it returns, and may not go on to the next listener or touch the event afterwards.
    e->AddListener([&] {
        CallLog().push_back("deleter");
        e.reset();
    });
    e->AddListener(Mark("after"));
    e->Invoke();
    EXPECT_THAT(CallLog(), ElementsAre("deleter"));
}

TEST_F(EventTest, CopiesKeepBindingsButNotListeners) {
    TestRecorder* a = Make("a");
    CallLog().clear();
    Event e;
    e.AddBinding({a, "Ping", {}});
    e.AddListener(Mark("listener"));
    Event copy(e);
    Event assigned;
    assigned.AddListener(Mark("assigned's own"));
    // Assignment replaces the bindings and also drops the listeners the target had, so "assigned's
    // own" is never logged.
    assigned = e;
    copy.Invoke();
    assigned.Invoke();
    EXPECT_THAT(CallLog(), ElementsAre("a.Ping", "a.Ping"));
}

TEST_F(EventTest, BindingsFromSceneData) {
    // Covers each kind of argument: none, whole number, fraction, text, bool and an object given
    // by its path. The component may be left out, in which case the operation still finds the
    // recorder on the target, and SetCount without an argument receives 0.
    WriteScene("S", R"({"objects": [
      {"name": "Button", "components": [{"type": "TestFieldBag", "fields": {"onFire": [
        {"object": "Target", "op": "Ping"},
        {"object": "Target", "component": "TestRecorder", "op": "SetCount", "arg": 3},
        {"object": "Target", "op": "Scale", "arg": 1.5},
        {"object": "Target", "op": "Say", "arg": "hi"},
        {"object": "Target", "op": "Toggle", "arg": true},
        {"object": "Target", "op": "Point", "arg": {"object": "Target/Child"}},
        {"object": "Target", "op": "SetCount"}
      ]}}]},
      {"name": "Target", "components": [{"type": "TestRecorder", "fields": {"label": "t"}}],
       "children": [{"name": "Child"}]}
    ]})");
    Load("S");
    auto* bag = GameObject::Find("Button")->GetComponent<TestFieldBag>();
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(bag->onFire.Bindings().size(), 7u);
    CallLog().clear();
    bag->onFire.AddListener(Mark("code"));
    bag->onFire.Invoke();
    EXPECT_THAT(CallLog(),
                ElementsAre("t.Ping", "t.SetCount(3)", "t.Scale(1.500000)", "t.Say(hi)",
                            "t.Toggle(true)", "t.Point(Target/Child)", "t.SetCount(0)", "code"));
}

}  // namespace
}  // namespace coretest
