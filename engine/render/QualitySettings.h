#pragma once

namespace engine {

// What each quality level changes: the costly things on a phone's GPU (and
// on a software renderer) - shadows, how far the world is drawn, particle
// counts and multisampling. Level 1 is the cheapest, 3 the best looking.
struct QualityLevel {
    int level = 2;
    const char* name = "Medium";
    bool shadows = true;
    int shadowMapSize = 1024;
    float shadowDistance = 60;    // metres in front of the camera that cast shadows
    float drawDistance = 300;     // nothing farther than this is drawn
    float particleFactor = 0.6f;  // share of each particle system's maximum
    int msaaSamples = 0;
    // Light per corner instead of per pixel (fog stays per pixel).
    bool vertexLighting = false;
    // The 3-D view is drawn at this share of the window's size and
    // stretched onto it; the interface is always drawn at full size.
    float renderScale = 1.0f;
    // Taps of the shadow map per pixel: 1 (the hardware's 2 x 2 blend) or 4 (softer).
    int shadowTaps = 1;
};

// The running engine's quality level (default 2). The settings screen maps
// its LOW/MEDIUM/HIGH choice onto levels 1 to 3.
class QualitySettings {
public:
    static constexpr int kLowest = 1;
    static constexpr int kHighest = 3;

    static int GetQualityLevel();
    // Levels outside 1..3 are refused with an error in the log.
    static void SetQualityLevel(int level);
    static const QualityLevel& Current();
    static const QualityLevel& Level(int level);  // clamped to 1..3
    static const char* Name(int level);
};

}  // namespace engine
