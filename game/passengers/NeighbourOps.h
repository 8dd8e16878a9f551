#pragma once
#include <string>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

// Calls on neighbours that other systems bring (traffic, the open world),
// made through the type registry by name: when the neighbour or its
// operation is not there, the call is skipped with a debug line.
class NeighbourOps {
public:
    // The first component whose registered type is `typeName` on `object`
    // (or, with `inChildren`, below it too, switched on or not).
    static engine::Component* Find(const engine::GameObject* object, const std::string& typeName,
                                   bool inChildren);
    // Calls the argument-free operation `op`; false when skipped.
    static bool Call(engine::Component* component, const std::string& op);
    // The same without a word when it is not there (a message anyone may
    // answer, as "Stop" to a figure's components).
    static bool CallIfThere(engine::Component* component, const std::string& op);
    // Calls an operation taking one float; false when skipped.
    static bool Call(engine::Component* component, const std::string& op, float value);
    // Reads a float field by name; `fallback` when it is not there.
    static float GetFloat(const engine::Component* component, const std::string& field,
                          float fallback);
    // Writes an int field by name; false when skipped.
    static bool SetInt(engine::Component* component, const std::string& field, int value);
};

}  // namespace game
