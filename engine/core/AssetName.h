#pragma once
#include <string>

namespace engine {

// Names that data files use for assets ("cutscene/Intro"): folders of letters,
// digits, '_' and '-' separated by '/'. Such a name can never leave its asset
// folder (no "..", no absolute path), so data cannot point the game elsewhere.
class AssetName {
public:
    static bool IsSafe(const std::string& name);
};

}  // namespace engine
