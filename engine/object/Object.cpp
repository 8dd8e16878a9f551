/*
 * Gives each object a slot in a process-wide table and turns ids back into pointers. The
 * constructor reuses a freed slot or grows the table, the destructor advances the slot's
 * generation before offering the index again, and Resolve compares generations, so a stale id
 * yields null.
 */
#include "engine/object/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// All objects live on the main thread, so the table needs no lock.
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so index 0 never resolves
    std::vector<uint32_t> free;
    size_t live = 0;
};

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() {
    Table& t = GetTable();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    // If slot 5 is freed at generation 1, its next object gets {5, 2}, and the old {5, 1} no
    // longer matches.
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = GetTable();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    // Wrap-around skips 0, which Resolve treats as no object.
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(id_.index);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.generation == 0) return nullptr;
    Table& t = GetTable();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
    return GetTable().live;
}

}  // namespace engine
