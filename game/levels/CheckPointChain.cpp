/*
 * Leads the player through the child markers by rewriting the place of a RouteLine, then gives the
 * line back to the stop and switches on the stop's trigger. Lead() runs as a routine from Start
 * and measures progress solely by which markers are inactive.
 */
#include "game/levels/CheckPointChain.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/passengers/StopController.h"
#include "packages/roads/PlaceAnchor.h"
#include "packages/roads/RouteLine.h"

namespace game {

void CheckPointChain::Start() {
    StartRoutine(Lead());
}

int CheckPointChain::PastTaken() const {
    const engine::Transform& t = gameObject()->transform();
    // The scan runs backwards so the furthest marker taken decides. With markers 0 and 2 of 4
    // inactive it returns 3, and marker 1 is passed over.
    for (int i = t.childCount() - 1; i >= 0; --i)
        if (!t.GetChild(i)->activeSelf()) return i + 1;
    return 0;
}

std::string CheckPointChain::PlaceOf(int index) const {
    engine::GameObject* marker = gameObject()->transform().GetChild(index);
    auto* anchor = marker->GetComponent<packages::PlaceAnchor>();
    return anchor ? anchor->place : std::string();
}

engine::Routine CheckPointChain::Lead() {
    // The level's start step holds the stop triggers first.
    co_await engine::NextFrame();
    // A missing line costs only the guidance; the waiting and ArmStop() still run.
    packages::RouteLine* line = Path ? Path->GetComponent<packages::RouteLine>() : nullptr;
    if (!line)
        engine::Log::Error("CheckPointChain on '" + gameObject()->Path() +
                           "': no path indicator (a RouteLine) to lead with");
    // The stop's own place must be saved before the loop overwrites it.
    const std::string stop = line ? line->place : std::string();
    const int count = gameObject()->transform().childCount();
    next_ = PastTaken();
    while (next_ < count) {
        if (line) line->SetPlace(PlaceOf(next_));
        const int leading = next_;
        // Waiting for a value above the current one makes next_ grow on each pass, so the loop
        // ends.
        co_await engine::WaitUntil([this, leading] { return PastTaken() > leading; });
        next_ = PastTaken();
    }
    if (line) line->SetPlace(stop);
    ArmStop();
}

void CheckPointChain::ArmStop() {
    ReferenceManager* refs = ReferenceManager::Instance();
    StopController* stops = refs ? refs->StopController.Get() : nullptr;
    if (!stops) {
        engine::Log::Error("CheckPointChain on '" + gameObject()->Path() +
                           "': no stop controller to switch on");
        return;
    }
    engine::SetActiveIfAlive(Arms == Stop::PickUp ? stops->PickUpTrigger : stops->DropTrigger,
                             true);
}

}  // namespace game

using game::CheckPointChain;

KERBSIDE_COMPONENT(CheckPointChain, "CheckPointChain") {
    type.Field("Path", &CheckPointChain::Path).Field("Arms", &CheckPointChain::Arms);
}
