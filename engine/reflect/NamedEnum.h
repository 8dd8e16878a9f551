#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/reflect/FieldError.h"

namespace engine {

// A name for one value of an enum, for fields written as words in data.
template <class E>
struct EnumName {
    E value;
    const char* name;
};

// Specialise next to an enum to have its fields read and written as words:
//   template <> struct EnumNames<MyEnum> {
//       static constexpr const char* Name = "my enum";   // used in load errors
//       static constexpr EnumName<MyEnum> names[] = {{MyEnum::A, "A"}, ...};
//   };
// Enums without one are read and written as numbers.
template <class E>
struct EnumNames {};

template <class E>
concept HasEnumNames = requires {
    EnumNames<E>::Name;
    EnumNames<E>::names;
};

// Reads a word from `table` (or the value's number); anything else is a
// FieldError that lists the words.
template <class E, size_t N>
E ReadNamedEnum(const nlohmann::json& j, const EnumName<E> (&table)[N]) {
    if (j.is_string()) {
        for (const auto& e : table)
            if (j.get<std::string>() == e.name) return e.value;
    } else if (j.is_number_integer()) {
        for (const auto& e : table)
            if (j.get<int>() == static_cast<int>(e.value)) return e.value;
    }
    std::string names;
    for (const auto& e : table) names += (names.empty() ? "" : ", ") + std::string(e.name);
    throw FieldError("expected one of " + names + ", got " + j.dump());
}

template <class E, size_t N>
nlohmann::json WriteNamedEnum(E v, const EnumName<E> (&table)[N]) {
    for (const auto& e : table)
        if (e.value == v) return e.name;
    return static_cast<int>(v);
}

}  // namespace engine
