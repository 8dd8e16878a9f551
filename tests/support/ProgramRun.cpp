/*
 * Runs the program in a forked child and gathers its output through one pipe, so stdout and stderr
 * stay in the order they were written. The parent reads until the pipe closes and only then waits
 * for the child, because a child blocked on a full pipe would never end. Failures before the
 * program starts come back as reserved exit codes, and a failed pipe or fork leaves the result at
 * its defaults.
 */
#include "support/ProgramRun.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testing_support {
namespace {

// The exit code a child uses to say it could not become the other user.
constexpr int kCannotDropUser = 125;

// The order matters: groups and group id go first, since a process that has given up root may no
// longer change them. Setting the real, effective and saved ids together leaves no way back to
// root.
bool BecomePlayer(uid_t uid, gid_t gid) {
    if (::geteuid() != 0) return true;  // modes already apply
    return ::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 &&
           ::setresuid(uid, uid, uid) == 0 && ::geteuid() == uid;
}

}  // namespace

int ProgramRun::Result::Count(const std::string& what) const {
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches count: "aa" occurs
    // three times in "aaaa".
    for (size_t at = output.find(what); at != std::string::npos; at = output.find(what, at + 1))
        ++n;
    return n;
}

ProgramRun::Result ProgramRun::Run(const std::vector<std::string>& args) {
    return Run(args, Options{});
}

ProgramRun::Result ProgramRun::Run(const std::vector<std::string>& args, const Options& options) {
    Result result;
    int out[2];
    if (::pipe(out) != 0) return result;
    std::vector<std::string> words = {KERBSIDE_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here on. execv needs
    // the closing null.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // Looked up before the fork: the child may only make async-signal-safe calls.
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;

    const pid_t child = ::fork();
    if (child < 0) return result;
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        // The folder is entered before the user changes, so one that only root may enter still
        // works. _exit skips the exit handlers and stdio buffers inherited from the test program.
        if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(127);
        if (options.asPlayer && !BecomePlayer(uid, gid)) ::_exit(kCannotDropUser);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n > 0) {
            result.output.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            // Zero means that every write end is closed, which is why the parent closes its own
            // copy first. An interrupted read is tried again.
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    if (options.asPlayer && result.exitCode == kCannotDropUser) result.droppedUser = false;
    return result;
}

}  // namespace testing_support
