#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldError.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {
namespace {

using nlohmann::json;

const std::set<std::string> kObjectKeys = {"name",       "tag",      "layer",  "active",
                                           "position",   "rotation", "scale",  "template",
                                           "components", "children", "comment"};
const std::set<std::string> kComponentKeys = {"type", "enabled", "fields", "comment"};

struct PendingFields {
    GameObject* object;
    Component* component;
    const json* fields;
};

// Resolves references written in a file: paths from the file's roots (a
// scene) or from the template root, and template names.
class FileContext : public LoadContext {
public:
    FileContext(std::vector<GameObject*>& roots, GameObject* templateRoot, TemplateLibrary& lib)
        : roots_(roots), templateRoot_(templateRoot), lib_(lib) {}

    GameObject* ResolveObject(const json& ref) override {
        if (!ref.is_object()) throw FieldError("expected a reference like {\"object\": \"Path\"}");
        if (ref.contains("template")) {
            if (!ref["template"].is_string()) throw FieldError("template name must be text");
            try {
                return &lib_.Get(ref["template"].get<std::string>());
            } catch (const SceneLoadError& e) {
                throw FieldError(e.what());
            }
        }
        if (!ref.contains("object") || !ref["object"].is_string())
            throw FieldError("a reference needs \"object\" (a path) or \"template\" (a name)");
        std::string path = ref["object"].get<std::string>();
        GameObject* found = Find(path);
        if (!found) throw FieldError("no object at path '" + path + "'");
        return found;
    }

    Component* ResolveComponent(const json& ref, const std::function<bool(Component*)>& fits,
                                const char* wanted) override {
        GameObject* o = ResolveObject(ref);
        const TypeInfo* named = nullptr;
        if (ref.contains("component")) {
            if (!ref["component"].is_string()) throw FieldError("component type must be text");
            std::string t = ref["component"].get<std::string>();
            named = TypeRegistry::Get().Find(t);
            if (!named) throw FieldError("unknown component type '" + t + "'");
        }
        for (auto& c : o->Components())
            if ((!named || c->Type().IsA(*named)) && fits(c.get())) return c.get();
        throw FieldError("object '" + o->Path() + "' has no " +
                         (named ? "'" + named->name + "' component" : std::string(wanted)) +
                         " that fits");
    }

private:
    GameObject* Find(const std::string& path) {
        if (templateRoot_) return templateRoot_->transform().Find(path);
        size_t slash = path.find('/');
        std::string top = path.substr(0, slash);
        for (GameObject* r : roots_)
            if (r->name == top)
                return slash == std::string::npos ? r : r->transform().Find(path.substr(slash + 1));
        return nullptr;
    }
    std::vector<GameObject*>& roots_;
    GameObject* templateRoot_;
    TemplateLibrary& lib_;
};

class Builder {
public:
    Builder(World& world, TemplateLibrary& lib, std::string file)
        : world_(world), lib_(lib), file_(std::move(file)) {}

    GameObject* Build(const json& data, GameObject* parent, const std::string& parentPath) {
        if (!data.is_object()) Fail(parentPath, "an object entry must be a JSON object");
        std::string name = data.contains("name") && data["name"].is_string()
                               ? data["name"].get<std::string>()
                               : std::string();
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (!data.contains("name") || !data["name"].is_string() || name.empty())
            Fail(path.empty() ? "(unnamed)" : path, "every object needs a \"name\"");
        if (name.find('/') != std::string::npos) Fail(path, "object names cannot contain '/'");
        for (auto& [k, v] : data.items())
            if (!kObjectKeys.count(k)) Fail(path, "unknown key \"" + k + "\"");

        GameObject* o = nullptr;
        if (data.contains("template")) {
            if (!data["template"].is_string()) Fail(path, "\"template\" must be a template name");
            GameObject* tpl = nullptr;
            try {
                tpl = &lib_.Get(data["template"].get<std::string>());
            } catch (const SceneLoadError& e) {
                Fail(path, e.what());
            }
            o = InstantiateDormant(*tpl, parent);
            if (!parent) tops_.push_back(o);
            o->name = name;
        } else {
            o = world_.CreateObject(name, ObjectSpace::Dormant, parent);
            if (!parent) tops_.push_back(o);
        }
        NullContext none;
        // Each key on its own so that the message names it.
        auto read = [&](const char* key, auto apply) {
            if (!data.contains(key)) return;
            try {
                apply(data[key]);
            } catch (const FieldError& e) {
                Fail(path, "\"" + std::string(key) + "\": " + e.what());
            }
        };
        read("tag", [&](const json& v) { o->tag = FieldCodec<std::string>::Read(v, none); });
        read("layer", [&](const json& v) { o->layer = FieldCodec<int>::Read(v, none); });
        read("active", [&](const json& v) { o->SetActive(FieldCodec<bool>::Read(v, none)); });
        read("position", [&](const json& v) {
            o->transform().SetLocalPosition(FieldCodec<Vector3>::Read(v, none));
        });
        read("rotation", [&](const json& v) {
            o->transform().SetLocalRotation(FieldCodec<Quaternion>::Read(v, none));
        });
        read("scale", [&](const json& v) {
            o->transform().SetLocalScale(FieldCodec<Vector3>::Read(v, none));
        });
        if (data.contains("components")) {
            const json& comps = data["components"];
            if (!comps.is_array()) Fail(path, "\"components\" must be a list");
            for (auto& c : comps) AddComponent(*o, c, path);
        }
        if (data.contains("children")) {
            const json& kids = data["children"];
            if (!kids.is_array()) Fail(path, "\"children\" must be a list");
            for (auto& k : kids) Build(k, o, path);
        }
        return o;
    }

    void ReadFields(LoadContext& ctx) {
        for (auto& p : pending_) {
            std::string path = p.object->Path();
            if (!p.fields->is_object())
                Fail(path,
                     "component '" + p.component->TypeName() + "': \"fields\" must be an object");
            for (auto& [key, value] : p.fields->items()) {
                const FieldInfo* f = p.component->Type().FindField(key);
                std::string where =
                    "component '" + p.component->TypeName() + "', field '" + key + "'";
                if (!f) Fail(path, where + ": no such field");
                try {
                    f->read(*p.component, value, ctx);
                } catch (const FieldError& e) {
                    Fail(path, where + ": " + e.what());
                } catch (const nlohmann::json::exception& e) {
                    Fail(path, where + ": " + e.what());
                }
            }
        }
    }

    void DeleteAll() {
        for (GameObject* t : tops_) world_.DeleteDormant(*t);
        tops_.clear();
    }

    std::vector<GameObject*>& Tops() { return tops_; }

    [[noreturn]] void Fail(const std::string& objectPath, const std::string& what) {
        throw SceneLoadError(file_ + ": object '" + objectPath + "': " + what);
    }

private:
    class NullContext : public LoadContext {
    public:
        GameObject* ResolveObject(const json&) override { throw FieldError("no references here"); }
        Component* ResolveComponent(const json&, const std::function<bool(Component*)>&,
                                    const char*) override {
            throw FieldError("no references here");
        }
    };

    void AddComponent(GameObject& o, const json& c, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(path, "a component entry needs \"type\"");
        std::string type = c["type"].get<std::string>();
        for (auto& [k, v] : c.items())
            if (!kComponentKeys.count(k))
                Fail(path, "component '" + type + "': unknown key \"" + k + "\"");
        const TypeInfo* info = TypeRegistry::Get().Find(type);
        if (!info) Fail(path, "unknown component type '" + type + "'");
        if (!info->create) Fail(path, "component type '" + type + "' is abstract");
        Component* comp = o.AddComponent(*info);
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean())
                Fail(path, "component '" + type + "': \"enabled\" must be true or false");
            comp->SetEnabled(c["enabled"].get<bool>());
        }
        if (c.contains("fields")) pending_.push_back({&o, comp, &c["fields"]});
    }

    World& world_;
    TemplateLibrary& lib_;
    std::string file_;
    std::vector<GameObject*> tops_;
    std::vector<PendingFields> pending_;
};

}  // namespace

std::vector<GameObject*> SceneLoader::BuildScene(const json& data, const std::string& file) {
    Builder b(world_, templates_, file);
    try {
        if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
            throw SceneLoadError(file + ": a scene file needs \"objects\": [ ... ]");
        for (auto& [k, v] : data.items())
            if (k != "objects" && k != "comment")
                throw SceneLoadError(file + ": unknown key \"" + k + "\" at the top level");
        for (auto& o : data["objects"]) b.Build(o, nullptr, "");
        FileContext ctx(b.Tops(), nullptr, templates_);
        b.ReadFields(ctx);
    } catch (...) {
        b.DeleteAll();
        throw;
    }
    return b.Tops();
}

GameObject* SceneLoader::BuildTemplate(const json& data, const std::string& file) {
    Builder b(world_, templates_, file);
    try {
        GameObject* root = b.Build(data, nullptr, "");
        FileContext ctx(b.Tops(), root, templates_);
        b.ReadFields(ctx);
        return root;
    } catch (...) {
        b.DeleteAll();
        throw;
    }
}

json SceneLoader::ReadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneLoadError(path.string() + ": cannot be read (missing or not accessible)");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return json::parse(ss.str(), nullptr, true, true);
    } catch (const json::parse_error& e) {
        throw SceneLoadError(path.string() + ": not valid JSON (" + e.what() + ")");
    }
}

}  // namespace engine
