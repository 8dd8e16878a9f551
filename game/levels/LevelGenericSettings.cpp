/*
 * Copies a level's stop poses onto the stop controller and restarts the path to the pick-up. That
 * restart has two ways in: a delayed call to SetExtPathsFal, and the intro's completion event, to
 * which Start subscribes.
 */
#include "game/levels/LevelGenericSettings.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/passengers/StopController.h"
#include "game/presentation/AnimCamContoller.h"

namespace game {

namespace {
void CopyPose(const engine::Ref<engine::GameObject>& from,
              const engine::Ref<engine::GameObject>& to) {
    // With either end missing, the target keeps the pose it had.
    if (!from || !to) return;
    to->transform().SetPositionAndRotation(from->transform().position(),
                                           from->transform().rotation());
}
void Restart(const engine::Ref<engine::GameObject>& o) {
    engine::SetActiveIfAlive(o, false);
    engine::SetActiveIfAlive(o, true);
}
}  // namespace

void LevelGenericSettings::Start() {
    // With no such component under the intro object nothing is subscribed, and the intro's end
    // restarts no path.
    if (auto* intro = engine::FindInChildren<AnimCamContoller>(LevelStartAnim))
        intro->OnAnimComplete.AddListener([this] { OnStartAnimComplete(); }, this);
}

void LevelGenericSettings::SetPickDropPositions(StopController* sc) {
    if (!sc) return;
    CopyPose(PickStopPos, sc->PickUpStop);
    CopyPose(DropStopPos, sc->DropStop);
}

void LevelGenericSettings::InvokeSetExtraPathsFalse(float wait) {
    // The string is the name under which the method is registered as an op below; keep the two the
    // same.
    Invoke("SetExtPathsFal", wait);
}

void LevelGenericSettings::SetExtPathsFal() {
    engine::SetActiveIfAlive(PathToDrop, false);
    engine::SetActiveIfAlive(PathToPickUp, false);
    if (GameManager* gm = ReferenceManager::CurrentGameManager())
        engine::SetActiveIfAlive(gm->FuelStationsIndicators, true);
    // Unlike the restart at the intro's end, this also shows a path that was hidden before.
    engine::SetActiveIfAlive(PathToPickUp, true);
}

void LevelGenericSettings::OnStartAnimComplete() {
    // The state in the hierarchy counts, so a path that is on under a hidden parent is left alone
    // too.
    if (PathToPickUp && PathToPickUp->activeInHierarchy()) Restart(PathToPickUp);
}

}  // namespace game

using game::LevelGenericSettings;

KERBSIDE_COMPONENT(LevelGenericSettings, "LevelGenericSettings") {
    game::LevelSettings::DescribeFields(type);
    type.Op("InvokeSetExtraPathsFalse", &LevelGenericSettings::InvokeSetExtraPathsFalse)
        .Op("SetExtPathsFal", &LevelGenericSettings::SetExtPathsFal)
        .Op("OnStartAnimComplete", &LevelGenericSettings::OnStartAnimComplete);
}
