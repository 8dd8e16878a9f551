#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Identity of a live engine object: a slot index plus the slot's generation.
// Generation 0 never names an object, so a default id is "none".
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    bool IsNone() const { return generation == 0; }
};

// Base of everything a scene holds (game objects and components). Each object
// owns a slot in a process-wide table; when the object is deleted the slot's
// generation moves on, so every handle that named it reads as missing.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // The live object an id names, or nullptr once it has been deleted.
    static Object* Resolve(ObjectId id);
    // Number of live objects (leak checks in tests).
    static size_t LiveCount();

private:
    ObjectId id_;
};

}  // namespace engine
