/*
 * Turns scene and template JSON into dormant object trees in two passes. Builder first creates the
 * objects, components and template copies and queues component fields in a pending list;
 * ReadFields then decodes that list, when the whole tree exists and FileContext can look up any
 * path written in a reference. A failure travels as a SceneLoadError, and the two build functions
 * delete what was made so far before passing it on. When the text itself cannot be parsed,
 * DescribePlace turns the parser's position into an object, component and field for the message.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/JsonFile.h"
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

// Keys outside these sets stop the load, so a misspelt key is reported and not ignored. A new key
// has to be added here as well as in the code that reads it.
const std::set<std::string> kObjectKeys = {"name",       "tag",      "layer",    "active",
                                           "position",   "rotation", "scale",    "template",
                                           "components", "children", "override", "comment"};
// Shorter than the child set because the root of a copy takes its own keys, such as "position",
// beside "template".
const std::set<std::string> kRootOverrideKeys = {"components", "children", "comment"};
const std::set<std::string> kChildOverrideKeys = {
    "active",     "tag",      "layer",         "position",    "rotation", "scale",
    "components", "children", "addComponents", "addChildren", "comment"};
const std::set<std::string> kComponentKeys = {"type", "enabled", "fields", "comment"};

// Work left for ReadFields. `fields` points into the parsed JSON, so that document must stay alive
// and unchanged until ReadFields has run.
struct PendingFields {
    GameObject* object;
    Component* component;
    const json* fields;
    bool patch;  // an override: "enabled" is the component's switch, not a field
};

// Resolves references written in a file: paths from the file's roots (a
// scene) or from the template root, and template names.
class FileContext : public LoadContext {
public:
    // A null `templateRoot` means a scene, where paths start at one of the roots; otherwise they
    // start below the template root. `roots` is held by reference and must outlive the context.
    FileContext(std::vector<GameObject*>& roots, GameObject* templateRoot, TemplateLibrary& lib)
        : roots_(roots), templateRoot_(templateRoot), lib_(lib) {}

    GameObject* ResolveObject(const json& ref) override {
        if (!ref.is_object()) throw FieldError("expected a reference like {\"object\": \"Path\"}");
        if (ref.contains("template")) {
            if (!ref["template"].is_string()) throw FieldError("template name must be text");
            try {
                // The reference points at the library's own template object, not at a copy of it.
                return &lib_.Get(ref["template"].get<std::string>());
            } catch (const SceneLoadError& e) {
                // Rethrown as a FieldError so that ReadFields catches it and adds the object,
                // component and field that hold the reference.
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
        // The first match in component order wins. A named type also matches types derived from
        // it, and without a name only the field's own test decides.
        for (auto& c : o->Components())
            if ((!named || c->Type().IsA(*named)) && fits(c.get())) return c.get();
        throw FieldError("object '" + o->Path() + "' has no " +
                         (named ? "'" + named->name + "' component" : std::string(wanted)) +
                         " that fits");
    }

private:
    // In a scene, "Level/Door/Handle" picks the root "Level" and looks for "Door/Handle" below it.
    // The first root with a matching name decides: if the rest is not found there, a later root of
    // the same name is not tried.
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

// How many levels below the top the tallest branch of `root` reaches (0: no children).
int Height(GameObject& root) {
    // Walks with its own stack of objects and levels: a root alone gives 0, and a root with a
    // child and a grandchild gives 2.
    int height = 0;
    std::vector<std::pair<GameObject*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [o, level] = stack.back();
        stack.pop_back();
        height = std::max(height, level);
        for (GameObject* c : o->transform().children()) stack.push_back({c, level + 1});
    }
    return height;
}

// "Text", or "AudioSource[1]" for the second of that type on one object.
Component* FindForPatch(GameObject& o, const std::string& key, std::string& why) {
    std::string type = key;
    // -1 stands for a key without a number, which is accepted only when the object has a single
    // component of that type.
    long index = -1;
    if (size_t open = key.find('['); open != std::string::npos && key.back() == ']') {
        type = key.substr(0, open);
        // For "AudioSource[1]" the bracket is at 11 and the length is 14, so 14 - 11 - 2 = 1
        // character is taken: "1".
        std::string digits = key.substr(open + 1, key.size() - open - 2);
        // Digits only, and at most four of them, so the std::stol below can neither throw nor
        // overflow.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
            digits.size() > 4) {
            why = "'" + key + "' is not a component type, nor Type[number]";
            return nullptr;
        }
        index = std::stol(digits);
    }
    if (!TypeRegistry::Get().Find(type)) {
        why = "unknown component type '" + type + "'";
        return nullptr;
    }
    std::vector<Component*> same;
    std::string present;
    for (auto& c : o.Components()) {
        // Compares the exact type name, so a derived component is not matched by its base type,
        // unlike in ResolveComponent. The names gathered in `present` serve the error message.
        if (c->TypeName() == type) same.push_back(c.get());
        present += (present.empty() ? "" : ", ") + c->TypeName();
    }
    if (same.empty()) {
        why = "no '" + type + "' component to change here (it has " +
              (present.empty() ? std::string("none") : present) + ")";
        return nullptr;
    }
    // Guessing the first would change the wrong component without notice. With two of a type the
    // message offers "[0]" to "[1]".
    if (index < 0 && same.size() > 1) {
        why = std::to_string(same.size()) + " '" + type + "' components here: write '" + type +
              "[0]' to '" + type + "[" + std::to_string(same.size() - 1) + "]'";
        return nullptr;
    }
    if (index >= static_cast<long>(same.size())) {
        why = "no '" + key + "': only " + std::to_string(same.size()) + " '" + type +
              "' component" + (same.size() == 1 ? "" : "s") + " here";
        return nullptr;
    }
    return same[index < 0 ? 0 : static_cast<size_t>(index)];
}

// Builds the objects of one file. Call Build for each top-level entry, then ReadFields once; after
// a failure in either, DeleteAll removes the partial result.
class Builder {
public:
    Builder(World& world, TemplateLibrary& lib, std::string file)
        : world_(world), lib_(lib), file_(std::move(file)) {}

    // `depth` is 1 for a top-level object.
    GameObject* Build(const json& data, GameObject* parent, const std::string& parentPath,
                      int depth) {
        if (!data.is_object()) Fail(parentPath, "an object entry must be a JSON object");
        std::string name = data.contains("name") && data["name"].is_string()
                               ? data["name"].get<std::string>()
                               : std::string();
        // Worked out before the name is checked, so that the messages below can say where the bad
        // entry sits.
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (!data.contains("name") || !data["name"].is_string() || name.empty())
            Fail(path.empty() ? "(unnamed)" : path, "every object needs a \"name\"");
        if (name.find('/') != std::string::npos) Fail(path, "object names cannot contain '/'");
        // Checked before anything is created at this level, which also bounds the recursion
        // through "children".
        if (depth > SceneLoader::kMaxDepth) Fail(path, TooDeep());
        for (auto& [k, v] : data.items())
            if (!kObjectKeys.count(k)) Fail(path, "unknown key \"" + k + "\"");

        GameObject* o = nullptr;
        if (data.contains("template")) {
            if (!data["template"].is_string()) Fail(path, "\"template\" must be a template name");
            std::string tplName = data["template"].get<std::string>();
            GameObject* tpl = nullptr;
            try {
                tpl = &lib_.Get(tplName);
            } catch (const SceneLoadError& e) {
                Fail(path, e.what());
            }
            // The copy's root takes this object's level, so a template of height 2 placed at depth
            // 3 reaches level 5. Children added by an override are checked when Build reaches
            // them.
            if (depth + Height(*tpl) > SceneLoader::kMaxDepth)
                Fail(path, "the copy of template '" + tplName + "' would nest objects too deep (" +
                               TooDeep() + ")");
            o = InstantiateDormant(*tpl, parent);
            // Recorded before the override is applied, because that may throw and DeleteAll finds
            // objects only through this list. Objects with a parent are deleted along with their
            // top.
            if (!parent) tops_.push_back(o);
            o->name = name;
            if (data.contains("override")) Override(*o, data["override"], path, depth, true);
        } else {
            if (data.contains("override"))
                Fail(path, "\"override\" changes a template's copy: it needs \"template\"");
            o = world_.CreateObject(name, ObjectSpace::Dormant, parent);
            if (!parent) tops_.push_back(o);
        }
        // Runs after the template has been copied, so a key written here replaces the template's
        // value, and an absent key leaves it as it was.
        ReadOwnKeys(*o, data, path);
        if (data.contains("components")) {
            const json& comps = data["components"];
            if (!comps.is_array()) Fail(path, "\"components\" must be a list");
            // On a template's copy these are added to the components it already has; changing an
            // existing one takes "override".
            for (auto& c : comps) AddComponent(*o, c, path);
        }
        if (data.contains("children")) {
            const json& kids = data["children"];
            if (!kids.is_array()) Fail(path, "\"children\" must be a list");
            for (auto& k : kids) Build(k, o, path, depth + 1);
        }
        return o;
    }

    // Applies the queue in the order it was filled, so if two entries set the same field the later
    // one wins. Run it only after the last Build: a reference to an object not yet created would
    // fail as a missing path.
    void ReadFields(LoadContext& ctx) {
        for (auto& p : pending_) {
            std::string path = p.object->Path();
            if (!p.fields->is_object())
                Fail(path, "component '" + p.component->TypeName() + "': \"" +
                               (p.patch ? "override" : "fields") + "\" must be an object");
            for (auto& [key, value] : p.fields->items()) {
                // Override has already applied "enabled" and a comment needs no action. In a plain
                // "fields" object neither is skipped, so there both must be real fields of the
                // component.
                if (p.patch && (key == "enabled" || key == "comment")) continue;
                // Looked up by the component's actual type, which for a patched component comes
                // from the template.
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
        // Deleting the tops takes their children too. The list is cleared so that it keeps no
        // pointers to deleted objects.
        world_.DeleteDormant(tops_);
        tops_.clear();
    }

    std::vector<GameObject*>& Tops() { return tops_; }

    // Gives messages of the form: file: object 'Room/Door': what is wrong. It does not return, so
    // callers may rely on the checked condition afterwards.
    [[noreturn]] void Fail(const std::string& objectPath, const std::string& what) {
        throw SceneLoadError(file_ + ": object '" + objectPath + "': " + what);
    }

private:
    // The codecs take a context, but an object's own keys hold plain values and are read before
    // the tree is complete, so a lookup through this one is refused.
    class NullContext : public LoadContext {
    public:
        GameObject* ResolveObject(const json&) override { throw FieldError("no references here"); }
        Component* ResolveComponent(const json&, const std::function<bool(Component*)>&,
                                    const char*) override {
            throw FieldError("no references here");
        }
    };

    static std::string TooDeep() {
        return "objects may nest at most " + std::to_string(SceneLoader::kMaxDepth) +
               " levels deep";
    }

    // Name, pose and flags: the keys an object entry and a child's override share.
    void ReadOwnKeys(GameObject& o, const json& data, const std::string& path) {
        NullContext none;
        // Each key on its own so that the message names it.
        auto read = [&](const char* key, auto apply) {
            // An absent key changes nothing, which keeps defaults on a new object and copied
            // values on a template's copy.
            if (!data.contains(key)) return;
            try {
                apply(data[key]);
            } catch (const FieldError& e) {
                Fail(path, "\"" + std::string(key) + "\": " + e.what());
            }
        };
        read("tag", [&](const json& v) { o.tag = FieldCodec<std::string>::Read(v, none); });
        read("layer", [&](const json& v) { o.layer = FieldCodec<int>::Read(v, none); });
        read("active", [&](const json& v) { o.SetActive(FieldCodec<bool>::Read(v, none)); });
        read("position", [&](const json& v) {
            o.transform().SetLocalPosition(FieldCodec<Vector3>::Read(v, none));
        });
        read("rotation", [&](const json& v) {
            o.transform().SetLocalRotation(FieldCodec<Quaternion>::Read(v, none));
        });
        read("scale", [&](const json& v) {
            o.transform().SetLocalScale(FieldCodec<Vector3>::Read(v, none));
        });
    }

    // Changes a template's copy: fields of its components by type, its
    // children by name (down to any depth), and, on children, their own
    // keys and added parts. The copy's own root takes those beside "template".
    void Override(GameObject& o, const json& node, const std::string& path, int depth, bool root) {
        // `root` tells the copy's top object from a child reached through "children"; it selects
        // the allowed keys here and ends the work early below.
        const std::string what = root ? "\"override\"" : "the override of this child";
        if (!node.is_object()) Fail(path, what + " must be an object");
        // "position" directly in a root override is refused with a hint to put it beside
        // "template", since it is a valid key for children; a key in neither set gets no hint.
        for (auto& [k, v] : node.items())
            if (!(root ? kRootOverrideKeys : kChildOverrideKeys).count(k))
                Fail(path, "unknown key \"" + k + "\" in " + what +
                               (root && kChildOverrideKeys.count(k)
                                    ? " (the copy's own \"" + k + "\" goes beside \"template\")"
                                    : ""));
        if (node.contains("components")) {
            const json& comps = node["components"];
            if (!comps.is_object())
                Fail(path, "\"components\" of an override must be an object: {\"Type\": {fields}}");
            for (auto& [type, patch] : comps.items()) {
                std::string why;
                Component* c = FindForPatch(o, type, why);
                if (!c) Fail(path, "override: " + why);
                if (!patch.is_object())
                    Fail(path, "override of component '" + type + "' must be an object of fields");
                if (patch.contains("enabled")) {
                    if (!patch["enabled"].is_boolean())
                        Fail(path, "component '" + type + "': \"enabled\" must be true or false");
                    // The switch needs no lookup and is set at once, while the fields wait for
                    // ReadFields because they may refer to objects still to be built.
                    c->SetEnabled(patch["enabled"].get<bool>());
                }
                pending_.push_back({&o, c, &patch, true});
            }
        }
        if (node.contains("children")) {
            const json& kids = node["children"];
            if (!kids.is_object())
                Fail(path, "\"children\" of an override must be an object: {\"Name\": {...}}");
            // One index of the children per override, so wide objects stay cheap.
            std::multimap<std::string, GameObject*> byName;
            // A multimap keeps children that share a name, so the range below can tell none, one
            // and several apart. The object's own children do not change during the loop, as
            // "addChildren" is handled after it.
            for (GameObject* c : o.transform().children()) byName.emplace(c->name, c);
            for (auto& [name, sub] : kids.items()) {
                std::string childPath = path + "/" + name;
                auto [first, last] = byName.equal_range(name);
                if (first == last) Fail(childPath, "override: no child of that name" + Names(o));
                // Two children called "Lamp" make an override of "Lamp" ambiguous, so the load
                // stops instead of picking one.
                if (std::next(first) != last)
                    Fail(childPath, "override: " + std::to_string(byName.count(name)) +
                                        " children have that name, so it is not clear which");
                // The child is treated as non-root, so its pose, flags and added parts are read
                // from this same node.
                Override(*first->second, sub, childPath, depth + 1, false);
            }
        }
        // Build reads the root's own keys, components and children from the entry that holds
        // "template".
        if (root) return;
        ReadOwnKeys(o, node, path);
        if (node.contains("addComponents")) {
            const json& comps = node["addComponents"];
            if (!comps.is_array()) Fail(path, "\"addComponents\" must be a list");
            for (auto& c : comps) AddComponent(o, c, path);
        }
        if (node.contains("addChildren")) {
            const json& kids = node["addChildren"];
            if (!kids.is_array()) Fail(path, "\"addChildren\" must be a list");
            // New children go one level below this child and pass through Build, so they may use
            // templates themselves and meet the same depth limit.
            for (auto& k : kids) Build(k, &o, path, depth + 1);
        }
    }

    // " (children: A, B, C)" for messages; a few names are enough.
    static std::string Names(GameObject& o) {
        const auto& kids = o.transform().children();
        if (kids.empty()) return " (the object has no children)";
        std::string out;
        // With 13 children the first 12 are listed, followed by ", ...".
        for (size_t k = 0; k < kids.size() && k < 12; ++k) out += (k ? ", " : "") + kids[k]->name;
        if (kids.size() > 12) out += ", ...";
        return " (children: " + out + ")";
    }

    void AddComponent(GameObject& o, const json& c, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(path, "a component entry needs \"type\"");
        std::string type = c["type"].get<std::string>();
        for (auto& [k, v] : c.items())
            if (!kComponentKeys.count(k))
                Fail(path, "component '" + type + "': unknown key \"" + k + "\"");
        const TypeInfo* info = TypeRegistry::Get().Find(type);
        if (!info) Fail(path, "unknown component type '" + type + "'");
        // A type without a create function cannot be instantiated, so it is refused before
        // AddComponent is called.
        if (!info->create) Fail(path, "component type '" + type + "' is abstract");
        Component* comp = o.AddComponent(*info);
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean())
                Fail(path, "component '" + type + "': \"enabled\" must be true or false");
            comp->SetEnabled(c["enabled"].get<bool>());
        }
        // Only the address of the fields is kept. The component exists with its defaults until
        // ReadFields fills it in.
        if (c.contains("fields")) pending_.push_back({&o, comp, &c["fields"], false});
    }

    World& world_;
    TemplateLibrary& lib_;
    std::string file_;
    std::vector<GameObject*> tops_;
    std::vector<PendingFields> pending_;
};

}  // namespace

// Returns the top-level objects still dormant, in file order, with their fields read; awakening
// them is left to the caller.
std::vector<GameObject*> SceneLoader::BuildScene(const json& data, const std::string& file) {
    Builder b(world_, templates_, file);
    try {
        if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
            throw SceneLoadError(file + ": a scene file needs \"objects\": [ ... ]");
        for (auto& [k, v] : data.items())
            if (k != "objects" && k != "comment")
                throw SceneLoadError(file + ": unknown key \"" + k + "\" at the top level");
        for (auto& o : data["objects"]) b.Build(o, nullptr, "", 1);
        // Made after the loop, so a field in the first object can refer to the last one.
        FileContext ctx(b.Tops(), nullptr, templates_);
        b.ReadFields(ctx);
    } catch (...) {
        // Catches everything, since an exception of any type would otherwise leave a half-built
        // tree in the world. The original exception is passed on unchanged.
        b.DeleteAll();
        throw;
    }
    return b.Tops();
}

GameObject* SceneLoader::BuildTemplate(const json& data, const std::string& file) {
    Builder b(world_, templates_, file);
    try {
        GameObject* root = b.Build(data, nullptr, "", 1);
        // With the root given, paths in a template are relative to it: "Arm/Hand" starts at the
        // root's child "Arm", and the root's name is not part of the path.
        FileContext ctx(b.Tops(), root, templates_);
        b.ReadFields(ctx);
        return root;
    } catch (...) {
        b.DeleteAll();
        throw;
    }
}

json SceneLoader::ReadJsonFile(const std::filesystem::path& path) {
    json out;
    std::string error;
    // DescribePlace is handed over as a callback, so a syntax error can be reported by object and
    // field.
    if (!JsonFile::Read(path, out, error, DescribePlace)) throw SceneLoadError(error);
    return out;
}

json SceneLoader::ParseJson(const std::string& text, const std::string& file) {
    json out;
    std::string error;
    if (!JsonFile::Parse(text, file, out, error, DescribePlace)) throw SceneLoadError(error);
    return out;
}

// Walks the open containers from the outermost in. Take keys "objects", list item 0, an object
// named "Door" at "components", list item 1, an entry of type "Light" at "fields", then an object
// at "range": the result is "object 'Door', component 'Light', field 'range'".
std::string SceneLoader::DescribePlace(const std::vector<JsonFile::Step>& steps) {
    std::vector<std::string> objects;
    std::string component, field;
    const std::string none;
    for (size_t i = 0; i < steps.size(); ++i) {
        const JsonFile::Step& s = steps[i];
        if (s.isList) continue;
        // An object in a list is described by the key that holds the list, two steps back;
        // otherwise by the key one step back.
        const bool inList = i > 0 && steps[i - 1].isList;
        // The key this object sits under: its own, or its list's.
        const std::string& slot = i == 0   ? none
                                  : inList ? (i >= 2 ? steps[i - 2].key : none)
                                           : steps[i - 1].key;
        // The key one object further out. Overrides need it, because there "children" and
        // "components" are objects keyed by name or type, not lists.
        const std::string& above = i >= 2 && !steps[i - 2].isList ? steps[i - 2].key : none;
        auto startObject = [&](const std::string& name) {
            objects.push_back(name);
            // A nested object starts afresh, so a component or field seen on its parent is not
            // reported as its own.
            component.clear();
            field.clear();
        };
        if (i == 0) {
            if (!s.name.empty()) startObject(s.name);  // a template's root
        } else if (inList && (slot == "objects" || slot == "children" || slot == "addChildren")) {
            // An entry whose name has not been read, or is missing, is shown by its position, such
            // as "#0".
            startObject(s.name.empty() ? "#" + std::to_string(steps[i - 1].index) : s.name);
        } else if (!inList && above == "children") {
            startObject(slot);  // a child named in an override
        } else if (inList && (slot == "components" || slot == "addComponents")) {
            component = s.type.empty() ? "#" + std::to_string(steps[i - 1].index) : s.type;
            field.clear();
        } else if (!inList && above == "components") {
            component = slot;  // a component changed in an override
            // A patch lists its fields directly, without a "fields" level, so the key being read
            // is already the field.
            field = s.key;
        } else if (!inList && slot == "fields" && !component.empty() && field.empty()) {
            // Taken only while no field is known, so a "fields" key inside a field's value does
            // not replace the outer name.
            field = s.key;
        }
    }
    std::string out;
    if (!objects.empty()) {
        std::string path;
        for (const std::string& o : objects) path += (path.empty() ? "" : "/") + o;
        out = "object '" + path + "'";
    }
    if (!component.empty())
        out += std::string(out.empty() ? "" : ", ") + "component '" + component + "'";
    if (!field.empty()) {
        out += std::string(out.empty() ? "" : ", ") + "field '" + field + "'";
    } else {
        // Outside a component: the key being read ("position").
        for (auto s = steps.rbegin(); s != steps.rend(); ++s)
            if (!s->isList) {
                // Lists are passed over, so an error inside the numbers of "position" still names
                // "position". Only the innermost object is considered, even when its key is empty.
                if (!s->key.empty())
                    out += std::string(out.empty() ? "" : ", ") + "key \"" + s->key + "\"";
                break;
            }
    }
    return out;
}

}  // namespace engine
