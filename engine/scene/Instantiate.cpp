/*
 * Copies an object tree by first creating a dormant twin of each object and component, then
 * passing each field through JSON: CopySave writes the original's value and CopyLoad reads it into
 * the twin. References inside the tree travel as positions and so land in the copy, while outside
 * ones travel as ids and resolve to the same object. Instantiate attaches the finished copy and
 * awakens it; InstantiateDormant stops before that. The destroy and persistence calls pass null by
 * and otherwise go to the object's world.
 */
#include "engine/scene/Instantiate.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/reflect/FieldError.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
namespace {

using nlohmann::json;

// Lists a parent before its children, which CopyDormant needs: a child's twin is created under a
// parent twin that must already exist.
void Collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (GameObject* c : o.transform().children()) Collect(*c, out);
}

// Encodes references by position in the copied tree; anything outside keeps its id.
class CopySave : public SaveContext {
public:
    explicit CopySave(const std::vector<GameObject*>& objects) {
        for (size_t k = 0; k < objects.size(); ++k) {
            // Keyed by the id's index, with the generation kept for comparison, so an id that
            // shares the index but not the generation is not taken for a member of the tree.
            index_[objects[k]->Id().index] = {k, objects[k]->Id().generation};
            const auto& comps = objects[k]->Components();
            for (size_t j = 0; j < comps.size(); ++j)
                comp_[comps[j]->Id().index] = {k, j, comps[j]->Id().generation};
        }
    }
    json EncodeObject(const GameObject* o) override {
        if (!o) return nullptr;
        auto it = index_.find(o->Id().index);
        if (it != index_.end() && it->second.second == o->Id().generation)
            return json{{"$local", it->second.first}};
        return json{{"$id", {o->Id().index, o->Id().generation}}};
    }
    json EncodeComponent(const Component* c) override {
        if (!c) return nullptr;
        auto it = comp_.find(c->Id().index);
        if (it != comp_.end() && it->second.gen == c->Id().generation)
            return json{{"$local", it->second.object}, {"$comp", it->second.slot}};
        return json{{"$id", {c->Id().index, c->Id().generation}}};
    }

private:
    // Where a component sits: the position of its object in the tree, then its place in that
    // object's component list.
    struct CompAt {
        size_t object, slot;
        uint32_t gen;
    };
    std::map<uint32_t, std::pair<size_t, uint32_t>> index_;
    std::map<uint32_t, CompAt> comp_;
};

class CopyLoad : public LoadContext {
public:
    explicit CopyLoad(const std::vector<GameObject*>& copies) : copies_(copies) {}
    GameObject* ResolveObject(const json& ref) override {
        if (ref.contains("$local")) return copies_.at(ref["$local"].get<size_t>());
        // An id that no longer resolves ends in a FieldError; CopyDormant logs it, and the twin's
        // field is left unset while the copy goes on.
        Object* o = Object::Resolve({ref["$id"][0].get<uint32_t>(), ref["$id"][1].get<uint32_t>()});
        auto* g = dynamic_cast<GameObject*>(o);
        if (!g) throw FieldError("referenced object no longer exists");
        return g;
    }
    // The fit test goes unused, because the reference was written from the same field of the
    // original and not by hand.
    Component* ResolveComponent(const json& ref, const std::function<bool(Component*)>&,
                                const char*) override {
        if (ref.contains("$local"))
            return copies_.at(ref["$local"].get<size_t>())
                ->Components()
                .at(ref["$comp"].get<size_t>())
                .get();
        Object* o = Object::Resolve({ref["$id"][0].get<uint32_t>(), ref["$id"][1].get<uint32_t>()});
        auto* c = dynamic_cast<Component*>(o);
        if (!c) throw FieldError("referenced component no longer exists");
        return c;
    }

private:
    const std::vector<GameObject*>& copies_;
};

// Builds the copy as a dormant top-level tree, so no component runs before
// every field is set.
GameObject* CopyDormant(GameObject& original) {
    World& world = original.world();
    std::vector<GameObject*> src;
    Collect(original, src);

    std::vector<GameObject*> copies(src.size(), nullptr);
    std::map<const GameObject*, GameObject*> map;
    for (size_t k = 0; k < src.size(); ++k) {
        GameObject* s = src[k];
        // The copied root gets no parent here even when the original has one; callers attach it
        // afterwards.
        GameObject* p = k == 0 ? nullptr : map.at(s->transform().parent());
        GameObject* c = world.CreateObject(s->name, ObjectSpace::Dormant, p);
        c->tag = s->tag;
        c->layer = s->layer;
        c->SetActive(s->activeSelf());
        c->transform().SetLocalPosition(s->transform().localPosition());
        c->transform().SetLocalRotation(s->transform().localRotation());
        c->transform().SetLocalScale(s->transform().localScale());
        for (auto& comp : s->Components()) {
            Component* made = c->AddComponent(comp->Type());
            made->SetEnabled(comp->enabled());
        }
        copies[k] = c;
        map[s] = c;
    }
    // Fields are copied in a second pass, when all twins exist, so a reference to an object later
    // in the list, or back to a parent, can be resolved.
    CopySave save(src);
    CopyLoad load(copies);
    for (size_t k = 0; k < src.size(); ++k) {
        const auto& from = src[k]->Components();
        const auto& to = copies[k]->Components();
        for (size_t j = 0; j < from.size(); ++j)
            for (const FieldInfo* f : from[j]->Type().AllFields()) {
                try {
                    // Slot j pairs the two component lists, so the twins must hold their
                    // components in the same order as the originals.
                    f->read(*to[j], f->write(*from[j], save), load);
                } catch (const std::exception& e) {
                    Log::Error("Instantiate '" + original.name + "': field '" + f->name + "' of '" +
                               from[j]->TypeName() + "' not copied: " + e.what());
                }
            }
    }
    return copies[0];
}

}  // namespace

GameObject* Instantiate(GameObject& original, GameObject* parent) {
    // A dormant parent cannot have a live child, so the copy stays dormant with it and awakens
    // when that tree does.
    if (parent && parent->IsDormant()) return InstantiateDormant(original, parent);
    World& world = original.world();
    GameObject* root = CopyDormant(original);
    // The copy joins its new parent's space (the scene at the top level) and
    // comes alive only where that parent chain is active.
    if (parent) world.AttachDormant(*root, *parent);
    // Awaken comes after attaching, so that components start with their final parent and with all
    // fields set.
    world.Awaken({root}, parent ? parent->space() : ObjectSpace::Scene);
    return root;
}

GameObject* InstantiateDormant(GameObject& original, GameObject* dormantParent) {
    if (dormantParent && !dormantParent->IsDormant()) {
        Log::Error("InstantiateDormant: parent '" + dormantParent->name +
                   "' is live; the copy stays at the top level");
        // With the parent dropped the call still returns a usable copy, but the caller has to
        // place it.
        dormantParent = nullptr;
    }
    GameObject* root = CopyDormant(original);
    if (dormantParent) original.world().AttachDormant(*root, *dormantParent);
    return root;
}

void Destroy(GameObject* object) {
    if (object) object->world().Destroy(*object);
}

void Destroy(Component* component) {
    if (component) component->gameObject()->world().Destroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) object->world().MakePersistent(*object);
}

}  // namespace engine
