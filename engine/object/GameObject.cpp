/*
 * Keeps a game object's activity, space and component list consistent as it is switched,
 * reparented or searched. Activity is not cached: it is worked out by walking up the parents, and
 * a dormant object is never active. A change therefore needs the earlier answer taken first, after
 * which HierarchyActivationChanged passes a real difference to the World for the whole subtree.
 * The finders skip inactive objects and those queued for destruction.
 */
#include "engine/object/GameObject.h"

#include "engine/core/Log.h"
#include "engine/object/World.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

GameObject::GameObject(World& world, std::string n, ObjectSpace space)
    : name(std::move(n)), world_(world), space_(space) {}

GameObject::~GameObject() {
    // Components go first so none of them sees a half-deleted owner.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return World::Current().CreateObject(std::move(name), ObjectSpace::Scene, parent);
}

bool GameObject::activeInHierarchy() const {
    if (space_ == ObjectSpace::Dormant) return false;
    for (const GameObject* o = this; o; o = o->transform_.parent())
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    // Must be read before the flag changes. Under an inactive parent, switching a child on gives
    // false before and after, so no callbacks run.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    HierarchyActivationChanged(was);
}

void GameObject::HierarchyActivationChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    if (now)
        world_.ActivateSubtree(*this);
    else
        world_.DeactivateSubtree(*this);
}

void GameObject::OnParentChanged() {
    // A top-level object moved under a persistent parent becomes persistent
    // with it, and back: membership follows the top-level object.
    if (space_ == ObjectSpace::Dormant) return;
    GameObject* top = transform_.root();
    // An object that has just become top-level keeps its space; only joining another root's tree
    // copies that root's space to the whole subtree.
    if (top == this) return;
    ObjectSpace s = top->space_;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->space_ = s;
        for (GameObject* c : o->transform_.children()) stack.push_back(c);
    }
}

bool GameObject::SameSpaceAs(const GameObject* other) const {
    if (!other) return true;
    // Scene and Persistent count as the same here; only Dormant is kept apart.
    return (space_ == ObjectSpace::Dormant) == (other->space_ == ObjectSpace::Dormant);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    return world_.AddComponent(*this, type);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type) {
    c->owner_ = this;
    c->type_ = type;
    components_.push_back(std::move(c));
    // The component itself is heap-allocated, so this pointer survives growth of the vector.
    return components_.back().get();
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* o = transform_.parent(); o; o = o->transform_.parent())
        p = o->name + "/" + p;
    return p;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World& w = World::Current();
    size_t slash = nameOrPath.find('/');
    // Splits at the first slash: "Root/Arm/Hand" looks for a root "Root", then "Arm/Hand" below
    // it. Roots sharing a name are tried in turn, scene ones before persistent ones, and a failed
    // path is not retried as a plain name.
    if (slash != std::string_view::npos) {
        std::string_view top = nameOrPath.substr(0, slash);
        for (ObjectSpace s : {ObjectSpace::Scene, ObjectSpace::Persistent})
            for (GameObject* r : w.Roots(s))
                if (r->name == top)
                    if (GameObject* g = r->transform().Find(nameOrPath.substr(slash + 1)))
                        if (g->activeInHierarchy() && !g->destroyQueued_) return g;
        return nullptr;
    }
    for (auto& o : w.Objects())
        if (o->name == nameOrPath && o->activeInHierarchy() && !o->destroyQueued_) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (auto& o : World::Current().Objects())
        if (o->tag == t && o->activeInHierarchy() && !o->destroyQueued_) out.push_back(o.get());
    return out;
}

}  // namespace engine
