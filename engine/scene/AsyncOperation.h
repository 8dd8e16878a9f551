#pragma once
#include <string>

namespace engine {

// A scene load in the background. `progress` climbs to 0.9 while the file is
// read; with allowSceneActivation false it holds there until it is set true,
// then the scene is built at the end of a frame and progress reads 1.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    // Empty on success; the load error otherwise (the old scene stays).
    const std::string& error() const { return error_; }
    const std::string& sceneName() const { return scene_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
    std::string scene_;
};

}  // namespace engine
