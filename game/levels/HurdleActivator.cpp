/*
 * Draws a list of distinct variant indices, one for each hurdle position, and then swaps each
 * position's placeholder for a copy of its variant. The draw finishes before the first swap, and a
 * failed count check leaves the level untouched.
 */
#include "game/levels/HurdleActivator.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"

namespace game {

void HurdleActivator::Start() {
    totalToActivate = static_cast<int>(HurdlePositions.size());
    totalHurdleVarients = static_cast<int>(AllHurdles.size());
    uniqueRandomList.clear();
    // Distinct variants for more positions than variants cannot be drawn.
    if (totalHurdleVarients < std::max(totalToActivate, 1)) {
        engine::Log::Error("HurdleActivator on '" + gameObject()->Path() +
                           "': " + std::to_string(totalToActivate) + " positions but " +
                           std::to_string(totalHurdleVarients) +
                           " hurdle variants; the placeholders stay");
        return;
    }
    // Repeated numbers are dropped and drawn again: with 5 variants and 3 positions, draws of 4,
    // 4, 1, 0 give the list 4, 1, 0. The body runs once even for zero positions, which is why the
    // check above asks for at least one variant.
    do {
        MyNumber = engine::Engine::Current().random().Range(0, totalHurdleVarients);
        if (std::find(uniqueRandomList.begin(), uniqueRandomList.end(), MyNumber) ==
            uniqueRandomList.end())
            uniqueRandomList.push_back(MyNumber);
    } while (static_cast<int>(uniqueRandomList.size()) < totalToActivate);

    for (int i = 0; i < totalToActivate; ++i) {
        engine::GameObject* position = HurdlePositions[static_cast<size_t>(i)].Get();
        engine::GameObject* variant =
            AllHurdles[static_cast<size_t>(uniqueRandomList[static_cast<size_t>(i)])].Get();
        // An empty reference on either side skips the pair, so that position keeps its
        // placeholder.
        if (!position || !variant) continue;
        if (position->transform().childCount() > 0)
            engine::Destroy(position->transform().GetChild(0));
        engine::Instantiate(*variant, position);
    }
}

}  // namespace game

using game::HurdleActivator;

KERBSIDE_COMPONENT(HurdleActivator, "HurdleActivator") {
    type.Field("AllHurdles", &HurdleActivator::AllHurdles)
        .Field("HurdlePositions", &HurdleActivator::HurdlePositions);
}
