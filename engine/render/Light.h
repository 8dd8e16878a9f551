#pragma once
#include "engine/object/Component.h"
#include "engine/render/Color.h"

namespace engine {

class RenderRegistry;

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// The sun: a directional light shining along its object's forward. The
// first enabled one lights the scene (further ones are ignored); shadows are
// drawn when the quality level allows them.
class Light : public Component {
public:
    ~Light() override;

    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.6f;

    // The light that lights the scene now, or nullptr.
    static Light* sun();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderRegistry* registry_ = nullptr;
};

template <>
struct EnumNames<LightShadows> {
    static constexpr const char* Name = "shadows";
    static constexpr EnumName<LightShadows> names[] = {
        {LightShadows::None, "None"}, {LightShadows::Hard, "Hard"}, {LightShadows::Soft, "Soft"}};
};

}  // namespace engine
