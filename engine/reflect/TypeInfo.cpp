/*
 * Looks up the fields, operations and ancestry of a component class by walking from its TypeInfo
 * along the `base` pointers. Those are null until TypeRegistry::ResolveBases has run, so an
 * earlier call sees just the class's own entries.
 */
#include "engine/reflect/TypeInfo.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::Text:
            return "text";
        case ArgKind::Object:
            return "object";
    }
    return "?";
}

// The nearest class wins, so a field hides one of the same name in a base.
const FieldInfo* TypeInfo::FindField(const std::string& field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(const std::string& op) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& o : t->ops)
            if (o.name == op) return &o;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    // Unlike FindField this hides nothing: a name declared in both base and derived class is
    // listed twice.
    if (base) out = base->AllFields();
    for (auto& f : fields) out.push_back(&f);
    return out;
}

}  // namespace engine
