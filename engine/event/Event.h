#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/reflect/Arg.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

class Component;
class Event;

// Disconnects its listener when it goes out of scope (or on Disconnect()).
class Connection {
public:
    Connection() = default;
    Connection(Connection&& o) noexcept;
    Connection& operator=(Connection&& o) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }
    void Disconnect();
    bool Connected() const;

private:
    friend class Event;
    Connection(std::weak_ptr<void> alive, Event* event, uint64_t id)
        : alive_(std::move(alive)), event_(event), id_(id) {}
    std::weak_ptr<void> alive_;
    Event* event_ = nullptr;
    uint64_t id_ = 0;
};

// An ordered list of things to call. Bindings come from scene data (object,
// component, operation and an optional argument); listeners are added in
// code. Invoke calls the bindings first, then the listeners, each in the
// order added; a binding or listener whose owner was destroyed is skipped.
class Event {
public:
    struct Binding {
        Ref<Component> target;
        std::string op;
        Arg arg;
    };

    Event();
    Event(const Event& other);  // copies bindings only; listeners stay with the original
    Event& operator=(const Event& other);
    ~Event();

    void Invoke();

    // Stays until RemoveAllListeners or the end of the scene. With an owner,
    // the listener is skipped once that object is destroyed.
    void AddListener(std::function<void()> fn, const Object* owner = nullptr);
    // Removes code listeners only; scene bindings stay.
    void RemoveAllListeners();
    // A listener removed when the returned connection is dropped.
    [[nodiscard]] Connection Connect(std::function<void()> fn);

    void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
    const std::vector<Binding>& Bindings() const { return bindings_; }
    size_t ListenerCount() const { return listeners_.size(); }

private:
    friend class Connection;
    struct Listener {
        uint64_t id;
        std::function<void()> fn;
        ObjectId owner;
        bool hasOwner;
    };
    void Remove(uint64_t id);

    std::vector<Binding> bindings_;
    std::vector<Listener> listeners_;
    uint64_t nextId_ = 1;
    std::shared_ptr<int> alive_;
};

// Scene data form: a list of {"object": path, "component": type (optional),
// "op": name, "arg": value (optional)}.
template <>
struct FieldCodec<Event> {
    static constexpr const char* Name = "event";
    static Event Read(const nlohmann::json& j, LoadContext& c);
    static nlohmann::json Write(const Event& e, SaveContext& c);
};

}  // namespace engine
