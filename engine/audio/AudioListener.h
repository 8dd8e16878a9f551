#pragma once
#include "engine/object/Component.h"

namespace engine {

// Where the game is heard from, and the master volume. Sound is heard only
// while at least one listener is enabled on an active object, or when the
// world has no listener at all: disabling the one listener silences the
// game (a pause menu does that).
class AudioListener : public Component {
public:
    // The master volume of the running engine, 0 to 1 (the settings' sound
    // slider). It multiplies every source.
    static void SetVolume(float volume);
    static float volume();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
