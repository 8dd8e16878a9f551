/*
 * Starts programs with fork and exec, follows them by pid and reads the text they leave behind.
 * Start sets pid_, and Ended reaps the child, stores its exit code and puts pid_ back to -1, which
 * the other methods take as no child. Wait polls Ended, Stop builds on Wait, and RunTool and
 * PrivateXServer build on Child.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // Without a PATH the two usual system folders are searched; empty entries are skipped.
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

bool Child::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  const fs::path& output) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        bool replaced = false;
        // Names are compared with their equals sign, so an entry for PATH= replaces PATH= but
        // leaves PATHEXT= alone.
        for (const auto& mine : env)
            if (s.substr(0, s.find('=') + 1) == mine.substr(0, mine.find('=') + 1)) replaced = true;
        if (!replaced) envStrings.push_back(s);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    // These arrays borrow their text from argv and envStrings, so neither may change before the
    // exec. Both end in a null pointer, as exec requires.
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    exitCode_ = -1;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    // In the child. Exec returns only on failure, and _exit then leaves without running the
    // parent's exit handlers or flushing its copied buffers. Start has returned true by then, so a
    // missing program shows up later as exit code 127.
    if (pid_ == 0) {
        if (!output.empty()) {
            int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
                ::close(fd);
            }
        }
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return true;
}

bool Child::Ended() {
    if (pid_ <= 0) return true;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs.
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    // A child ended by a signal reports 128 plus its number, as shells do: SIGTERM is 15 and gives
    // 143.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

// Looks every 20 ms. A timeout leaves the child running, and a child already reaped gives its
// stored code at once.
int Child::Wait(double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!Ended()) {
        if (Clock::now() > end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exitCode_;
}

void Child::Terminate() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
}

void Child::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Five seconds to end politely, then SIGKILL, which cannot be ignored, so the blocking wait
    // after it comes to an end.
    if (Wait(5) < 0 && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

int RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const fs::path& output, double seconds) {
    Child c;
    if (!c.Start(argv, env, output)) return -1;
    int code = c.Wait(seconds);
    // Ends a tool that ran out of time; does nothing if Wait has already reaped it.
    c.Stop();
    return code;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> ReadLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Searches from the end, so the newest line wins. Exactly one word may follow the subject:
// "button: HUD/OkButton ready" gives "ready", while a line with two words after it is passed over.
std::string LastState(const std::vector<std::string>& lines, const std::string& subject) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->size() > subject.size() + 1 && it->starts_with(subject + " ") &&
            it->find(' ', subject.size() + 1) == std::string::npos)
            return it->substr(subject.size() + 1);
    return "";
}

std::string PrivateXServer::Start(const fs::path& log, std::string* error, double seconds,
                                  const std::string& screen) {
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = "no pipe";
        return "";
    }
    // The server inherits the pipe's write end and writes its display number there. The parent
    // then closes its own copy, so that a server that dies shows as end of file and not as
    // silence.
    bool started = xvfb_.Start(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
        {}, log);
    ::close(fds[1]);
    std::string display;
    pollfd pfd{fds[0], POLLIN, 0};
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    // The number may arrive in pieces, so reading goes on to the newline. Polling in 200 ms slices
    // keeps the deadline in force.
    while (started && display.find('\n') == std::string::npos && Clock::now() < end) {
        if (::poll(&pfd, 1, 200) > 0) {
            char buf[32];
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            display.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fds[0]);
    if (display.find('\n') == std::string::npos) {
        *error = "Xvfb did not start: " + ReadFile(log);
        return "";
    }
    // "12\n" becomes ":12".
    display_ = ":" + display.substr(0, display.find('\n'));
    return display_;
}

// Entries in the form Child::Start takes. Existing sanitizer options are kept: "a=1" becomes
// "a=1:detect_leaks=0".
std::vector<std::string> PrivateXServer::GameEnvironment() const {
    const char* a = std::getenv("ASAN_OPTIONS");
    std::string asan = a ? a : "";
    // The GL driver's own allocations are not ours to chase (see the stack notes).
    return {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
            "LIBGL_ALWAYS_SOFTWARE=1",
            "ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "detect_leaks=0"};
}

}  // namespace testing_support
