/*
 * Works on components through their registered type information instead of their C++ classes. A
 * component is found by type name, then an operation or field is looked up on it by name and
 * checked before use. A null component is accepted throughout, so the result of a failed search
 * can be passed straight on. Field values travel as JSON, with two small contexts that keep object
 * references out.
 */
#include "game/passengers/NeighbourOps.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/FieldError.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeInfo.h"

namespace game {

namespace {
// Plain values only: a reference in them is refused.
class ValueOnly : public engine::LoadContext {
public:
    // SetInt catches this error, so a field that asks for a reference ends in a logged refusal.
    engine::GameObject* ResolveObject(const nlohmann::json&) override {
        throw engine::FieldError("no references here");
    }
    engine::Component* ResolveComponent(const nlohmann::json&,
                                        const std::function<bool(engine::Component*)>&,
                                        const char*) override {
        throw engine::FieldError("no references here");
    }
};
// Plain values only: references are written as nothing.
class ValuesOut : public engine::SaveContext {
public:
    // Null is not a number, so GetFloat returns its fallback for a field written this way.
    nlohmann::json EncodeObject(const engine::GameObject*) override { return nullptr; }
    nlohmann::json EncodeComponent(const engine::Component*) override { return nullptr; }
};
}  // namespace

// Searches depth first: the object's own components, then each child's whole subtree before the
// next child. The type name must match exactly. An object queued for destruction is passed over,
// though its children are still searched.
engine::Component* NeighbourOps::Find(const engine::GameObject* object, const std::string& typeName,
                                      bool inChildren) {
    if (!object) return nullptr;
    for (auto& c : object->Components())
        if (c->TypeName() == typeName && !object->IsDestroyQueued()) return c.get();
    if (!inChildren) return nullptr;
    for (const engine::GameObject* child : object->transform().children())
        if (engine::Component* found = Find(child, typeName, true)) return found;
    return nullptr;
}

bool NeighbourOps::Call(engine::Component* component, const std::string& op) {
    if (!component) return false;
    const engine::OpInfo* info = component->Type().FindOp(op);
    // An operation that exists but takes an argument is treated like a missing one, so it is not
    // called with an empty argument.
    if (!info || info->arg != engine::ArgKind::None) {
        engine::Log::Debug(component->TypeName() + " has no operation " + op + "; skipped");
        return false;
    }
    info->call(*component, engine::Arg{});
    return true;
}

bool NeighbourOps::CallIfThere(engine::Component* component, const std::string& op) {
    const engine::OpInfo* info = component ? component->Type().FindOp(op) : nullptr;
    if (!info || info->arg != engine::ArgKind::None) return false;
    info->call(*component, engine::Arg{});
    return true;
}

bool NeighbourOps::Call(engine::Component* component, const std::string& op, float value) {
    if (!component) return false;
    const engine::OpInfo* info = component->Type().FindOp(op);
    // The registered argument kind must be Float; an argument-free operation of the same name is
    // skipped, not called without the value.
    if (!info || info->arg != engine::ArgKind::Float) {
        engine::Log::Debug(component->TypeName() + " has no operation " + op +
                           " taking a number; skipped");
        return false;
    }
    info->call(*component, engine::Arg{value});
    return true;
}

float NeighbourOps::GetFloat(const engine::Component* component, const std::string& field,
                             float fallback) {
    const engine::FieldInfo* info = component ? component->Type().FindField(field) : nullptr;
    if (!info) return fallback;
    ValuesOut ctx;
    nlohmann::json v = info->write(*component, ctx);
    // Decided by the JSON value, not the declared type: a field written as 3 comes back as 3.0,
    // while one written as true gives the fallback.
    return v.is_number() ? v.get<float>() : fallback;
}

bool NeighbourOps::SetInt(engine::Component* component, const std::string& field, int value) {
    if (!component) return false;
    const engine::FieldInfo* info = component->Type().FindField(field);
    if (!info) {
        engine::Log::Debug(component->TypeName() + " has no field " + field + "; skipped");
        return false;
    }
    ValueOnly ctx;
    // The field's own reader decides whether it accepts the number. A refusal is logged as an
    // error, unlike the debug line for an absent field, and only FieldError is turned into false
    // here.
    try {
        info->read(*component, nlohmann::json(value), ctx);
    } catch (const engine::FieldError& e) {
        engine::Log::Error(component->TypeName() + "." + field + " cannot take " +
                           std::to_string(value) + ": " + e.what());
        return false;
    }
    return true;
}

}  // namespace game
