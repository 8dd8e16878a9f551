/*
 * Lists the children once at Awake, then on every enabling turns the listed ones off and a fresh
 * random set on. Children added after Awake are not in the list, so they are neither hidden nor
 * picked.
 */
#include "game/presentation/behaviours/ActivateRandomObjects.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void ActivateRandomObjects::Awake() {
    AllObjects.clear();
    for (engine::GameObject* c : transform().children()) AllObjects.push_back(c);
}

void ActivateRandomObjects::OnEnable() {
    for (auto& o : AllObjects)
        if (o) o->SetActive(false);
    uniqueRandomList.clear();
    int count = static_cast<int>(AllObjects.size());
    if (count == 0) return;
    // At least one draw happens before the length is tested, and never more
    // distinct indexes are asked for than there are children.
    size_t wanted = static_cast<size_t>(std::clamp(totalToActivate, 1, count));
    // Repeated draws are thrown away: with a total of 3 among 5 children, draws of 2, 2, 0, 4 give
    // the list 2, 0, 4.
    do {
        int n = engine::Engine::Current().random().Range(0, count);
        if (std::find(uniqueRandomList.begin(), uniqueRandomList.end(), n) ==
            uniqueRandomList.end())
            uniqueRandomList.push_back(n);
    } while (uniqueRandomList.size() < wanted);
    for (int n : uniqueRandomList)
        if (auto* o = AllObjects[static_cast<size_t>(n)].Get()) o->SetActive(true);
}

}  // namespace game

using game::ActivateRandomObjects;

KERBSIDE_COMPONENT(ActivateRandomObjects, "ActivateRandomObjects") {
    type.Field("totalToActivate", &ActivateRandomObjects::totalToActivate);
}
