#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"

namespace bench {

// An engine over an asset folder of its own, removed afterwards. Scenes and
// templates are read when first used, so they may be written after the start.
class BenchEngine {
public:
    BenchEngine() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{dir_, dir_ / "data"});
    }
    ~BenchEngine() {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    void Write(const std::filesystem::path& relative, const std::string& text) {
        std::filesystem::path file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    engine::Engine& eng() { return *engine_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench
