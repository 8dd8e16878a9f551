/*
 * Converts single field values between JSON and C++ types, with one FieldCodec specialisation per
 * type chosen at compile time. Read checks the shape of the JSON before extracting anything and
 * reports a mismatch as FieldError; Write builds the JSON for a copy. References cannot be decoded
 * from the JSON alone, so their codecs hand it to the LoadContext or SaveContext. The list codec
 * calls the codec of its element type, so nested lists work without further code.
 */
#pragma once
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/reflect/FieldError.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/NamedEnum.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

class GameObject;
class Component;

// How one field type is read from and written to data. Specialise it for a
// new field type next to that type.
template <class T, class Enable = void>
struct FieldCodec;

inline const char* JsonKind(const nlohmann::json& j) {
    return j.type_name();
}

// A number that a float can hold; larger ones would turn into infinity.
inline float ReadFloat(const nlohmann::json& j, const char* what = "a number") {
    if (!j.is_number()) throw FieldError(std::string("expected ") + what + ", got " + JsonKind(j));
    double d = j.get<double>();
    // The test is made on the double because casting a value outside float's range is undefined
    // behaviour. The constant is the largest finite float, so 3.4e38 passes and 1e39 is refused.
    if (!std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38)
        throw FieldError("number " + j.dump() +
                         " is out of range (a float holds up to about 3.4e38)");
    return static_cast<float>(d);
}

template <>
struct FieldCodec<bool> {
    static constexpr const char* Name = "bool";
    static bool Read(const nlohmann::json& j, LoadContext&) {
        if (!j.is_boolean())
            throw FieldError(std::string("expected true or false, got ") + JsonKind(j));
        return j.get<bool>();
    }
    static nlohmann::json Write(bool v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<int> {
    static constexpr const char* Name = "int";
    static int Read(const nlohmann::json& j, LoadContext&) {
        // Unsigned has to come first: is_number_integer() is also true for unsigned values, and
        // one above INT64_MAX would turn negative when read as int64_t. 3000000000 is stored as
        // unsigned and fails the INT32_MAX test here.
        if (j.is_number_unsigned()) {
            if (j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
                throw FieldError("integer " + j.dump() + " out of range");
            return static_cast<int>(j.get<uint64_t>());
        }
        if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX)
                throw FieldError("integer " + j.dump() + " out of range");
            return static_cast<int>(v);
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // Whole numbers written as floats are accepted, so 5.0 and 1e3 read as 5 and 1000,
            // while 2.5 falls through to the error. The strict bound keeps the cast within int; it
            // also turns away 2147483647.0 itself, which is accepted when written without the
            // decimal point.
            if (std::floor(d) == d && std::fabs(d) < 2147483647.0) return static_cast<int>(d);
        }
        throw FieldError(std::string("expected a whole number, got ") + JsonKind(j));
    }
    static nlohmann::json Write(int v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<float> {
    static constexpr const char* Name = "float";
    static float Read(const nlohmann::json& j, LoadContext&) { return ReadFloat(j); }
    static nlohmann::json Write(float v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* Name = "text";
    static std::string Read(const nlohmann::json& j, LoadContext&) {
        if (!j.is_string()) throw FieldError(std::string("expected text, got ") + JsonKind(j));
        return j.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v, SaveContext&) { return v; }
};

// Enums: as words when the enum has EnumNames (see NamedEnum.h), else as numbers.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    // The lambda is called on the spot so that `if constexpr` can pick the name. A plain
    // conditional would not compile for an enum without EnumNames, which has no Name member to
    // refer to.
    static constexpr const char* Name = [] {
        if constexpr (HasEnumNames<E>)
            return EnumNames<E>::Name;
        else
            return "enum";
    }();
    static E Read(const nlohmann::json& j, LoadContext& c) {
        if constexpr (HasEnumNames<E>)
            return ReadNamedEnum(j, EnumNames<E>::names);
        else
            return static_cast<E>(FieldCodec<int>::Read(j, c));
    }
    static nlohmann::json Write(E v, SaveContext&) {
        if constexpr (HasEnumNames<E>)
            return WriteNamedEnum(v, EnumNames<E>::names);
        else
            return static_cast<int>(v);
    }
};

template <>
struct FieldCodec<Vector3> {
    static constexpr const char* Name = "vector3";
    static Vector3 Read(const nlohmann::json& j, LoadContext&) {
        // The tests run left to right: size() and the indexing are reached with an array alone,
        // and an element is touched once the size is known to be 3. Indexing a const JSON array
        // past its end is undefined.
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
            !j[2].is_number())
            throw FieldError("expected [x, y, z]");
        return {ReadFloat(j[0]), ReadFloat(j[1]), ReadFloat(j[2])};
    }
    static nlohmann::json Write(const Vector3& v, SaveContext&) { return {v.x, v.y, v.z}; }
};

// Written as Euler degrees [x, y, z] in files; copies keep [x, y, z, w].
template <>
struct FieldCodec<Quaternion> {
    static constexpr const char* Name = "rotation";
    static Quaternion Read(const nlohmann::json& j, LoadContext&) {
        // Iterating a JSON scalar yields the scalar itself, so a string is refused here, whereas a
        // lone number or null gets through and reaches the last throw. The length then decides the
        // meaning: three numbers are Euler degrees, four are x, y, z, w.
        for (auto& e : j)
            if (!e.is_number()) throw FieldError("expected numbers in a rotation");
        if (j.is_array() && j.size() == 3)
            return Quaternion::Euler(ReadFloat(j[0]), ReadFloat(j[1]), ReadFloat(j[2]));
        if (j.is_array() && j.size() == 4)
            return Quaternion{ReadFloat(j[0]), ReadFloat(j[1]), ReadFloat(j[2]), ReadFloat(j[3])}
                .Normalized();
        throw FieldError("expected Euler degrees [x, y, z]");
    }
    // Writes the four components instead of angles, so a copy goes through no angle conversion.
    // Read recognises this form by its length.
    static nlohmann::json Write(const Quaternion& q, SaveContext&) { return {q.x, q.y, q.z, q.w}; }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr const char* Name = "object";
    static Ref<GameObject> Read(const nlohmann::json& j, LoadContext& c) {
        if (j.is_null()) return {};
        return Ref<GameObject>(c.ResolveObject(j));
    }
    static nlohmann::json Write(const Ref<GameObject>& r, SaveContext& c) {
        return c.EncodeObject(r.Get());
    }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* Name = "component";
    static Ref<T> Read(const nlohmann::json& j, LoadContext& c) {
        if (j.is_null()) return {};
        // The predicate lets the context test candidates by dynamic_cast, so a class derived from
        // T fits as well. The string from WantedName() is a temporary that lives until this call
        // returns; an implementation must not keep the pointer.
        Component* comp = c.ResolveComponent(
            j, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, WantedName().c_str());
        return Ref<T>(dynamic_cast<T*>(comp));
    }
    static nlohmann::json Write(const Ref<T>& r, SaveContext& c) {
        return c.EncodeComponent(r.Get());
    }
    // For messages: "'Rigidbody' component".
    static std::string WantedName() {
        // The lookup gives null for a class that has not been registered, in which case the
        // message falls back to the bare word.
        const TypeInfo* t = TypeRegistry::Get().Find(std::type_index(typeid(T)));
        return t ? "'" + t->name + "' component" : std::string("component");
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* Name = "list";
    static std::vector<T> Read(const nlohmann::json& j, LoadContext& c) {
        if (!j.is_array()) throw FieldError(std::string("expected a list, got ") + JsonKind(j));
        std::vector<T> out;
        out.reserve(j.size());
        for (size_t k = 0; k < j.size(); ++k) {
            // Adds the position to the message and passes it on, so nested lists build up a path:
            // reading [[1, "a"]] as a list of int lists reports "item 0: item 1: expected a whole
            // number, got string". One bad item fails the whole list, and `out` is discarded.
            try {
                out.push_back(FieldCodec<T>::Read(j[k], c));
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(k) + ": " + e.what());
            }
        }
        return out;
    }
    static nlohmann::json Write(const std::vector<T>& v, SaveContext& c) {
        // Starts as an explicit array because a default JSON value is null. An empty vector would
        // otherwise be written as null, which Read refuses.
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(FieldCodec<T>::Write(e, c));
        return out;
    }
};

}  // namespace engine
