#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

namespace engine {

class World;
class TypeInfo;

// Where an object lives. Scene objects go away with their scene; persistent
// ones survive scene loads; dormant ones (templates, and scenes that are still
// being read) never receive lifecycle calls.
enum class ObjectSpace { Scene, Persistent, Dormant };

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new, active object in the running world's scene, under `parent` if given.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // A promise that the object never moves once made (a city's buildings,
    // its ground): physics then stops checking whether code moved its
    // colliders before every query, which with thousands of them costs more
    // than the queries. Moving such an object anyway is not seen by physics.
    bool isStatic = false;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activating calls first-run (once) and enable on every component that
    // becomes active; deactivating calls disable and stops their routines.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object and its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    ObjectSpace space() const { return space_; }
    bool IsDormant() const { return space_ == ObjectSpace::Dormant; }
    bool IsDestroyQueued() const { return destroyQueued_; }
    bool SameSpaceAs(const GameObject* other) const;
    // Path of names from the top-level object, "Root/Child".
    std::string Path() const;

    // Active objects by name (or "Root/Child" path), scene and persistent ones.
    static GameObject* Find(std::string_view nameOrPath);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    World& world() const { return world_; }

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name, ObjectSpace space);

    void OnParentChanged();
    // Called after the parent chain changed; `wasActive` is the earlier state.
    void HierarchyActivationChanged(bool wasActive);
    Component* Attach(std::unique_ptr<Component> c, const TypeInfo* type);

    World& world_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    ObjectSpace space_;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
};

// Switches a referenced object on or off; a missing one is skipped.
inline void SetActiveIfAlive(const Ref<GameObject>& object, bool active) {
    if (GameObject* g = object.Get()) g->SetActive(active);
}

// ---- templates -------------------------------------------------------------

const TypeInfo& TypeInfoFor(const std::type_info& t);

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(TypeInfoFor(typeid(T))));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyQueued_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyQueued_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy() && !IsDormant()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* c : transform_.children())
        if (includeInactive || c->activeSelf())
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    // Same rule as GetComponentInChildren: an inactive parent hides the whole tree.
    if (!includeInactive && !activeInHierarchy() && !IsDormant()) return out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (T* t : o->GetComponents<T>()) out.push_back(t);
        const auto& kids = o->transform_.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (includeInactive || (*it)->activeSelf()) stack.push_back(*it);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->transform_.parent())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

// The first T on a referenced object or below it, switched on or not; null
// when the object is missing or has none (vehicles made at run time keep
// their parts on children).
template <class T>
T* FindInChildren(const Ref<GameObject>& object) {
    GameObject* g = object.Get();
    return g ? g->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace engine
