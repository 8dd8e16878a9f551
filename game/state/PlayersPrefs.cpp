#include "game/state/PlayersPrefs.h"

#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/CashController.h"
#include "game/state/Modes.h"
#include "game/state/StaticVariables.h"

namespace game {

using engine::Prefs;
using SV = StaticVariables;

namespace {
void RefreshCashDisplay() {
    if (CashController* c = CashController::Instance()) c->UpdateCashDisplay();
}
}  // namespace

int PlayersPrefs::GetCash() {
    return Prefs::GetInt(SV::CashPrefs);
}

void PlayersPrefs::CreditCash(int cashValue) {
    Prefs::SetInt(SV::CashPrefs, Prefs::GetInt(SV::CashPrefs) + cashValue);
    RefreshCashDisplay();
}

void PlayersPrefs::DebitCash(int cashValue) {
    Prefs::SetInt(SV::CashPrefs, Prefs::GetInt(SV::CashPrefs) - cashValue);
    RefreshCashDisplay();
}

bool PlayersPrefs::SaveControlScheme(int id) {
    SV::currentControlid = id;
    Prefs::SetInt(SV::ControlIdPrefs, id);
    SV::SteeringWheel = id == 1;
    return SV::SteeringWheel;
}

void PlayersPrefs::Start() {
    engine::Application::SetSleepTimeout(engine::Application::kNeverSleep);
    engine::Application::SetTargetFrameRate(TargetFPS);
    SV::ShowPrivacyPolicy = true;
    MakeAllPrefs();
    if (isTesting) UnlockALL();
}

void PlayersPrefs::MakeAllPrefs() {
    if (!Prefs::HasKey(SV::LevelsPrefs)) {
        // Parking's count is created only together with Career's, never alone.
        Prefs::SetInt(SV::LevelsPrefs, 1);
        Prefs::SetInt(SV::LevelsParkingPrefs, 1);
    }
    if (!Prefs::HasKey(SV::LevelsDeliveryPrefs)) Prefs::SetInt(SV::LevelsDeliveryPrefs, 1);
    if (!Prefs::HasKey(SV::CashPrefs)) Prefs::SetInt(SV::CashPrefs, startingCash);
    if (!Prefs::HasKey(SV::Key(SV::VehiclePrefs, 0))) {
        Prefs::SetInt(SV::Key(SV::VehiclePrefs, 0), 1);
        for (int i = 1; i < totalVehicles; ++i) Prefs::SetInt(SV::Key(SV::VehiclePrefs, i), 0);
    }
    if (!Prefs::HasKey(SV::Key(SV::VehiclePrefsDelivery, 0))) {
        Prefs::SetInt(SV::Key(SV::VehiclePrefsDelivery, 0), 1);
        for (int i = 1; i < totalDeliveryVehicles; ++i)
            Prefs::SetInt(SV::Key(SV::VehiclePrefsDelivery, i), 0);
    }
    if (!Prefs::HasKey(SV::Key(SV::AchievementPrefs, 0))) {
        for (int a = 0; a < totalAchievements; ++a)
            Prefs::SetInt(SV::Key(SV::AchievementPrefs, a), 0);
        for (int a = 0; a < totalAchievements; ++a)
            Prefs::SetInt(SV::Key(SV::AchievementClaimedPrefs, a), 0);
    }
    if (!Prefs::HasKey(SV::TotalRoutesOWPrefs)) Prefs::SetInt(SV::TotalRoutesOWPrefs, 0);
    if (!Prefs::HasKey(SV::TotalMilesDriven)) Prefs::SetInt(SV::TotalMilesDriven, 0);
    if (!Prefs::HasKey(SV::ControlIdPrefs)) Prefs::SetInt(SV::ControlIdPrefs, 0);
    if (!Prefs::HasKey(SV::MusicVolPrefs)) Prefs::SetFloat(SV::MusicVolPrefs, 0.17f);
    if (!Prefs::HasKey(SV::SoundVolPrefs)) Prefs::SetFloat(SV::SoundVolPrefs, 1.0f);
    if (!Prefs::HasKey(SV::currentGraphicsIndexPrefs))
        Prefs::SetInt(SV::currentGraphicsIndexPrefs, 1);
}

void PlayersPrefs::UnlockALL() {
    Prefs::SetInt(SV::CashPrefs, 100000);
    for (const ModeInfo& mode : AllModes())
        if (mode.unlockKey) Prefs::SetInt(*mode.unlockKey, mode.levelCount);
    for (int i = 0; i < totalVehicles; ++i) Prefs::SetInt(SV::Key(SV::VehiclePrefs, i), 1);
    for (int i = 0; i < totalDeliveryVehicles; ++i)
        Prefs::SetInt(SV::Key(SV::VehiclePrefsDelivery, i), 1);
    for (int a = 0; a < totalAchievements; ++a) Prefs::SetInt(SV::Key(SV::AchievementPrefs, a), 1);
}

}  // namespace game

using game::PlayersPrefs;

KERBSIDE_COMPONENT(PlayersPrefs, "PlayersPrefs") {
    type.Field("isTesting", &PlayersPrefs::isTesting)
        .Field("totalVehicles", &PlayersPrefs::totalVehicles)
        .Field("totalDeliveryVehicles", &PlayersPrefs::totalDeliveryVehicles)
        .Field("totalAchievements", &PlayersPrefs::totalAchievements)
        .Field("startingCash", &PlayersPrefs::startingCash)
        .Field("TargetFPS", &PlayersPrefs::TargetFPS)
        .Op("MakeAllPrefs", &PlayersPrefs::MakeAllPrefs)
        .Op("UnlockALL", &PlayersPrefs::UnlockALL);
}
