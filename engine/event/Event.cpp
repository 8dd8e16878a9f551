/*
 * Runs data-defined bindings and code listeners, and converts the bindings to and from JSON. Read
 * resolves each target and checks its operation and argument at load time; Invoke looks the
 * operation up again by name, calls it, and then runs the listeners. Each Event owns an alive_
 * token that its Connections watch weakly, so a Connection can tell that its Event is gone before
 * using the pointer. Listener ids link the two and are not reused within an Event.
 */
#include "engine/event/Event.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

Connection::Connection(Connection&& o) noexcept
    : alive_(std::move(o.alive_)), event_(o.event_), id_(o.id_) {
    // The source lets go, or its destructor would remove the listener that now belongs to this
    // connection.
    o.event_ = nullptr;
}

Connection& Connection::operator=(Connection&& o) noexcept {
    if (this != &o) {
        // Whatever this connection held is removed first; the self test keeps a self-move from
        // dropping its own listener.
        Disconnect();
        alive_ = std::move(o.alive_);
        event_ = o.event_;
        id_ = o.id_;
        o.event_ = nullptr;
    }
    return *this;
}

void Connection::Disconnect() {
    // event_ dangles once the event is destroyed, so the token is tested before the pointer is
    // used. Clearing event_ afterwards makes a second call do nothing.
    if (event_ && !alive_.expired()) event_->Remove(id_);
    event_ = nullptr;
}

bool Connection::Connected() const {
    if (!event_ || alive_.expired()) return false;
    // The list is searched because RemoveAllListeners can drop the listener while this connection
    // still points at the event.
    for (auto& l : event_->listeners_)
        if (l.id == id_) return true;
    return false;
}

Event::Event() : alive_(std::make_shared<int>(0)) {}
// The copy gets its own token, so connections made on the original follow the original's lifetime
// only.
Event::Event(const Event& other) : bindings_(other.bindings_), alive_(std::make_shared<int>(0)) {}
Event& Event::operator=(const Event& other) {
    if (this != &other) {
        bindings_ = other.bindings_;
        // nextId_ and the token are kept, so older connections find their ids gone and cannot hit
        // a listener added later.
        listeners_.clear();
    }
    return *this;
}
Event::~Event() = default;

void Event::Invoke() {
    // Copies: a call may add or remove listeners, or destroy this event's owner.
    std::vector<Binding> bindings = bindings_;
    // Listeners added during the calls below first run on the next Invoke.
    std::vector<Listener> listeners = listeners_;
    std::weak_ptr<int> alive = alive_;
    for (auto& b : bindings) {
        Component* c = b.target.Get();
        if (!c) continue;
        if (const OpInfo* op = c->Type().FindOp(b.op)) op->call(*c, b.arg);
    }
    for (auto& l : listeners) {
        // An earlier call may have destroyed this event. The weak token is a local, so it can
        // still be tested before listeners_ is read.
        if (alive.expired()) return;
        // Skip listeners removed by an earlier call of this same Invoke.
        bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                 [&](const Listener& x) { return x.id == l.id; });
        if (!still) continue;
        if (l.hasOwner && !Object::Resolve(l.owner)) continue;
        l.fn();
    }
}

void Event::AddListener(std::function<void()> fn, const Object* owner) {
    // The owner is kept as an id and resolved at each call, so no pointer to it can go stale.
    // hasOwner tells a listener without an owner from one whose owner is gone.
    listeners_.push_back(
        {nextId_++, std::move(fn), owner ? owner->Id() : ObjectId{}, owner != nullptr});
}

void Event::RemoveAllListeners() {
    listeners_.clear();
}

Connection Event::Connect(std::function<void()> fn) {
    uint64_t id = nextId_++;
    listeners_.push_back({id, std::move(fn), ObjectId{}, false});
    return Connection(alive_, this, id);
}

void Event::Remove(uint64_t id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

namespace {

Arg ReadArg(const nlohmann::json& j, ArgKind kind, LoadContext& c) {
    switch (kind) {
        case ArgKind::None:
            return std::monostate{};
        case ArgKind::Bool:
            return FieldCodec<bool>::Read(j, c);
        case ArgKind::Int:
            return FieldCodec<int>::Read(j, c);
        case ArgKind::Float:
            return FieldCodec<float>::Read(j, c);
        case ArgKind::Text:
            return FieldCodec<std::string>::Read(j, c);
        case ArgKind::Object:
            return FieldCodec<Ref<GameObject>>::Read(j, c);
    }
    return std::monostate{};
}

// get_if matches the exact stored type, so an int is not written as a bool or a float; an empty
// argument becomes null.
nlohmann::json WriteArg(const Arg& a, SaveContext& c) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* r = std::get_if<Ref<GameObject>>(&a)) return c.EncodeObject(r->Get());
    return nullptr;
}

}  // namespace

Event FieldCodec<Event>::Read(const nlohmann::json& j, LoadContext& c) {
    if (!j.is_array()) throw FieldError("expected a list of event bindings");
    Event e;
    // Any other key is an error, so a misspelled one is reported; "comment" is allowed but not
    // read here.
    static const std::set<std::string> kKeys = {"object", "component", "template", "target",
                                                "op",     "arg",       "comment"};
    for (size_t k = 0; k < j.size(); ++k) {
        const auto& b = j[k];
        std::string where = "binding " + std::to_string(k) + ": ";
        if (!b.is_object() || !b.contains("op") || !b["op"].is_string())
            throw FieldError(where + "needs \"op\" (the operation name)");
        for (auto& [key, value] : b.items())
            if (!kKeys.count(key)) throw FieldError(where + "unknown key \"" + key + "\"");
        std::string op = b["op"].get<std::string>();
        where = "binding " + std::to_string(k) + " (operation '" + op + "'): ";
        Component* target = nullptr;
        try {
            // Write stores the reference under "target"; a binding without that key carries the
            // reference fields itself.
            const nlohmann::json& ref = b.contains("target") ? b["target"] : b;
            target = c.ResolveComponent(
                ref, [&](Component* x) { return x->Type().FindOp(op) != nullptr; },
                "component with that operation");
        } catch (const FieldError& err) {
            // The prefix names the binding's index and operation. One bad binding rejects the
            // whole list, since the partly built Event is dropped.
            throw FieldError(where + err.what());
        }
        // Looked up on the resolved component, because its argument kind decides how "arg" is
        // parsed and which default applies.
        const OpInfo* info = target->Type().FindOp(op);
        if (!info)
            throw FieldError(where + "'" + target->TypeName() + "' has no operation '" + op + "'");
        Arg arg;
        if (b.contains("arg")) {
            if (info->arg == ArgKind::None)
                throw FieldError(where + "operation '" + op + "' takes no argument");
            try {
                arg = ReadArg(b["arg"], info->arg, c);
            } catch (const FieldError& err) {
                throw FieldError(where + "argument of '" + op + "': " + err.what());
            }
        } else if (info->arg == ArgKind::Float) {
            arg = 0.0f;  // bound operations with a value always carry one
        } else if (info->arg == ArgKind::Int) {
            arg = 0;
        } else if (info->arg == ArgKind::Bool) {
            arg = false;
        } else if (info->arg == ArgKind::Text) {
            arg = std::string();
        }
        e.AddBinding({Ref<Component>(target), op, arg});
    }
    return e;
}

nlohmann::json FieldCodec<Event>::Write(const Event& e, SaveContext& c) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& b : e.Bindings()) {
        if (!b.target) continue;  // its target is gone; a copy keeps only live bindings
        nlohmann::json x;
        x["target"] = c.EncodeComponent(b.target.Get());
        x["op"] = b.op;
        // A default filled in by Read is written out too, so a binding loaded without "arg" for a
        // Float operation is saved with 0.0.
        if (!std::holds_alternative<std::monostate>(b.arg)) x["arg"] = WriteArg(b.arg, c);
        out.push_back(x);
    }
    return out;
}

}  // namespace engine
