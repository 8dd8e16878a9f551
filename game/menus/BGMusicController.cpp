#include "game/menus/BGMusicController.h"

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/state/StaticVariables.h"
#include "game/state/TrialPrefs.h"

namespace game {
namespace {
// Reads as empty once that component is destroyed.
engine::Ref<BGMusicController> g_instance;
}  // namespace

BGMusicController* BGMusicController::Instance() {
    return g_instance.Get();
}

void BGMusicController::Awake() {
    if (g_instance && g_instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    g_instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void BGMusicController::ChangeMusicClip_Menu() {
    currentClip = "menu";
}
void BGMusicController::ChangeMusicClip_GamePlay() {
    currentClip = "gameplay";
}

void BGMusicController::ResetTrialTrainLevelStatus() {
    engine::Prefs::SetInt(StaticVariables::LevelTrialAwardedPrefs, 0);
}

void BGMusicController::ResetFreeDrivePrefs() {
    TrialPrefs::ClearAndRestoreVehicle();
}

void BGMusicController::OnApplicationQuit() {
    // A play-once level or a free trial never outlives the run.
    ResetTrialTrainLevelStatus();
    ResetFreeDrivePrefs();
}

}  // namespace game

using game::BGMusicController;

KERBSIDE_COMPONENT(BGMusicController, "BGMusicController") {
    type.Op("ChangeMusicClip_Menu", &BGMusicController::ChangeMusicClip_Menu)
        .Op("ChangeMusicClip_GamePlay", &BGMusicController::ChangeMusicClip_GamePlay)
        .Op("ResetTrialTrainLevelStatus", &BGMusicController::ResetTrialTrainLevelStatus)
        .Op("ResetFreeDrivePrefs", &BGMusicController::ResetFreeDrivePrefs);
}
