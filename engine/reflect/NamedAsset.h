#pragma once
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/reflect/FieldError.h"

namespace engine {

// Fields that hold an asset handle loaded by name (`H::Load(name)`, which
// throws when the asset is missing): in data the name as text, or null for
// none. `expected` finishes "expected ..." in the error for a wrong value.
template <class H>
H ReadAssetByName(const nlohmann::json& j, const char* expected) {
    if (j.is_null()) return {};
    if (!j.is_string()) throw FieldError(std::string("expected ") + expected);
    try {
        return H::Load(j.get<std::string>());
    } catch (const std::exception& e) {
        throw FieldError(e.what());
    }
}

template <class H>
nlohmann::json WriteAssetName(const H& handle) {
    if (!handle.valid()) return nullptr;
    return handle.name();
}

}  // namespace engine
