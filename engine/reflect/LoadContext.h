#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Component;
class GameObject;

// What a field codec needs while reading: turning reference data into
// objects. Scene files name objects by path; copies use indexes.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Throws FieldError when the reference cannot be resolved.
    virtual GameObject* ResolveObject(const nlohmann::json& ref) = 0;
    virtual Component* ResolveComponent(const nlohmann::json& ref,
                                        const std::function<bool(Component*)>& fits,
                                        const char* wantedType) = 0;
};

// What a field codec needs while writing (copying an object tree).
class SaveContext {
public:
    virtual ~SaveContext() = default;
    virtual nlohmann::json EncodeObject(const GameObject* object) = 0;
    virtual nlohmann::json EncodeComponent(const Component* component) = 0;
};

}  // namespace engine
