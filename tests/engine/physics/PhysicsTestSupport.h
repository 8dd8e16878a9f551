/*
 * Gives each test a fresh engine and a way to see which contact calls arrived. Recorders attached
 * to objects write into one shared log, which tests read through the counting and listing helpers.
 * The fixture owns the engine, clears the log before and after each test, and moves time on when a
 * test asks for steps. Objects come from static helpers that need a live engine but no fixture
 * state.
 */
#pragma once
// A small world for physics tests: an engine on the game's data files, a
// fixed step per frame, helpers to make bodies and colliders, and a component
// that records every contact call it gets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TempDir.h"

namespace physics_test {

// Every contact call, as "Kind:other" in arrival order across all
// recorders, with the details of collision calls kept alongside.
class ContactRecorder : public engine::Component {
public:
    struct Entry {
        std::string call;  // CollisionEnter, CollisionExit, TriggerEnter, TriggerExit
        std::string receiver, other, otherTag;
        engine::Vector3 relativeVelocity;
        std::vector<engine::ContactPoint> contacts;
        // Filled in for collision calls alone. Trigger entries keep the default velocity, no
        // contacts and false here, even when the other object has a body.
        bool otherHasBody = false;
    };
    // One list for the whole process, handed out for writing so that the fixture can clear it. A
    // new entry may move the storage, so references to entries last only until the next call is
    // recorded.
    static std::vector<Entry>& Log() {
        static std::vector<Entry> log;
        return log;
    }
    // An empty receiver or other matches anything: Count("TriggerExit", "Zone") adds up the zone's
    // exits whoever left.
    static int Count(std::string_view call, std::string_view receiver = {},
                     std::string_view other = {}) {
        int n = 0;
        for (const Entry& e : Log())
            if (e.call == call && (receiver.empty() || e.receiver == receiver) &&
                (other.empty() || e.other == other))
                ++n;
        return n;
    }
    static std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (const Entry& e : Log()) out.push_back(e.receiver + "." + e.call + ":" + e.other);
        return out;
    }

protected:
    void OnCollisionEnter(const engine::Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }

private:
    void Note(const char* call, const engine::Collision& c) {
        Entry e;
        e.call = call;
        e.receiver = gameObject()->name;
        // A collision may come without an object, and the question mark keeps such an entry
        // visible in the log.
        e.other = c.gameObject ? c.gameObject->name : "?";
        e.otherTag = c.gameObject ? c.gameObject->tag : "?";
        e.relativeVelocity = c.relativeVelocity;
        e.contacts = c.contacts;
        e.otherHasBody = c.rigidbody != nullptr;
        Log().push_back(std::move(e));
    }
    void Note(const char* call, engine::Collider& other) {
        Entry e;
        e.call = call;
        e.receiver = gameObject()->name;
        e.other = other.gameObject()->name;
        e.otherTag = other.gameObject()->tag;
        Log().push_back(std::move(e));
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    // Runs before a derived class's SetUp, so that code can create objects straight away.
    PhysicsFixture() {
        ContactRecorder::Log().clear();
        engine::EngineConfig config;
        config.assetRoot = KERBSIDE_ASSET_DIR;
        config.dataDir = data_.path();
        engine_ = std::make_unique<engine::Engine>(config);
    }
    ~PhysicsFixture() override {
        // The engine goes first, so that calls recorded while it shuts down are wiped by the clear
        // that follows.
        engine_.reset();
        ContactRecorder::Log().clear();
    }

    engine::Engine& eng() { return *engine_; }
    // Frames of exactly one physics step each.
    void Steps(int n) { engine_->RunFrames(n, 0.02f); }

    static engine::GameObject* Make(const std::string& name, engine::Vector3 position,
                                    engine::GameObject* parent = nullptr) {
        // The parent is set before the position, so the position is a world one whatever the
        // parent's own placement.
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        o->transform().SetPosition(position);
        return o;
    }
    // A static slab whose top is at y = 0.
    static engine::GameObject* Ground(float size = 200.0f) {
        engine::GameObject* g = Make("Ground", {0, -0.5f, 0});
        g->tag = "Road";
        // The slab is 1 thick and centred at -0.5, which brings its top to 0 for whatever size is
        // passed.
        g->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
        return g;
    }
    static engine::GameObject* Box(const std::string& name, engine::Vector3 position,
                                   engine::Vector3 size = {1, 1, 1}, float mass = 1.0f) {
        engine::GameObject* o = Make(name, position);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        o->AddComponent<engine::Rigidbody>()->mass = mass;
        return o;
    }
    static engine::GameObject* Ball(const std::string& name, engine::Vector3 position,
                                    float radius = 0.5f) {
        engine::GameObject* o = Make(name, position);
        o->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        o->AddComponent<engine::Rigidbody>();
        return o;
    }
    static engine::GameObject* Trigger(const std::string& name, engine::Vector3 position,
                                       engine::Vector3 size) {
        engine::GameObject* o = Make(name, position);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return o;
    }
    // Returns the recorder so that a test can switch it off.
    static ContactRecorder* Record(engine::GameObject* o) {
        return o->AddComponent<ContactRecorder>();
    }

private:
    // Declared before the engine so that it is destroyed after it: the engine is given this
    // directory's path.
    testing_support::TempDir data_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace physics_test
