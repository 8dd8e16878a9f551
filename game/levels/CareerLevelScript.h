#pragma once
#include "engine/object/Ref.h"
#include "game/levels/LevelScript.h"

namespace game {

class LevelGenericSettings;

// The Career family (also the bonus level): settings on a LevelGenericSettings
// component, the path reset of those settings one second after the start,
// and a skip that raises the intro's before-disabling event itself as well.
class CareerLevelScript : public LevelScript {
public:
    // Set in the template; the one on the level object when left empty.
    engine::Ref<game::LevelGenericSettings> LevelGenericSettings;

    // Abstract: levels carry one of the numbered scripts, never this one.
    ~CareerLevelScript() override = 0;

    const LevelSettings* Settings() override;

protected:
    using LevelScript::LevelScript;

    void ResetPathsAfterStart() override;
    void PlaceStops() override;
    bool RaisesBeforeDisablingOnSkip() const override { return true; }

private:
    bool reportedMissing_ = false;
};

}  // namespace game
