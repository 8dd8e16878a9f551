/*
 * Turns a registered class name into a component on an object, then runs one of its operations
 * through the reflection tables, with every failed lookup ending in null or false.
 */
#include "engine/reflect/CallByName.h"

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

Component* FindComponentByName(const GameObject* object, const std::string& typeName) {
    if (!object) return nullptr;
    const TypeInfo* wanted = TypeRegistry::Get().Find(typeName);
    if (!wanted) return nullptr;
    for (auto& c : object->Components())
        if (c->Type().IsA(*wanted)) return c.get();
    return nullptr;
}

bool CallByName(Component* component, const std::string& op) {
    if (!component) return false;
    const OpInfo* info = component->Type().FindOp(op);
    // An operation that declares an argument is refused here, so the empty Arg passed below
    // matches what the operation expects.
    if (!info || info->arg != ArgKind::None) return false;
    info->call(*component, Arg{});
    return true;
}

bool CallByName(const GameObject* object, const std::string& typeName, const std::string& op) {
    // A failed lookup arrives as null, which the component overload turns into false.
    return CallByName(FindComponentByName(object, typeName), op);
}

}  // namespace engine
