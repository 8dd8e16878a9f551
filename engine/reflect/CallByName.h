#pragma once
#include <string>

namespace engine {

class Component;
class GameObject;

// Calls into systems a build may not have yet: the class is looked up by its
// registered name, so the caller compiles without it and the call starts
// working the day the class is added.

// The first component on `object` of the class registered as `typeName` (or
// of a class derived from it); null when the class is not in this build or
// the object has none.
Component* FindComponentByName(const GameObject* object, const std::string& typeName);

// Calls the argument-free operation `op` of that component. Returns false,
// doing nothing, when there is no such component or operation.
bool CallByName(const GameObject* object, const std::string& typeName, const std::string& op);
bool CallByName(Component* component, const std::string& op);

}  // namespace engine
