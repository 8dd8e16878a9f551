#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace coretest {

// Every call a test component receives, as "label.Call" in arrival order.
std::vector<std::string>& CallLog();
// Only the entries whose call part is one of `calls` ("Awake", "Ping(3)" -> "Ping").
std::vector<std::string> CallsOf(std::initializer_list<std::string_view> calls);
// Position of the first `entry` in the log, or -1.
int IndexOf(std::string_view entry);
// Frame number of the "#N" marker before the first `entry` (0: before any frame), or -1.
int FrameOf(std::string_view entry);

// Records each lifecycle call and operation it gets. The label comes from the
// "label" field in data, or from SetNextLabel() when added in code (so that Awake,
// which runs inside AddComponent, is already labelled).
class TestRecorder : public engine::Component {
public:
    TestRecorder();
    std::string label;

    // Runs after every recorded call; tests use it to act at one exact point.
    static std::function<void(TestRecorder&, std::string_view call)>& Hook();
    static void SetNextLabel(std::string next);

    void Ping() { Note("Ping"); }
    void Pong() { Note("Pong"); }
    void SetCount(int n) { Note("SetCount(" + std::to_string(n) + ")"); }
    void Scale(float f) { Note("Scale(" + std::to_string(f) + ")"); }
    void Say(std::string text) { Note("Say(" + text + ")"); }
    void Toggle(bool b) { Note(std::string("Toggle(") + (b ? "true" : "false") + ")"); }
    void Point(engine::GameObject* o) { Note("Point(" + (o ? o->Path() : "null") + ")"); }

    void Note(const std::string& call);

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        Note(std::string("Pause(") + (paused ? "true" : "false") + ")");
    }
    void OnApplicationQuit() override { Note("Quit"); }
};

// Same, but registered with execution order -100 (runs before everything else).
class TestEarlyRecorder : public TestRecorder {};

enum class TestMode { Off = 0, Slow = 1, Fast = 2 };

// One field of every kind the data files know.
class TestFieldBag : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    TestMode mode = TestMode::Off;
    engine::Vector3 offset;
    engine::Quaternion turn;
    engine::Ref<engine::GameObject> target;
    engine::Ref<TestRecorder> recorder;
    std::vector<int> numbers;
    std::vector<engine::Ref<engine::GameObject>> stops;
    engine::Event onFire;

    int level() const { return level_; }
    void SetLevel(int v) {
        level_ = v;
        ++levelSets;
    }
    int levelSets = 0;

private:
    int level_ = 0;
};

// Abstract: registered so that data can name it but never made.
class TestAbstract : public engine::Component {
public:
    virtual void Must() = 0;
};

}  // namespace coretest
