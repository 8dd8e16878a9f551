#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace engine {
class GameObject;
}

namespace coretest {

// A throwaway asset folder and an engine over it. Files are written first and
// the engine is made on first use, because the build list is read when the
// engine starts. Every test also checks that no engine object outlives it.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& eng();
    const std::filesystem::path& root() const { return root_; }

    void WriteScene(const std::string& name, std::string_view json);
    void WriteTemplate(const std::string& name, std::string_view json);
    void WriteBuildList(const std::vector<std::string>& scenes);
    void WriteFile(const std::filesystem::path& relative, std::string_view text);

    // Runs frames of `dt`, each preceded by a "#N" marker in the call log.
    void RunMarked(int count, float dt = 0.02f);
    // Loads a scene at once (outside a frame); fails the test when it does not load.
    void Load(const std::string& scene);
    // A live object with TestRecorder components labelled as given.
    engine::GameObject* MakeRecorded(const std::string& name, std::vector<std::string> labels,
                                     engine::GameObject* parent = nullptr);

    engine::LogCapture log_;

private:
    std::filesystem::path root_;
    std::unique_ptr<engine::Engine> engine_;
    size_t liveBefore_ = 0;
};

}  // namespace coretest
