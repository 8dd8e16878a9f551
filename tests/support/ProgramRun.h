#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Runs the real kerbside program (KERBSIDE_BINARY) and collects what it
// printed on stdout and stderr together.
class ProgramRun {
public:
    struct Result {
        int exitCode = -1;        // -1 when it did not exit normally
        int signal = 0;           // the signal that ended it, if one did
        bool droppedUser = true;  // false: it could not be run as another user
        std::string output;
        // How many times `what` appears in the output.
        int Count(const std::string& what) const;
    };
    struct Options {
        std::filesystem::path cwd;  // where it runs; empty: here
        // Run as the unprivileged "nobody" when the tests run as root, so that
        // file modes apply to the program as they would to a player.
        bool asPlayer = false;
    };

    static Result Run(const std::vector<std::string>& args);
    static Result Run(const std::vector<std::string>& args, const Options& options);
};

}  // namespace testing_support
