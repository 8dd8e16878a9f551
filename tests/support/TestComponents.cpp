/*
 * Records what test components are called with in one process-wide log that tests then query.
 * Calls on a TestRecorder go through Note, which appends "label.Call" and then runs the hook;
 * CallsOf, IndexOf and FrameOf read the entries back. The log, the pending label and the hook are
 * static, so they carry over from one test to the next unless reset.
 */
#include "support/TestComponents.h"

#include "engine/reflect/TypeBuilder.h"

namespace coretest {
namespace {
std::string& PendingLabel() {
    static std::string label = "?";
    return label;
}
}  // namespace

std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> CallsOf(std::initializer_list<std::string_view> calls) {
    std::vector<std::string> out;
    for (const std::string& entry : CallLog()) {
        // Without a dot, npos + 1 wraps to 0, so a marker like "#3" is compared whole;
        // "bus.Ping(3)" is cut to "Ping".
        size_t dot = entry.find('.');
        std::string_view call = std::string_view(entry).substr(dot + 1);
        call = call.substr(0, call.find('('));
        for (std::string_view c : calls)
            if (call == c) {
                out.push_back(entry);
                break;
            }
    }
    return out;
}

int IndexOf(std::string_view entry) {
    const auto& log = CallLog();
    for (size_t k = 0; k < log.size(); ++k)
        if (log[k] == entry) return static_cast<int>(k);
    return -1;
}

int FrameOf(std::string_view entry) {
    int frame = 0;
    for (const std::string& e : CallLog()) {
        // The marker is read before the comparison, so "#12" itself yields 12, and later entries
        // yield 12 until the next marker.
        if (!e.empty() && e[0] == '#') frame = std::stoi(e.substr(1));
        if (e == entry) return frame;
    }
    return -1;
}

// Taking the label also puts back "?", so a pending label names one recorder and not the one after
// it.
TestRecorder::TestRecorder() : label(std::exchange(PendingLabel(), "?")) {}

std::function<void(TestRecorder&, std::string_view)>& TestRecorder::Hook() {
    static std::function<void(TestRecorder&, std::string_view)> hook;
    return hook;
}

void TestRecorder::SetNextLabel(std::string next) {
    PendingLabel() = std::move(next);
}

void TestRecorder::Note(const std::string& call) {
    // Logged before the hook runs, so a hook that reads the log already finds this call.
    CallLog().push_back(label + "." + call);
    // Copy: the hook may replace itself.
    if (auto hook = Hook()) hook(*this, call);
}

}  // namespace coretest

using coretest::TestAbstract;
using coretest::TestEarlyRecorder;
using coretest::TestFieldBag;
using coretest::TestRecorder;

KERBSIDE_COMPONENT(TestRecorder, "TestRecorder") {
    type.Field("label", &TestRecorder::label)
        .Op("Ping", &TestRecorder::Ping)
        .Op("Pong", &TestRecorder::Pong)
        .Op("SetCount", &TestRecorder::SetCount)
        .Op("Scale", &TestRecorder::Scale)
        .Op("Say", &TestRecorder::Say)
        .Op("Toggle", &TestRecorder::Toggle)
        .Op("Point", &TestRecorder::Point);
}

KERBSIDE_COMPONENT(TestEarlyRecorder, "TestEarlyRecorder") {
    type.Base<TestRecorder>().ExecutionOrder(-100);
}

KERBSIDE_COMPONENT(TestFieldBag, "TestFieldBag") {
    // level_ is private, so "level" is registered through its getter and setter; levelSets counts
    // the setter's calls.
    type.Field("flag", &TestFieldBag::flag)
        .Field("count", &TestFieldBag::count)
        .Field("speed", &TestFieldBag::speed)
        .Field("title", &TestFieldBag::title)
        .Field("mode", &TestFieldBag::mode)
        .Field("offset", &TestFieldBag::offset)
        .Field("turn", &TestFieldBag::turn)
        .Field("target", &TestFieldBag::target)
        .Field("recorder", &TestFieldBag::recorder)
        .Field("numbers", &TestFieldBag::numbers)
        .Field("stops", &TestFieldBag::stops)
        .Field("onFire", &TestFieldBag::onFire)
        .Property("level", &TestFieldBag::level, &TestFieldBag::SetLevel);
}

KERBSIDE_COMPONENT(TestAbstract, "TestAbstract") {}
