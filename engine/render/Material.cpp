/*
 * Implements materials and the way fields refer to them in JSON. Each constructed or cloned
 * material gets a process-wide id, and a mutex-guarded table maps ids to weak pointers. FromJson
 * and Clone enter their results in that table, and the field codec's Write enters whatever it is
 * given. Write emits only the id, which Read turns back into the same instance as long as
 * something still owns it. Read also accepts a material name or an inline description, which it
 * passes to FromJson.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/render/RenderAssets.h"

namespace engine {

namespace {
// Atomic, so materials made on different threads still get different ids.
std::atomic<uint64_t> g_nextMaterialId{1};

// Live materials by id, so a copied field can point at the same instance.
std::mutex g_liveMutex;
// Hold g_liveMutex for as long as the returned map is in use. Its weak pointers keep no material
// alive.
std::map<uint64_t, std::weak_ptr<Material>>& Live() {
    static std::map<uint64_t, std::weak_ptr<Material>> live;
    return live;
}

// Takes g_liveMutex itself, and std::mutex is not recursive, so a caller must not hold it already.
void Track(const std::shared_ptr<Material>& m) {
    std::lock_guard lock(g_liveMutex);
    auto& live = Live();
    // Forget dead entries now and then so the table stays small.
    if (live.size() > 256)
        for (auto it = live.begin(); it != live.end();)
            it = it->second.expired() ? live.erase(it) : ++it;
    live[m->id()] = m;
}

struct ShaderName {
    ShaderKind kind;
    const char* name;
};
// Serves both directions: ShaderName maps kind to name, FromJson name to kind. A new ShaderKind
// needs a row here, or it is written as "Lit" and can't be read by name; the error text in
// FromJson repeats the list by hand.
constexpr ShaderName kShaders[] = {
    {ShaderKind::Lit, "Lit"},
    {ShaderKind::Unlit, "Unlit"},
    {ShaderKind::Transparent, "Transparent"},
    {ShaderKind::Sky, "Sky"},
    {ShaderKind::Particle, "Particle"},
    {ShaderKind::Additive, "Additive"},
};

bool IsColorProperty(const std::string& p) {
    return p == "_Color" || p == "_TintColor";
}
}  // namespace

// The constructors draw a fresh id, but the implicit copy constructor takes over the source's id;
// Clone replaces it for that reason.
Material::Material() : id_(g_nextMaterialId++) {}
Material::Material(std::string n, ShaderKind s)
    : name(std::move(n)), shader(s), id_(g_nextMaterialId++) {}

const char* Material::ShaderName(ShaderKind kind) {
    for (const auto& s : kShaders)
        if (s.kind == kind) return s.name;
    return "Lit";
}

void Material::SetColor(const std::string& p, const Color& c) {
    // Both accepted names reach the one color field, so setting "_TintColor" also changes what
    // "_Color" returns.
    if (IsColorProperty(p))
        color = c;
    else
        Log::Error("Material '" + name + "': no colour property '" + p + "' (use _Color)");
}

Color Material::GetColor(const std::string& p) const {
    if (IsColorProperty(p)) return color;
    Log::Error("Material '" + name + "': no colour property '" + p + "' (use _Color)");
    // White is also a valid colour, so only the log tells a wrong name from a white material.
    return Color::White();
}

void Material::SetTextureOffset(const std::string& p, const Vector2& o) {
    if (p == "_MainTex")
        mainTextureOffset = o;
    else
        Log::Error("Material '" + name + "': no texture property '" + p + "' (use _MainTex)");
}

Vector2 Material::GetTextureOffset(const std::string& p) const {
    if (p == "_MainTex") return mainTextureOffset;
    Log::Error("Material '" + name + "': no texture property '" + p + "' (use _MainTex)");
    return {};
}

void Material::SetTexture(const std::string& p, TextureRef t) {
    if (p == "_MainTex")
        mainTexture = std::move(t);
    else
        Log::Error("Material '" + name + "': no texture property '" + p + "' (use _MainTex)");
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // The copy still has the source's id here. It must change before Track, or the clone would
    // take over the source's entry in the table.
    m->id_ = g_nextMaterialId++;
    // The suffix is added once: "Road" becomes "Road (Instance)", and a clone of that keeps the
    // same name.
    if (m->name.find(" (Instance)") == std::string::npos) m->name += " (Instance)";
    Track(m);
    return m;
}

// Starts from a default Lit material and overwrites just the keys present, so a missing key keeps
// its default from the class. An unknown key is an error, not skipped.
std::shared_ptr<Material> Material::FromJson(const std::string& name, const nlohmann::json& j) {
    if (!j.is_object()) throw FieldError("material '" + name + "': expected an object");
    auto m = std::make_shared<Material>(name);
    // The field codecs require a LoadContext; this one rejects references to objects or
    // components.
    struct NoRefs : LoadContext {
        GameObject* ResolveObject(const nlohmann::json&) override {
            throw FieldError("materials hold no object references");
        }
        Component* ResolveComponent(const nlohmann::json&, const std::function<bool(Component*)>&,
                                    const char*) override {
            throw FieldError("materials hold no object references");
        }
    } ctx;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        try {
            if (key == "shader") {
                if (!v.is_string()) throw FieldError("expected a shader name");
                bool found = false;
                for (const auto& s : kShaders)
                    if (v.get<std::string>() == s.name) {
                        m->shader = s.kind;
                        found = true;
                    }
                if (!found)
                    throw FieldError("unknown shader '" + v.get<std::string>() +
                                     "' (Lit, Unlit, Transparent, Sky, Particle, Additive)");
            } else if (key == "color") {
                m->color = FieldCodec<Color>::Read(v, ctx);
            } else if (key == "texture") {
                m->mainTexture = FieldCodec<TextureRef>::Read(v, ctx);
            } else if (key == "textureOffset") {
                m->mainTextureOffset = FieldCodec<Vector2>::Read(v, ctx);
            } else if (key == "textureScale") {
                m->mainTextureScale = FieldCodec<Vector2>::Read(v, ctx);
            } else if (key == "skyTop") {
                m->skyTop = FieldCodec<Color>::Read(v, ctx);
            } else if (key == "skyHorizon") {
                m->skyHorizon = FieldCodec<Color>::Read(v, ctx);
            } else if (key == "skyGround") {
                m->skyGround = FieldCodec<Color>::Read(v, ctx);
            } else if (key == "fogColor") {
                m->fogColor = FieldCodec<Color>::Read(v, ctx);
            } else if (key == "fogDensity") {
                m->fogDensity = FieldCodec<float>::Read(v, ctx);
            } else {
                throw FieldError("unknown key");
            }
        } catch (const FieldError& e) {
            // Rethrown with the material name and key in front, since the inner error knows
            // neither. Exceptions of other types pass through unchanged.
            throw FieldError("material '" + name + "', \"" + key + "\": " + e.what());
        }
    }
    // Tracked only once every key has been read, so a description that fails leaves no entry
    // behind.
    Track(m);
    return m;
}

nlohmann::json Material::ToJson() const {
    auto col = [](const Color& c) { return nlohmann::json{c.r, c.g, c.b, c.a}; };
    nlohmann::json j{{"shader", ShaderName(shader)},
                     {"color", col(color)},
                     {"textureOffset", {mainTextureOffset.x, mainTextureOffset.y}},
                     {"textureScale", {mainTextureScale.x, mainTextureScale.y}}};
    if (mainTexture) j["texture"] = mainTexture->name();
    // The sky and fog values are written for Sky materials only; with other shaders they are left
    // out and read back as defaults.
    if (shader == ShaderKind::Sky) {
        j["skyTop"] = col(skyTop);
        j["skyHorizon"] = col(skyHorizon);
        j["skyGround"] = col(skyGround);
        j["fogColor"] = col(fogColor);
        j["fogDensity"] = fogDensity;
    }
    return j;
}

// Null means no material, a string is looked up by name, and each inline description builds a new
// instance.
MaterialRef FieldCodec<MaterialRef>::Read(const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) return nullptr;
    if (j.is_string()) return RenderAssets::Current().FindMaterial(j.get<std::string>());
    if (j.is_object() && j.contains("$shared")) {
        // Tested before the inline form, because FromJson would refuse "$shared" as an unknown
        // key. The lock ends with this branch; if it were still held at the FromJson call below,
        // Track would lock the same mutex again.
        std::lock_guard lock(g_liveMutex);
        auto it = Live().find(j["$shared"].get<uint64_t>());
        if (it != Live().end())
            if (auto m = it->second.lock()) return m;
        throw FieldError("the copied material no longer exists");
    }
    if (j.is_object()) return Material::FromJson("(inline)", j);
    throw FieldError("expected a material name or a material description");
}

nlohmann::json FieldCodec<MaterialRef>::Write(const MaterialRef& m, SaveContext&) {
    if (!m) return nullptr;
    {
        std::lock_guard lock(g_liveMutex);
        // Entered here as well because a material made directly with a constructor has not been
        // through Track, and Read could not find it.
        Live()[m->id()] = m;
    }
    // The id has meaning only within this process and while the material lives, since numbering
    // starts again at 1 in each run.
    return nlohmann::json{{"$shared", m->id()}};
}

}  // namespace engine
