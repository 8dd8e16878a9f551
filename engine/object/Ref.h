#pragma once
#include <type_traits>

#include "engine/object/Object.h"

namespace engine {

// A handle to an engine object that never dangles: once the object is
// destroyed the handle reads as empty. Holders test it before use, the way
// the game skips missing references instead of failing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // Builds a handle from a raw id; Get() checks the type.
    static Ref FromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

    T* Get() const {
        Object* o = Object::Resolve(id_);
        if constexpr (std::is_same_v<T, Object>) {
            return o;
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    ObjectId Id() const { return id_; }
    // True when the handle once named an object (missing or not).
    bool WasSet() const { return !id_.IsNone(); }
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace engine
