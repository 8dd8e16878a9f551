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

// Schedules destruction at the end of the frame (see World::Destroy).
void Destroy(GameObject* object);
class Component;
void Destroy(Component* component);
// Keeps a top-level object across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
