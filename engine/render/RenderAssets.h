#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/EngineSubsystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Engine;
class Font;

// The drawing data of one engine, loaded on first use and shared: materials
// (every assets/materials/*.json file holds {"materials": {name: description}}),
// textures (built-in ones, else textures/<name>.png), sprites (built-in ones,
// else sprites/<name>.png), fonts (fonts/<name>.ttf) and the procedural mesh
// cache. Lives on the CPU only; the window build's renderer uploads from it.
class RenderAssets : public EngineSubsystem {
public:
    explicit RenderAssets(Engine& engine);
    ~RenderAssets() override;

    // Of the running engine; fails loudly when none is running.
    static RenderAssets& Current();

    // Unknown names throw FieldError listing where they were looked for.
    MaterialRef FindMaterial(const std::string& name);
    TextureRef FindTexture(const std::string& name);
    SpriteRef FindSprite(const std::string& name);
    MeshRef GetMesh(const MeshSpec& desc);
    // The interface font (fonts/DejaVuSans.ttf); nullptr when no font file
    // can be read (text is then laid out as empty, with one error in the log).
    std::shared_ptr<Font> DefaultFont();
    std::shared_ptr<Font> FindFont(const std::string& name);

    // Fallbacks every scene can use without data: a white lit material, a
    // soft particle, an unlit line and the clear sky.
    MaterialRef DefaultMaterial();
    MaterialRef DefaultParticleMaterial();
    MaterialRef DefaultLineMaterial();
    MaterialRef DefaultSkyMaterial();

    size_t meshCount() const { return meshes_.size(); }

private:
    void LoadMaterials();

    std::filesystem::path root_;
    bool materialsLoaded_ = false;
    std::string materialsError_;
    std::map<std::string, MaterialRef> materials_;
    std::map<std::string, TextureRef> textures_;
    std::map<std::string, SpriteRef> sprites_;
    std::map<std::string, MeshRef> meshes_;
    std::map<std::string, std::shared_ptr<Font>> fonts_;
    bool fontReported_ = false;
    MaterialRef defaultMaterial_, particleMaterial_, lineMaterial_, skyMaterial_;
};

}  // namespace engine
