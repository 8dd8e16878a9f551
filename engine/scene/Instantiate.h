#pragma once

namespace engine {

class GameObject;

// Copies `original` and its children with all components and field values
// under `parent` (nullptr: top level), keeping the original's local pose
// relative to the new parent. References inside the copied tree point into
// the copy; references to anything outside stay as they were. Code listeners
// added to events are not copied. Under a live parent (or at the top level)
// the copy comes alive at once; under a dormant parent it stays dormant.
GameObject* Instantiate(GameObject& original, GameObject* parent = nullptr);
// The same copy, left dormant (under `dormantParent` when given, which must be
// dormant itself): the scene loader uses it so that objects built from
// templates come alive with the rest of their scene, or are deleted with it
// when the file turns out to be bad.
GameObject* InstantiateDormant(GameObject& original, GameObject* dormantParent = nullptr);

// Schedules destruction at the end of the frame (see World::Destroy).
void Destroy(GameObject* object);
class Component;
void Destroy(Component* component);
// Keeps a top-level object across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
