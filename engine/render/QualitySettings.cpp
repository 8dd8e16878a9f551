#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
// Low is what a software renderer or a small phone can keep at 60 frames a
// second: the 3-D view drawn at half size each way. Low and Medium light per
// corner (the same on flat faces), High per pixel with four shadow taps.
// High has no multisampling: on a software renderer it cost more than half
// of the frame. Its shadow map is as fine as Medium's over the longer reach.
const QualityLevel kLevels[3] = {
    {1, "Low", false, 0, 0, 150, 0.3f, 0, true, 0.5f, 1},
    {2, "Medium", true, 1024, 60, 300, 0.6f, 0, true, 1.0f, 1},
    {3, "High", true, 1536, 90, 1000, 1.0f, 0, false, 1.0f, 4},
};
}  // namespace

int QualitySettings::GetQualityLevel() {
    RenderRegistry* r = RenderRegistry::Current();
    return r ? r->qualityLevel : 2;
}

void QualitySettings::SetQualityLevel(int level) {
    if (level < kLowest || level > kHighest) {
        Log::Error("QualitySettings: level " + std::to_string(level) + " refused (1 to 3)");
        return;
    }
    if (RenderRegistry* r = RenderRegistry::Current()) r->qualityLevel = level;
}

const QualityLevel& QualitySettings::Level(int level) {
    return kLevels[std::clamp(level, kLowest, kHighest) - 1];
}

const QualityLevel& QualitySettings::Current() {
    return Level(GetQualityLevel());
}

const char* QualitySettings::Name(int level) {
    return Level(level).name;
}

}  // namespace engine
