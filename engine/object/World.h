#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"

namespace engine {

class TypeInfo;

// Owns every game object and runs the lifecycle calls on their components.
// One world exists per running engine; the frame loop (Engine) drives it
// phase by phase.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running engine; fails loudly when none exists.
    static World& Current();
    static World* CurrentOrNull();

    GameObject* CreateObject(std::string name, ObjectSpace space, GameObject* parent = nullptr);
    Component* AddComponent(GameObject& owner, const TypeInfo& type);

    // Makes dormant trees live: they join `space` and every component that
    // is now active gets first-run and enable, lower execution order first.
    void Awaken(const std::vector<GameObject*>& roots, ObjectSpace space);

    // Deferred: the object goes away at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // At once, with disable and destroy calls (scene unload, shutdown).
    void DestroyNow(GameObject& object);
    // Dormant trees are deleted silently (templates, half-read scenes).
    void DeleteDormant(GameObject& object);
    // Several trees at once, in one sweep (a half-read scene).
    void DeleteDormant(const std::vector<GameObject*>& roots);
    // Links a dormant top-level tree under `parent` without any calls; the
    // caller awakens it next.
    void AttachDormant(GameObject& child, GameObject& parent);
    void FlushDestroyed();

    // Moves a top-level object (with its children) out of the scene so that
    // it survives scene loads.
    void MakePersistent(GameObject& object);
    // Destroys every scene object (not persistent, not dormant ones).
    void UnloadScene();
    // Destroys everything live, for shutdown.
    void DestroyAllLive();

    // ---- phases, called by the frame loop
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunGUI();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    std::vector<GameObject*> Roots(ObjectSpace space) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    std::vector<Component*> LiveComponents() const;

    // Internal: activation bookkeeping used by GameObject and Component.
    void ActivateSubtree(GameObject& root);
    void DeactivateSubtree(GameObject& root);
    void QueueStart(Component& c);

private:
    template <class F>
    void ForEachEnabled(std::vector<Component*>& list, F&& call);
    void SortIfDirty();
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
    void MarkForTeardown(ObjectSpace space);
    void Erase(const std::vector<GameObject*>& roots);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // all components of live objects
    // For each frame call (FixedUpdate, Update, LateUpdate, OnGUI), the
    // components whose class has code for it, in the order of components_:
    // most of the world's components have none, and a pass skips them.
    std::array<std::vector<Component*>, 4> callers_;
    bool componentsDirty_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    uint64_t nextSequence_ = 1;
    World* previous_ = nullptr;
};

}  // namespace engine
