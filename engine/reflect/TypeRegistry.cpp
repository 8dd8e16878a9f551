/*
 * Keeps the table of component classes that the static registrations fill through Add. byName_
 * owns the entries and byType_ points at the same objects. ResolveBases must wait until the
 * registrations are done, because it looks up base classes that may have been added in any order.
 */
#include "engine/reflect/TypeRegistry.h"

#include <cstdio>
#include <cstdlib>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {

TypeRegistry& TypeRegistry::Get() {
    // Built on the first call, so a registration in any source file can use it before main(),
    // whatever order static objects are initialised in.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(const std::string& name, std::type_index type) {
    if (byName_.count(name) || byType_.count(type)) {
        // Two classes under one name would make scene data ambiguous; this is
        // a programming error found at start-up, before any log sink exists.
        std::fprintf(stderr, "component type '%s' is registered twice\n", name.c_str());
        std::abort();
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    // Taken before the move below empties `info`. The TypeInfo itself stays where it is on the
    // heap, so this reference and the pointer in byType_ remain valid.
    TypeInfo& ref = *info;
    byType_[type] = info.get();
    byName_[name] = std::move(info);
    return ref;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : byName_) out.push_back(t.get());
    return out;
}

void TypeRegistry::ResolveBases() {
    for (auto& [n, t] : byName_) {
        // void is the default of baseType and means that no base was declared.
        if (t->baseType == std::type_index(typeid(void))) continue;
        auto it = byType_.find(t->baseType);
        if (it == byType_.end()) {
            std::fprintf(stderr, "component type '%s' names a base class that is not registered\n",
                         n.c_str());
            std::abort();
        }
        t->base = it->second;
    }
}

// Aborts instead of returning null, so callers can use the result unchecked. The match is on the
// exact class: an unregistered subclass of a registered one still ends here.
const TypeInfo& TypeInfoFor(const std::type_info& t) {
    const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(t));
    if (!info) {
        std::fprintf(stderr,
                     "component class %s is not registered: add KERBSIDE_COMPONENT(...) at the "
                     "bottom of its source file\n",
                     t.name());
        std::abort();
    }
    return *info;
}

}  // namespace engine
