/*
 * Turns a KERBSIDE_COMPONENT block into a TypeInfo entry in the registry. The macro creates a
 * static TypeRegistration, which adds the entry, sets its frame calls and factory, and then runs
 * the block's body with a TypeBuilder. The builder's calls wrap member pointers in lambdas that
 * take a plain Component, so callers can read, write and invoke without knowing the class. Static
 * objects in different source files are built in no fixed order, so a base class is noted by type
 * here and linked later by TypeRegistry::ResolveBases.
 */
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/object/GameObject.h"
#include "engine/reflect/Arg.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

class GameObject;

namespace detail {
// Left undefined so that an Op whose parameter type has no specialisation fails to compile. From
// does not throw on an argument of another kind: int and float convert into each other, and other
// mismatches give false, zero, empty text or nullptr.
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool From(const Arg& a) { return std::holds_alternative<bool>(a) && std::get<bool>(a); }
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int From(const Arg& a) {
        if (auto* i = std::get_if<int>(&a)) return *i;
        // The cast drops the fraction, towards zero: 2.9 becomes 2 and -2.9 becomes -2.
        if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
        return 0;
    }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float From(const Arg& a) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
        return 0.0f;
    }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::Text;
    static std::string From(const Arg& a) {
        auto* s = std::get_if<std::string>(&a);
        return s ? *s : std::string();
    }
};
template <>
struct ArgTraits<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static GameObject* From(const Arg& a) {
        auto* r = std::get_if<Ref<GameObject>>(&a);
        return r ? r->Get() : nullptr;
    }
};
}  // namespace detail

// Declares a component class's fields and operations. Used only inside
// KERBSIDE_COMPONENT blocks.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field read from scene data and copied with the object.
    template <class F, class C>
    TypeBuilder& Field(const char* name, F C::*member) {
        // C is deduced as the class that declares the member, which for an inherited field is a
        // base of T even when written as &T::field.
        static_assert(std::is_base_of_v<C, T>, "field must belong to the class or a base");
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<F>::Name;
        // The cast to T is unchecked, so the caller must pass a component that really is a T. If
        // the codec throws, the assignment does not happen and the member keeps its old value.
        f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            static_cast<T&>(c).*member = FieldCodec<F>::Read(j, ctx);
        };
        f.write = [member](const Component& c, SaveContext& ctx) {
            return FieldCodec<F>::Write(static_cast<const T&>(c).*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field behind a setter, for values whose change must be acted on.
    template <class F, class C, class G>
    TypeBuilder& Property(const char* name, G (C::*getter)() const, void (C::*setter)(F)) {
        using V = std::decay_t<F>;
        // V is the setter's parameter type without reference and const, so a setter taking const
        // std::string& uses FieldCodec<std::string>.
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<V>::Name;
        f.read = [setter](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            (static_cast<T&>(c).*setter)(FieldCodec<V>::Read(j, ctx));
        };
        f.write = [getter](const Component& c, SaveContext& ctx) {
            // The cast allows the getter to return another type than the setter takes, as long as
            // it converts to V.
            return FieldCodec<V>::Write(static_cast<V>((static_cast<const T&>(c).*getter)()), ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An operation callable from events in scene data and by delayed calls.
    template <class R, class C>
    TypeBuilder& Op(const char* name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        // The operation's return value is dropped. The signature matches non-const methods; a
        // const one does not fit this overload.
        info_.ops.push_back(
            {name, ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class R, class C, class A>
    TypeBuilder& Op(const char* name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using V = std::decay_t<A>;
        // From returns a temporary, so an operation taking const std::string& may use it during
        // the call but must copy what it wants to keep.
        info_.ops.push_back({name, detail::ArgTraits<V>::kind, [fn](Component& c, const Arg& a) {
                                 (static_cast<T&>(c).*fn)(detail::ArgTraits<V>::From(a));
                             }});
        return *this;
    }

    // Inherits the base class's fields and operations.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Records the type alone; `base` stays null until ResolveBases runs. There is room for one
        // base, so a second call replaces the first.
        info_.baseType = std::type_index(typeid(B));
        return *this;
    }

    TypeBuilder& ExecutionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

private:
    TypeInfo& info_;
};

// The frame calls T has code of its own for. One it leaves to Component is
// empty, so the world need not make it; one it hides (private, overloaded)
// counts as its own.
template <class T>
struct FrameCallsOf {
    // When nothing between T and Component redeclares a call, &T::Update still has the type void
    // (Component::*)() and picks this overload. A redeclaration changes the class in that type,
    // and the template below is chosen. A class that overrides just Update and OnGUI gets 2 | 8 =
    // 10.
    static constexpr bool Own(void (Component::*)()) { return false; }
    template <class M>
    static constexpr bool Own(M) {
        return true;
    }
    static constexpr unsigned Value() {
        unsigned bits = 0;
// Pastes the call's name onto TypeInfo's bit, so Update uses kUpdate. A new frame call needs an
// enumerator there, a place in kAllFrameCalls and a line below.
#define KERBSIDE_FRAME_CALL(Call)                     \
    if constexpr (requires { &T::Call; }) {           \
        if (Own(&T::Call)) bits |= TypeInfo::k##Call; \
    } else {                                          \
        bits |= TypeInfo::k##Call;                    \
    }
        KERBSIDE_FRAME_CALL(FixedUpdate)
        KERBSIDE_FRAME_CALL(Update)
        KERBSIDE_FRAME_CALL(LateUpdate)
        KERBSIDE_FRAME_CALL(OnGUI)
#undef KERBSIDE_FRAME_CALL
        return bits;
    }
};

template <class T>
struct TypeRegistration {
    TypeRegistration(const char* name, void (*describe)(TypeBuilder<T>&)) {
        TypeInfo& info = TypeRegistry::Get().Add(name, std::type_index(typeid(T)));
        info.frameCalls = FrameCallsOf<T>::Value();
        // `new T()` does not compile for an abstract class, so the branch has to be removed at
        // compile time. Other classes need a default constructor that can be reached from here.
        if constexpr (!std::is_abstract_v<T>) {
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        TypeBuilder<T> builder(info);
        describe(builder);
    }
};

}  // namespace engine

#define KERBSIDE_CAT2(a, b) a##b
#define KERBSIDE_CAT(a, b) KERBSIDE_CAT2(a, b)

// Registers a component class once, at the bottom of its source file:
//
//     KERBSIDE_COMPONENT(GameManager, "GameManager") {
//         type.Field("totalVehicles", &GameManager::totalVehicles)
//             .Op("StopVehicle", &GameManager::StopVehicle);
//     }
#define KERBSIDE_COMPONENT(Class, Name)                                                            \
    static void KERBSIDE_CAT(kerbside_describe_, __LINE__)(::engine::TypeBuilder<Class>&);         \
    static const ::engine::TypeRegistration<Class> KERBSIDE_CAT(kerbside_registration_, __LINE__){ \
        Name, &KERBSIDE_CAT(kerbside_describe_, __LINE__)};                                        \
    static void KERBSIDE_CAT(kerbside_describe_,                                                   \
                             __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Class> & type)
