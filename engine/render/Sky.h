#pragma once
#include "engine/object/Component.h"
#include "engine/render/Material.h"

namespace engine {

class RenderRegistry;

// Puts its sky material (and the fog that goes with it) on the scene while
// enabled. When it is disabled the sky enabled before it comes back, so
// weather objects can simply be switched on and off.
class Sky : public Component {
public:
    ~Sky() override;

    MaterialRef material;
    bool applyFog = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Leave();
    RenderRegistry* registry_ = nullptr;
};

}  // namespace engine
