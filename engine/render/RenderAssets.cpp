/*
 * Finds drawing data by name and keeps what it finds in maps, so later lookups of the same name
 * return the same shared object. A lookup tries its map first, then built-in data or a file under
 * the asset root, and stores the result. Materials differ: the first lookup reads the whole folder
 * at once, and a failure there is remembered. Bad material, texture and sprite names throw
 * FieldError, while a font that can't be loaded gives nullptr and an error in the log.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/AssetName.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Font.h"

namespace engine {

// Only the root path is taken here; no file is read until something is looked up.
RenderAssets::RenderAssets(Engine& engine) : root_(engine.config().assetRoot) {}
RenderAssets::~RenderAssets() = default;

RenderAssets& RenderAssets::Current() {
    return Engine::Current().Subsystem<RenderAssets>();
}

void RenderAssets::LoadMaterials() {
    // Set before any reading, so a failed load is not tried again on the next lookup.
    materialsLoaded_ = true;
    std::filesystem::path dir = root_ / "materials";
    std::error_code ec;
    // A missing folder is no error: the map stays empty and only the built-in defaults can be
    // found.
    if (!std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::filesystem::path> files;
    for (auto& f : std::filesystem::directory_iterator(dir, ec))
        if (f.path().extension() == ".json") files.push_back(f.path());
    // Directory order is unspecified, so sorting makes the load order, and with it which file a
    // duplicate is blamed on, the same on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        nlohmann::json data;
        try {
            data = SceneLoader::ReadJsonFile(file);
        } catch (const std::exception& e) {
            // Rethrown as FieldError because that is the one type FindMaterial catches and
            // remembers.
            throw FieldError(e.what());
        }
        if (!data.is_object() || !data.contains("materials") || !data["materials"].is_object())
            throw FieldError(file.string() + ": expected {\"materials\": {name: description}}");
        for (auto it = data["materials"].begin(); it != data["materials"].end(); ++it) {
            // The map is shared by the files, so a name used in a.json and again in b.json stops
            // the load at b.json.
            if (materials_.count(it.key()))
                throw FieldError(file.string() + ": material '" + it.key() + "' is defined twice");
            try {
                materials_[it.key()] = Material::FromJson(it.key(), it.value());
            } catch (const FieldError& e) {
                throw FieldError(file.string() + ": " + e.what());
            }
        }
    }
}

MaterialRef RenderAssets::FindMaterial(const std::string& name) {
    if (!materialsLoaded_) {
        try {
            LoadMaterials();
        } catch (const FieldError& e) {
            materialsError_ = e.what();
        }
    }
    // A broken materials file fails every lookup with the same message.
    if (!materialsError_.empty()) throw FieldError(materialsError_);
    // Loaded materials come before the built-in names, so a file that defines "Default" replaces
    // it for lookups by name, though DefaultMaterial() still returns the built-in one.
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    if (name == "Default") return DefaultMaterial();
    if (name == "Default-Particle") return DefaultParticleMaterial();
    if (name == "Default-Line") return DefaultLineMaterial();
    if (name == "Default-Sky") return DefaultSkyMaterial();
    throw FieldError("unknown material '" + name + "' (not in " + (root_ / "materials").string() +
                     "/*.json)");
}

namespace {
// Names come from data files: only plain asset names may become paths, so
// data cannot open files outside the asset folder.
void CheckName(const std::string& name, const char* kind) {
    if (!AssetName::IsSafe(name))
        throw FieldError("'" + name + "' is not a " + kind +
                         " name (folders of letters, digits, '_' and '-' joined by '/')");
}
}  // namespace

TextureRef RenderAssets::FindTexture(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    // Checked only on a miss, since a name gets into the map only after passing this check.
    CheckName(name, "texture");
    // Built-in names win over files: textures/checker.png would never be opened.
    TextureRef t = Texture::Builtin(name);
    if (!t) {
        std::string error;
        std::filesystem::path file = root_ / "textures" / (name + ".png");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            throw FieldError("unknown texture '" + name + "' (not built in, no " + file.string() +
                             ")");
        t = Texture::Load(file.string(), name, &error);
        if (!t) throw FieldError(error);
    }
    // Reached only on success, so a name that failed is looked for again next time.
    textures_[name] = t;
    return t;
}

SpriteRef RenderAssets::FindSprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    CheckName(name, "sprite");
    auto s = std::make_shared<Sprite>();
    s->name = name;
    // rfind with position 0 tests for a prefix. These names go through FindTexture, so the sprite
    // shares its texture with other users of that name, and a "ui/" name that isn't built in is
    // looked for under textures, not sprites.
    if (name.rfind("ui/", 0) == 0 || name.rfind("particle/", 0) == 0 || name == "white") {
        s->texture = FindTexture(name);
        if (name == "ui/rounded")
            s->borderLeft = s->borderBottom = s->borderRight = s->borderTop = 20;
    } else {
        std::string error;
        std::filesystem::path file = root_ / "sprites" / (name + ".png");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            throw FieldError("unknown sprite '" + name + "' (not built in, no " + file.string() +
                             ")");
        // Loaded directly and not put in textures_, so clamping it below can't change a texture of
        // the same name that a material repeats.
        s->texture = Texture::Load(file.string(), "sprite:" + name, &error);
        if (!s->texture) throw FieldError(error);
        s->texture->wrap = Texture::Wrap::Clamp;
    }
    sprites_[name] = s;
    return s;
}

MeshRef RenderAssets::GetMesh(const MeshSpec& desc) {
    // Equal specs give equal keys, so asking twice for the same box builds it once and both
    // callers share one mesh.
    std::string key = desc.Key();
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    MeshRef m = ProceduralMesh::Build(desc);
    meshes_[key] = m;
    return m;
}

std::shared_ptr<Font> RenderAssets::FindFont(const std::string& name) {
    auto it = fonts_.find(name);
    if (it != fonts_.end()) return it->second;
    std::string error;
    std::shared_ptr<Font> f;
    if (!AssetName::IsSafe(name)) {
        Log::Error("'" + name + "' is not a font name; its text is not drawn");
        // The null is stored too, so a bad name is logged once and later lookups return quietly
        // from the map.
        fonts_[name] = nullptr;
        return nullptr;
    }
    f = Font::Load((root_ / "fonts" / (name + ".ttf")).string(), name, &error);
    // Only the default font has this second place to look, a usual location on Linux systems.
    if (!f && name == "DejaVuSans")
        f = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", name, &error);
    // One flag covers all fonts: after the first missing font is logged, other missing ones return
    // nullptr without a message.
    if (!f && !fontReported_) {
        fontReported_ = true;
        Log::Error("no font '" + name + "': " + error + "; text is not drawn");
    }
    fonts_[name] = f;
    return f;
}

std::shared_ptr<Font> RenderAssets::DefaultFont() {
    return FindFont("DejaVuSans");
}

// Made on the first call and then shared, so a change to it shows on everything that uses it.
MaterialRef RenderAssets::DefaultMaterial() {
    if (!defaultMaterial_) defaultMaterial_ = std::make_shared<Material>("Default");
    return defaultMaterial_;
}

MaterialRef RenderAssets::DefaultParticleMaterial() {
    if (!particleMaterial_) {
        particleMaterial_ = std::make_shared<Material>("Default-Particle", ShaderKind::Particle);
        // This texture is built in, so the particle material needs no asset file.
        particleMaterial_->mainTexture = FindTexture("particle/soft");
    }
    return particleMaterial_;
}

MaterialRef RenderAssets::DefaultLineMaterial() {
    if (!lineMaterial_)
        lineMaterial_ = std::make_shared<Material>("Default-Line", ShaderKind::Unlit);
    return lineMaterial_;
}

MaterialRef RenderAssets::DefaultSkyMaterial() {
    if (!skyMaterial_) skyMaterial_ = std::make_shared<Material>("Default-Sky", ShaderKind::Sky);
    return skyMaterial_;
}

}  // namespace engine
