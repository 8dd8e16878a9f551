/*
 * Owns the game objects and takes their components through awake, enable, start, frame calls,
 * disable and destroy. Adding to an active object or waking a tree calls Awake at once, QueueStart
 * collects components for RunStarts, and the frame passes call only those already started. Destroy
 * marks and queues; FlushDestroyed and DestroyNow make the closing callbacks, and Erase frees
 * whole trees. Callbacks may add or delete objects, so batches are held as Refs and resolved again
 * before use.
 */
#include "engine/object/World.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Scheduler.h"

namespace engine {
namespace {
World* g_world = nullptr;

// Stable order for a batch of calls: execution order, then the given order.
void SortByOrder(std::vector<Component*>& batch) {
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
        return a->Type().executionOrder < b->Type().executionOrder;
    });
}
}  // namespace

// Worlds can nest: the newest becomes current and its destructor puts the previous one back.
World::World() : previous_(g_world) {
    TypeRegistry::Get().ResolveBases();
    g_world = this;
}

World::~World() {
    // Anything still here is deleted without callbacks: shutdown already ran
    // them for live objects, and dormant ones never had any.
    std::vector<GameObject*> tops;
    // Only top-level objects are collected, because Erase takes each one's whole subtree with it.
    for (auto& o : objects_)
        if (!o->transform().parent()) tops.push_back(o.get());
    Erase(tops);
    objects_.clear();
    if (g_world == this) g_world = previous_;
}

World& World::Current() {
    if (!g_world)
        throw std::logic_error(
            "no engine is running: create an engine::Engine before using objects");
    return *g_world;
}

World* World::CurrentOrNull() {
    return g_world;
}

GameObject* World::CreateObject(std::string name, ObjectSpace space, GameObject* parent) {
    // A child of a dormant parent is made dormant whatever space was asked for, so one tree does
    // not mix templates with live objects.
    if (parent && parent->IsDormant()) space = ObjectSpace::Dormant;
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), space)));
    GameObject* o = objects_.back().get();
    if (parent) o->transform().SetParent(parent, false);
    return o;
}

Component* World::AddComponent(GameObject& owner, const TypeInfo& type) {
    if (!type.create) {
        Log::Error("cannot add component '" + type.name + "': it is an abstract type");
        return nullptr;
    }
    std::unique_ptr<Component> c = type.create();
    // The sequence number records creation order and breaks ties between equal execution orders in
    // SortIfDirty.
    c->sequence_ = nextSequence_++;
    Component* raw = owner.Attach(std::move(c), &type);
    components_.push_back(raw);
    // Bit k of frameCalls selects callers_[k]. A value of 5 has bits 0 and 2 set, so the component
    // joins the FixedUpdate and LateUpdate lists.
    for (size_t k = 0; k < callers_.size(); ++k)
        if (type.frameCalls & (1u << k)) callers_[k].push_back(raw);
    componentsDirty_ = true;
    if (owner.activeInHierarchy()) {
        // Set before the call, so an activation pass triggered from inside Awake does not awaken
        // the component a second time.
        raw->awoken_ = true;
        raw->Awake();
        if (Object::Resolve(raw->Id())) raw->RefreshEnabledState();
    }
    return raw;
}

// Appends parents before their children and siblings in list order. The stable sorts that follow
// keep this order among components of equal execution order.
void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (GameObject* c : root.transform().children()) CollectSubtree(*c, out);
}

void World::Awaken(const std::vector<GameObject*>& roots, ObjectSpace space) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots) CollectSubtree(*r, all);
    // The whole forest changes space before the first callback, so no Awake sees a tree that is
    // half dormant.
    for (GameObject* o : all) o->space_ = space;
    std::vector<Component*> batch;
    for (GameObject* o : all)
        if (o->activeInHierarchy())
            for (auto& c : o->components_) batch.push_back(c.get());
    SortByOrder(batch);
    // Callbacks can delete components later in the batch; a Ref then reads as empty where a raw
    // pointer would dangle.
    std::vector<Ref<Component>> refs(batch.begin(), batch.end());
    for (auto& r : refs) {
        Component* c = r.Get();
        if (!c || !c->owner_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        // Awake may have deleted the component, so it is resolved again before its enabled state
        // is refreshed.
        if ((c = r.Get())) c->RefreshEnabledState();
    }
}

// Runs the same awake and enable sequence as Awaken on one tree, but leaves the space of its
// objects alone.
void World::ActivateSubtree(GameObject& root) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    std::vector<Component*> batch;
    for (GameObject* o : all)
        if (o->activeInHierarchy())
            for (auto& c : o->components_) batch.push_back(c.get());
    SortByOrder(batch);
    std::vector<Ref<Component>> refs(batch.begin(), batch.end());
    for (auto& r : refs) {
        Component* c = r.Get();
        // A callback earlier in the batch may have deactivated this one again.
        if (!c || !c->owner_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if ((c = r.Get())) c->RefreshEnabledState();
    }
}

void World::DeactivateSubtree(GameObject& root) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    std::vector<Ref<Component>> refs;
    for (GameObject* o : all)
        for (auto& c : o->components_) refs.push_back(c.get());
    for (auto& r : refs) {
        Component* c = r.Get();
        if (!c) continue;
        c->RefreshEnabledState();
        // The refresh can run callbacks that delete the component or activate its object again, so
        // routines are stopped only if it still exists and is still inactive. Pending invokes are
        // not cancelled here; that happens on removal.
        if ((c = r.Get()) && !c->owner_->activeInHierarchy()) {
            if (Scheduler* s = Scheduler::Current()) s->StopAll(*c);
        }
    }
}

void World::QueueStart(Component& c) {
    // started_ limits Start to once per component, and startQueued_ keeps a component that is
    // toggled several times from being queued twice.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

void World::RunStarts() {
    // Starts made while starting (objects created in Start) run in this pass too.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        // The swap empties the queue before any Start runs, so components queued meanwhile land in
        // a fresh list that the outer loop picks up next.
        batch.swap(pendingStart_);
        std::vector<Component*> live;
        // Deleted entries are dropped before sorting because the comparison reads each component's
        // type.
        for (auto& r : batch)
            if (Component* c = r.Get()) live.push_back(c);
        SortByOrder(live);
        std::vector<Ref<Component>> refs(live.begin(), live.end());
        for (auto& r : refs) {
            Component* c = r.Get();
            if (!c) continue;
            // Cleared before the enabled check, so a component skipped here can be queued again by
            // a later QueueStart.
            c->startQueued_ = false;
            // Disabled again before its first frame: it starts when next enabled.
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// Sorting is put off until the next pass, so adding many components costs one sort. Entries with
// (order, sequence) of (0, 7), (-5, 9) and (0, 3) end up as (-5, 9), (0, 3), (0, 7).
void World::SortIfDirty() {
    if (!componentsDirty_) return;
    auto order = [](const Component* a, const Component* b) {
        int oa = a->Type().executionOrder, ob = b->Type().executionOrder;
        if (oa != ob) return oa < ob;
        return a->sequence_ < b->sequence_;
    };
    std::stable_sort(components_.begin(), components_.end(), order);
    for (auto& list : callers_) std::stable_sort(list.begin(), list.end(), order);
    componentsDirty_ = false;
}

// Calls each listed component that has started, is active and enabled, and is not marked for
// destruction. The conditions are read just before each call, so a component disabled by an
// earlier callback in the same pass is skipped.
template <class F>
void World::ForEachEnabled(std::vector<Component*>& list, F&& call) {
    SortIfDirty();
    // Components added during the pass wait for the next one; removed ones
    // are only erased at the end of the frame, so indexes stay valid.
    size_t n = list.size();
    // Indexes are used instead of iterators because a callback that adds a component can
    // reallocate the list.
    for (size_t k = 0; k < n && k < list.size(); ++k) {
        Component* c = list[k];
        if (c && c->started_ && c->isActiveAndEnabled() && !c->destroyQueued_) call(*c);
    }
}

void World::RunFixedUpdate() {
    // The list indexes 0 to 3 here and in the three passes below must match the frameCalls bits
    // tested in AddComponent.
    ForEachEnabled(callers_[0], [](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdate() {
    ForEachEnabled(callers_[1], [](Component& c) { c.Update(); });
}
void World::RunLateUpdate() {
    ForEachEnabled(callers_[2], [](Component& c) { c.LateUpdate(); });
}
void World::RunGUI() {
    ForEachEnabled(callers_[3], [](Component& c) { c.OnGUI(); });
}

void World::BroadcastApplicationPause(bool paused) {
    // The receivers are copied into Refs first, so a callback may add or delete components without
    // disturbing the loop.
    std::vector<Ref<Component>> refs;
    for (Component* c : LiveComponents()) refs.push_back(c);
    for (auto& r : refs)
        if (Component* c = r.Get())
            if (c->owner_->activeInHierarchy()) c->OnApplicationPause(paused);
}

void World::BroadcastApplicationQuit() {
    std::vector<Ref<Component>> refs;
    for (Component* c : LiveComponents()) refs.push_back(c);
    for (auto& r : refs)
        if (Component* c = r.Get())
            if (c->owner_->activeInHierarchy()) c->OnApplicationQuit();
}

std::vector<Component*> World::LiveComponents() const {
    std::vector<Component*> out;
    for (Component* c : components_)
        if (c && !c->owner_->IsDormant()) out.push_back(c);
    return out;
}

std::vector<GameObject*> World::Roots(ObjectSpace space) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent() && o->space() == space) out.push_back(o.get());
    return out;
}

// Marks the whole subtree at once, which stops its frame calls, but queues only the root, since
// DestroyNow collects the children again. A later Destroy on a marked child returns early.
void World::Destroy(GameObject& object) {
    if (object.destroyQueued_) return;
    if (object.IsDormant()) {
        Log::Error("Destroy: '" + object.name + "' is a template; templates are never destroyed");
        return;
    }
    std::vector<GameObject*> all;
    CollectSubtree(object, all);
    for (GameObject* o : all) {
        o->destroyQueued_ = true;
        for (auto& c : o->components_) c->destroyQueued_ = true;
    }
    destroyObjects_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyQueued_) return;
    component.destroyQueued_ = true;
    destroyComponents_.push_back(&component);
}

// Queued components go before queued objects. The loop repeats because OnDisable and OnDestroy may
// queue more, and it ends only when both queues are empty.
void World::FlushDestroyed() {
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponents_);
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c) continue;
            GameObject* owner = c->owner_;
            if (c->enableCalled_) {
                // Cleared before the call so that a nested DestroyNow on the owner does not send
                // OnDisable twice.
                c->enableCalled_ = false;
                c->OnDisable();
            }
            // OnDestroy is paired with Awake: a component that never awoke gets neither.
            if ((c = r.Get()) && c->awoken_) c->OnDestroy();
            if (!(c = r.Get())) continue;
            // The scheduler and the raw pointer lists must let go of the component first, because
            // erasing its unique_ptr from the owner's list below deletes it.
            if (Scheduler* s = Scheduler::Current()) {
                s->StopAll(*c);
                s->CancelInvoke(*c);
            }
            components_.erase(std::remove(components_.begin(), components_.end(), c),
                              components_.end());
            for (auto& list : callers_) std::erase(list, c);
            auto& list = owner->components_;
            list.erase(
                std::remove_if(list.begin(), list.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                list.end());
        }
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyObjects_);
        for (auto& r : objs)
            if (GameObject* o = r.Get()) DestroyNow(*o);
    }
}

// Runs OnDisable across the whole tree before the first OnDestroy, so every component is still
// allocated during the disable calls unless a callback deletes it. The memory is freed only after
// both rounds.
void World::DestroyNow(GameObject& object) {
    Ref<GameObject> self(&object);
    std::vector<GameObject*> all;
    CollectSubtree(object, all);
    std::vector<Ref<Component>> refs;
    for (GameObject* o : all) {
        o->destroyQueued_ = true;
        for (auto& c : o->components_) {
            c->destroyQueued_ = true;
            refs.push_back(c.get());
        }
    }
    for (auto& r : refs)
        if (Component* c = r.Get())
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
    for (auto& r : refs)
        if (Component* c = r.Get())
            if (c->awoken_) c->OnDestroy();
    // A callback may already have deleted the root, in which case there is nothing left to erase.
    if (GameObject* o = self.Get()) Erase({o});
}

void World::DeleteDormant(GameObject& object) {
    Erase({&object});
}

void World::DeleteDormant(const std::vector<GameObject*>& roots) {
    Erase(roots);
}

// Writes both links directly, bypassing SetParent's checks, pose conversion and activation change.
// The child must have no parent yet, as no old link is removed.
void World::AttachDormant(GameObject& child, GameObject& parent) {
    child.transform().parent_ = &parent;
    parent.transform().children_.push_back(&child);
    child.transform().Touch();
}

void World::Erase(const std::vector<GameObject*>& roots) {
    // The trees go in one sweep over the world's lists: erasing object by
    // object would cost the size of the world for each of them.
    std::vector<GameObject*> tree;  // each tree parents first
    // For roots A and B where B is a child of A, the tree is A, B and both ends are 2, which
    // leaves B's own range empty.
    std::vector<size_t> ends;       // where each root's tree ends in `tree`
    std::unordered_set<const GameObject*> objs;
    for (GameObject* root : roots) {
        for (std::vector<GameObject*> stack{root}; !stack.empty();) {
            GameObject* o = stack.back();
            stack.pop_back();
            // A root given twice, or inside another one given, goes once.
            if (!objs.insert(o).second) continue;
            tree.push_back(o);
            const auto& kids = o->transform().children();
            // Children are pushed in reverse so that the stack pops them in sibling order.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
        }
        ends.push_back(tree.size());
    }
    std::unordered_set<const Component*> comps;
    Scheduler* s = Scheduler::Current();
    for (GameObject* o : tree)
        for (auto& c : o->components_) {
            // Component addresses are gathered while the objects still exist; the lists below are
            // then filtered by address alone.
            comps.insert(c.get());
            if (s) {
                s->StopAll(*c);
                s->CancelInvoke(*c);
            }
        }
    auto doomedComponent = [&](const Component* c) { return comps.count(c) != 0; };
    std::erase_if(components_, doomedComponent);
    for (auto& list : callers_) std::erase_if(list, doomedComponent);
    // Ownership moves into this map first, so objects_ is already compact and holds no doomed
    // entry when the first destructor runs.
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> doomed;
    size_t kept = 0;
    for (auto& p : objects_) {
        if (objs.count(p.get())) {
            const GameObject* key = p.get();
            doomed[key] = std::move(p);
        } else {
            // Survivors slide down over the gaps in their old order. The test avoids moving a
            // pointer onto itself while no gap has appeared yet.
            if (&objects_[kept] != &p) objects_[kept] = std::move(p);
            ++kept;
        }
    }
    objects_.resize(kept);
    // Root by root, children before their parents, each unlinked first.
    for (size_t r = 0, begin = 0; r < ends.size(); begin = ends[r++])
        for (size_t k = ends[r]; k-- > begin;) {
            GameObject* o = tree[k];
            if (GameObject* p = o->transform().parent()) {
                auto& sib = p->transform().children_;
                // Walking the tree backwards usually meets a parent's last remaining child first,
                // so unlinking is mostly a cheap pop. The full search serves cases such as a root
                // in the middle of a surviving parent's list.
                if (!sib.empty() && sib.back() == o)
                    sib.pop_back();
                else
                    sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
                o->transform().parent_ = nullptr;
            }
            // Erasing the map entry deletes the object, so this must come after the unlinking that
            // reads its transform.
            doomed.erase(o);
        }
}

void World::MakePersistent(GameObject& object) {
    GameObject* top = object.transform().root();
    if (top != &object)
        Log::Warning("DontDestroyOnLoad: '" + object.name +
                     "' is not a top-level object; its top-level object '" + top->name +
                     "' is kept instead");
    if (top->IsDormant()) return;
    std::vector<GameObject*> all;
    CollectSubtree(*top, all);
    // The whole tree moves together, since Roots picks trees by the space of their top object.
    for (GameObject* o : all) o->space_ = ObjectSpace::Persistent;
}

void World::MarkForTeardown(ObjectSpace space) {
    // Everything in the space counts as going away before the first object
    // goes: contact exits and lookups then skip the rest of the scene.
    std::vector<GameObject*> all;
    for (GameObject* r : Roots(space)) CollectSubtree(*r, all);
    for (GameObject* o : all) {
        o->destroyQueued_ = true;
        for (auto& c : o->components_) c->destroyQueued_ = true;
    }
}

void World::UnloadScene() {
    MarkForTeardown(ObjectSpace::Scene);
    for (GameObject* r : Roots(ObjectSpace::Scene)) {
        Ref<GameObject> ref(r);
        if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
    // Picks up whatever the teardown callbacks queued for destruction.
    FlushDestroyed();
}

void World::DestroyAllLive() {
    // Scene objects go first, so persistent ones still exist and are not yet marked by this
    // teardown while the scene's callbacks run.
    UnloadScene();
    MarkForTeardown(ObjectSpace::Persistent);
    for (GameObject* r : Roots(ObjectSpace::Persistent)) {
        Ref<GameObject> ref(r);
        if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
    FlushDestroyed();
}

}  // namespace engine
