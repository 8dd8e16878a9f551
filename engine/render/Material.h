#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// How a surface is drawn.
enum class ShaderKind {
    Lit,          // sun and sky light, fog, shadows
    Unlit,        // flat colour (lamps, markings that should not darken)
    Transparent,  // lit, blended by alpha, drawn after opaque things
    Sky,          // a sky material: gradient colours and the fog that goes with it
    Particle,     // blended by alpha, not lit
    Additive,     // adds light (sparks, sparkles)
};

// Colour, texture and shader of a surface. Materials are shared: every
// renderer that names the same material draws with the one instance, so a
// change shows everywhere (MeshRenderer::material() makes a private copy).
class Material {
public:
    Material();
    explicit Material(std::string name, ShaderKind shader = ShaderKind::Lit);

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::White();
    TextureRef mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    // Sky materials: gradient from the zenith to the horizon and below, and
    // the fog a scene under this sky has (density per metre, exponential squared).
    Color skyTop{0.32f, 0.56f, 0.86f, 1};
    Color skyHorizon{0.78f, 0.87f, 0.95f, 1};
    Color skyGround{0.55f, 0.58f, 0.55f, 1};
    Color fogColor{0.78f, 0.86f, 0.93f, 1};
    float fogDensity = 0.004f;

    // The names shaders of other engines use, for game code that sets them
    // by name: "_Color" and "_MainTex". Other names are refused with a log line.
    void SetColor(const std::string& property, const Color& c);
    Color GetColor(const std::string& property) const;
    void SetTextureOffset(const std::string& property, const Vector2& offset);
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTexture(const std::string& property, TextureRef texture);

    bool isTransparent() const {
        return shader == ShaderKind::Transparent || shader == ShaderKind::Particle ||
               shader == ShaderKind::Additive;
    }
    // A copy with its own identity, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
    uint64_t id() const { return id_; }

    // Reads the material description used in assets/materials files and inline
    // in scene data: {"shader": "Lit", "color": ..., "texture": name,
    // "textureOffset": [u, v], "textureScale": [u, v], "skyTop": ...,
    // "skyHorizon": ..., "skyGround": ..., "fogColor": ..., "fogDensity": d}.
    // Throws FieldError naming the bad key.
    static std::shared_ptr<Material> FromJson(const std::string& name, const nlohmann::json& j);
    nlohmann::json ToJson() const;
    static const char* ShaderName(ShaderKind kind);

private:
    uint64_t id_;
};

using MaterialRef = std::shared_ptr<Material>;

// Data form: a material's name from assets/materials, or an inline
// description (see Material::FromJson). Copies of an object keep sharing the
// very same material instance.
template <>
struct FieldCodec<MaterialRef> {
    static constexpr const char* Name = "material";
    static MaterialRef Read(const nlohmann::json& j, LoadContext&);
    static nlohmann::json Write(const MaterialRef& m, SaveContext&);
};

}  // namespace engine
