#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/reflect/Arg.h"

namespace engine {

class Component;
class LoadContext;
class SaveContext;

// A field a component class exposes to scene data and to copying.
struct FieldInfo {
    std::string name;
    std::string typeName;
    // Reads the value from data; throws FieldError when it has the wrong shape.
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const Component&, SaveContext&)> write;
};

// An operation that events in scene data and delayed calls can name.
struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

// Everything the engine knows about one component class. Built once by the
// class's registration at the bottom of its source file.
class TypeInfo {
public:
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    const TypeInfo* base = nullptr;
    std::type_index baseType{typeid(void)};  // resolved into `base` once all are registered
    // Lower runs earlier: first-run, enable, start and the frame calls follow it.
    int executionOrder = 0;
    // The frame calls (FrameCall bits) the class has its own code for; the
    // world calls only those. All of them unless the registration knows better.
    unsigned frameCalls = kAllFrameCalls;

    enum FrameCall : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kOnGUI = 8 };
    static constexpr unsigned kAllFrameCalls = 15;

    const FieldInfo* FindField(const std::string& field) const;
    const OpInfo* FindOp(const std::string& op) const;
    bool IsA(const TypeInfo& other) const;
    // Every field, base class fields first.
    std::vector<const FieldInfo*> AllFields() const;
};

}  // namespace engine
