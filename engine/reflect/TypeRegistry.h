#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/reflect/TypeInfo.h"

namespace engine {

// All component classes, by name and by C++ type. Filled by static
// registrations before main() runs; read-only afterwards.
class TypeRegistry {
public:
    static TypeRegistry& Get();

    TypeInfo& Add(const std::string& name, std::type_index type);
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;
    // Links each class to its registered base; called when the engine starts.
    void ResolveBases();

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
