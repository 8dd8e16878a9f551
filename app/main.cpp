/*
 * Parses the command line and hands over to the one runner it asks for, whose result becomes the
 * exit code. Help, version and save commands finish before any game start-up; playing first checks
 * that the saves can be opened. Bad arguments give 2, and start-up failures give 1.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/AppVersion.h"
#include "app/BenchmarkRunner.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/Paths.h"
#include "app/SaveCommand.h"
#include "app/WindowRunner.h"
#include "engine/core/HeapSettings.h"

int main(int argc, char** argv) {
    engine::HeapSettings::HandLargeBlocksBack();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine cl;
    if (auto error = app::CommandLine::Parse(args, cl)) {
        std::cerr << "kerbside: " << *error << "\n" << app::CommandLine::Usage();
        return 2;
    }
    switch (cl.command) {
        case app::CommandLine::Command::Help:
            std::cout << app::CommandLine::Usage();
            return 0;
        case app::CommandLine::Command::Version:
            std::cout << app::VersionText() << "\n";
            return 0;
        case app::CommandLine::Command::Save:
            // Handled before PrepareSaves, which would recover a damaged store; "save show" must
            // find the file as it was.
            return app::RunSaveCommand(cl.saveArgs, app::DataDir(cl.dataDir), std::cout, std::cerr);
        case app::CommandLine::Command::Play:
            break;
    }
    // A save folder that cannot be used ends the program here, with one line,
    // rather than somewhere inside the running game.
    if (auto problem = app::PrepareSaves(app::DataDir(cl.dataDir))) {
        std::cerr << "kerbside: " << *problem << "\n";
        return 1;
    }
    try {
        // Headless wins when both it and benchmark are set. Exceptions the runners let through,
        // such as one from building the engine, end up in the catch below.
        if (cl.headless) return app::RunHeadless(cl, std::cout);
        if (cl.benchmark) return app::RunBenchmark(cl, std::cout);
        return app::RunWindow(cl, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "kerbside: " << e.what() << "\n";
        if (!cl.headless) std::cerr << "kerbside: without a display, play with --headless\n";
        return 1;
    }
}
