#pragma once
#include <string>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class TypeInfo;
class Collider;
struct Collision;

// A piece of behaviour attached to a game object. The engine calls the
// lifecycle functions below; the exact order is written down in
// docs/ARCHITECTURE.md and checked by the lifecycle tests. Components are
// made through GameObject::AddComponent or scene data, never with `new`.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    // A disabled component gets no frame, physics, GUI or contact calls.
    // Delayed calls and routines it started keep running (only deactivating
    // its object stops routines).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return enableCalled_; }

    const TypeInfo& Type() const;
    const std::string& TypeName() const;

    template <class T>
    T* GetComponent() const;

    // Calls this component's operation `op` (registered, no argument) after
    // `delay` seconds of game time. Unknown operations are reported in the
    // log and ignored.
    void Invoke(const std::string& op, float delay);
    void InvokeRepeating(const std::string& op, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& op);
    bool IsInvoking(const std::string& op) const;
    bool IsInvoking() const;

    // Runs `routine` until its first wait, then each frame after Update until
    // it ends. The routine belongs to this component: it stops when the
    // component is destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    template <class>
    friend struct FrameCallsOf;

    // Calls OnEnable/OnDisable when "active and enabled" changed.
    void RefreshEnabledState();

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyQueued_ = false;
    bool startQueued_ = false;
    int order_ = 0;
    uint64_t sequence_ = 0;
};

}  // namespace engine
