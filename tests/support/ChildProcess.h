#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A program a test (or a benchmark) started; stopped by its own pid when the
// object goes, never by name.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    // argv[0] is looked up on PATH; `env` entries "NAME=value" replace the parent's.
    // stdout and stderr go to `output` when given. Open descriptors are inherited.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               const std::filesystem::path& output = {});
    // Whether the child has ended; reaps it and keeps its exit code.
    bool Ended();
    // Waits up to `seconds` for the child to end; returns its exit code or -1.
    int Wait(double seconds);
    // Asks the child to end, as a desktop does when it closes a program.
    void Terminate();
    void Stop();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

// Whether `program` is an executable on PATH.
bool OnPath(const std::string& program);
// Runs a short helper command to its end (at most `seconds`); its exit code or -1.
int RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::filesystem::path& output, double seconds = 120);
std::string ReadFile(const std::filesystem::path& p);
std::vector<std::string> ReadLines(const std::filesystem::path& p);
// What the game last said about `subject` ("button: HUD/OkButton" gives
// "ready" or "gone"), or "" when it said nothing yet.
std::string LastState(const std::vector<std::string>& lines, const std::string& subject);

// A private X server on a free display (Xvfb -displayfd), 1280 x 720 unless
// told. Stopped by its pid when the object goes.
class PrivateXServer {
public:
    // The display (":12"), or "" with `error` set.
    std::string Start(const std::filesystem::path& log, std::string* error, double seconds = 120,
                      const std::string& screen = "1280x720x24");
    void Stop() { xvfb_.Stop(); }
    // What the game needs to draw on it in software, without sound.
    std::vector<std::string> GameEnvironment() const;

private:
    Child xvfb_;
    std::string display_;
};

}  // namespace testing_support
