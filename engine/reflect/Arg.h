#pragma once
#include <string>
#include <variant>

#include "engine/object/Ref.h"

namespace engine {

class GameObject;

// The one argument a bound operation may take (event bindings in scene data
// carry it; code passes it when calling by name).
enum class ArgKind { None, Bool, Int, Float, Text, Object };
using Arg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

const char* ArgKindName(ArgKind kind);

}  // namespace engine
