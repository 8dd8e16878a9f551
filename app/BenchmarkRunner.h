#pragma once
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"

namespace app {

// The frame rate of the real game: opens the window, loads a Career level of
// the city with its traffic on a fresh save, lets the autopilot play it from
// the start (the intro and the panels undrawn, on a fixed step) and, once it
// drives, draws `--frames` frames as fast as the machine allows (no vsync, no
// frame cap), each on the same fixed game step so every run sees the same
// frames. Prints one JSON line (see BenchmarkReport) and returns the exit code.
int RunBenchmark(const CommandLine& cl, std::ostream& out);

// What a run measured.
struct BenchmarkFigures {
    std::vector<double> frameMs;  // the frames drawn as the game draws them
    // Per part of a frame, its mean over the frames timed pass by pass.
    std::vector<std::pair<std::string, double>> passMs;
    int frames = 0;  // all frames measured, those timed pass by pass too
    int quality = 0;
    int width = 0, height = 0;
    std::string renderer;
    // What the measured frames drew, per frame on average: instanced draws
    // and the objects in them.
    double batches = 0, instances = 0, triangles = 0;
};

// {"fps":…,"low1_ms":…,"frames":…,"quality":…,"passes_ms":{…},"width":…,
// "height":…,"batches":…,"instances":…,"triangles":…,"renderer":…}: frames per second over
// `frameMs`, and the 1 % low, the mean of the slowest 1 % of them (at least one).
std::string BenchmarkReport(const BenchmarkFigures& figures);

}  // namespace app
