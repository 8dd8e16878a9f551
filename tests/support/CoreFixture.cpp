/*
 * Gives a test its own temporary folder and, on demand, an engine over it. Tests write their files
 * first; the first call to eng(), made directly or through Load, RunMarked or MakeRecorded, then
 * builds the engine. The call log and the recorder hook are shared by the whole process, so SetUp
 * clears both. TearDown destroys the engine and only then compares the live object count with the
 * one SetUp took.
 */
#include "support/CoreFixture.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/scene/SceneManager.h"
#include "support/TestComponents.h"

namespace coretest {

namespace fs = std::filesystem;

void CoreFixture::SetUp() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();  // "Case/Param" for parameterised tests
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test programs that run side by side apart, and the counter separates
    // tests within one process. Without the replacement above, a name such as "Case/0" would make
    // a nested folder.
    root_ = fs::temp_directory_path() / ("kerbside-core-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(++counter) + "-" + name);
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    fs::create_directories(root_ / "templates");
    CallLog().clear();
    TestRecorder::Hook() = nullptr;
    liveBefore_ = engine::Object::LiveCount();
}

void CoreFixture::TearDown() {
    // Hooks capture the test's locals, which are gone by now.
    TestRecorder::Hook() = nullptr;
    // The engine has to go before the count, or the objects it still holds would be taken for
    // leaks.
    engine_.reset();
    EXPECT_EQ(engine::Object::LiveCount(), liveBefore_) << "objects outlived their engine";
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be removed does not fail the
    // test.
    fs::remove_all(root_, ec);
}

engine::Engine& CoreFixture::eng() {
    if (!engine_)
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{root_, root_ / "data"});
    return *engine_;
}

void CoreFixture::WriteFile(const fs::path& relative, std::string_view text) {
    fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void CoreFixture::WriteScene(const std::string& name, std::string_view json) {
    WriteFile(fs::path("scenes") / (name + ".json"), json);
}

void CoreFixture::WriteTemplate(const std::string& name, std::string_view json) {
    WriteFile(fs::path("templates") / (name + ".json"), json);
}

void CoreFixture::WriteBuildList(const std::vector<std::string>& scenes) {
    std::string text = "{\"scenes\": [";
    // The names a and b give ["a", "b"], and an empty list gives []. Names go in unescaped, so
    // they must hold no quote or backslash.
    for (size_t k = 0; k < scenes.size(); ++k) text += (k ? ", \"" : "\"") + scenes[k] + "\"";
    WriteFile("scenes/build.json", text + "]}");
}

void CoreFixture::RunMarked(int count, float dt) {
    for (int k = 0; k < count; ++k) {
        // The marker is written before the frame runs, hence the + 1: at frameCount 0 the first
        // marker is "#1".
        CallLog().push_back("#" + std::to_string(eng().time().frameCount + 1));
        eng().Frame(dt);
    }
}

void CoreFixture::Load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(eng().scenes().LoadNow(scene, &error)) << error;
}

engine::GameObject* CoreFixture::MakeRecorded(const std::string& name,
                                              std::vector<std::string> labels,
                                              engine::GameObject* parent) {
    // Create takes no engine argument, so this call makes sure one exists first.
    eng();
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    for (auto& l : labels) {
        // Set before AddComponent, so that each label goes to the recorder made right after it.
        TestRecorder::SetNextLabel(l);
        o->AddComponent<TestRecorder>();
    }
    return o;
}

}  // namespace coretest
