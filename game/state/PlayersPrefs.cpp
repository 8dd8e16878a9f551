/*
 * Makes the default saved-progress keys at start-up and offers the cash and control-scheme
 * operations. Enabling a component adds it to the shared g_pending count, Start makes its keys and
 * takes it off again, and Ready tells readers whether the count is back to zero. The two flags in
 * each component keep that count balanced through repeated enabling and disabling. The cash and
 * control methods are static and work straight on Prefs, so they need no live component, but they
 * expect the keys to have been made.
 */
#include "game/state/PlayersPrefs.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/CashController.h"
#include "game/state/Achievement.h"
#include "game/state/Modes.h"
#include "game/state/StaticVariables.h"

namespace game {

using engine::Prefs;
using SV = StaticVariables;

namespace {
// The display exists only in some scenes, so having no CashController is normal and the saved
// amount is still changed.
void RefreshCashDisplay() {
    if (CashController* c = CashController::Instance()) c->UpdateCashDisplay();
}

// A garage holds a handful of vehicles; a count far beyond that is a slip in
// the scene and would make keys without end.
constexpr int kMostVehicles = 64;

// PlayersPrefs components alive that have not made their keys yet.
int g_pending = 0;
}  // namespace

bool PlayersPrefs::Ready() {
    return g_pending == 0;
}

void PlayersPrefs::OnEnable() {
    // Counts a component once. After Start made_ is set, so switching it off and on later cannot
    // turn Ready false again; one switched off before Start is counted afresh when it comes back.
    if (made_ || pending_) return;
    pending_ = true;
    ++g_pending;
}

// Switched off (or destroyed, which switches it off first) before it ran.
void PlayersPrefs::OnDisable() {
    Release();
}

void PlayersPrefs::Release() {
    // Both Start and OnDisable come here. The guard makes the second call do nothing, so g_pending
    // cannot fall below zero.
    if (!pending_) return;
    pending_ = false;
    --g_pending;
}

int PlayersPrefs::GetCash() {
    return Prefs::GetInt(SV::CashPrefs);
}

void PlayersPrefs::CreditCash(int cashValue) {
    Prefs::SetInt(SV::CashPrefs, Prefs::GetInt(SV::CashPrefs) + cashValue);
    RefreshCashDisplay();
}

// With 200 saved, debiting 500 stores -300, so a price check has to come before the call.
void PlayersPrefs::DebitCash(int cashValue) {
    Prefs::SetInt(SV::CashPrefs, Prefs::GetInt(SV::CashPrefs) - cashValue);
    RefreshCashDisplay();
}

// Only id 1 counts as the wheel; any other id is still stored as given, in the run state and in
// the save.
bool PlayersPrefs::SaveControlScheme(int id) {
    SV::currentControlid = id;
    Prefs::SetInt(SV::ControlIdPrefs, id);
    SV::SteeringWheel = id == 1;
    return SV::SteeringWheel;
}

int PlayersPrefs::GarageCount(const char* field, int value) const {
    // A count of -3 becomes 0 and 200 becomes 64. The scene's own field is left alone, so the
    // error is logged again each time the count is asked for.
    const int used = std::clamp(value, 0, kMostVehicles);
    if (used != value) {
        engine::Log::Error("PlayersPrefs on '" + gameObject()->name + "': " + field + " is " +
                           std::to_string(value) + " but a garage holds 0 to " +
                           std::to_string(kMostVehicles) + " vehicles; making keys for " +
                           std::to_string(used));
    }
    return used;
}

int PlayersPrefs::AchievementCount() const {
    // One key pair per achievement the game has: fewer leaves some unearnable
    // on the panel, more makes keys nothing can ever earn.
    if (totalAchievements == kAchievementCount) return kAchievementCount;
    // Only a mismatch gets this far: 8 stays 8, 12 becomes 10 and -1 becomes 0, each with an error
    // in the log.
    const int used = std::clamp(totalAchievements, 0, kAchievementCount);
    engine::Log::Error("PlayersPrefs on '" + gameObject()->name + "': totalAchievements is " +
                       std::to_string(totalAchievements) + " but the game has " +
                       std::to_string(kAchievementCount) + " achievements; making keys for " +
                       std::to_string(used));
    return used;
}

void PlayersPrefs::Start() {
    engine::Application::SetSleepTimeout(engine::Application::kNeverSleep);
    engine::Application::SetTargetFrameRate(TargetFPS);
    SV::ShowPrivacyPolicy = true;
    // Said once, at start-up, so the player is not surprised later.
    if (const std::string why = Prefs::CannotSaveReason(); !why.empty())
        engine::Log::Warning(why + ": progress cannot be saved this run");
    // Has to finish before Release below, because Ready turning true tells readers that the keys
    // exist.
    MakeAllPrefs();
    // Must follow MakeAllPrefs. UnlockALL writes the earned keys but not the claimed ones, and
    // once achievement 0 has its key MakeAllPrefs would skip both sets.
    if (isTesting) UnlockALL();
    made_ = true;
    Release();
}

void PlayersPrefs::MakeAllPrefs() {
    if (!Prefs::HasKey(SV::LevelsPrefs)) {
        // Parking's count is created only together with Career's, never alone.
        Prefs::SetInt(SV::LevelsPrefs, 1);
        Prefs::SetInt(SV::LevelsParkingPrefs, 1);
    }
    if (!Prefs::HasKey(SV::LevelsDeliveryPrefs)) Prefs::SetInt(SV::LevelsDeliveryPrefs, 1);
    if (!Prefs::HasKey(SV::CashPrefs)) Prefs::SetInt(SV::CashPrefs, startingCash);
    // Vehicle 0 is owned from the start, and its key stands for the whole set: while it exists, no
    // other vehicle key is written. On a new save a count of 3 writes 1, 0, 0.
    if (!Prefs::HasKey(SV::Key(SV::VehiclePrefs, 0))) {
        Prefs::SetInt(SV::Key(SV::VehiclePrefs, 0), 1);
        const int vehicles = GarageCount("totalVehicles", totalVehicles);
        for (int i = 1; i < vehicles; ++i) Prefs::SetInt(SV::Key(SV::VehiclePrefs, i), 0);
    }
    if (!Prefs::HasKey(SV::Key(SV::VehiclePrefsDelivery, 0))) {
        Prefs::SetInt(SV::Key(SV::VehiclePrefsDelivery, 0), 1);
        const int deliveries = GarageCount("totalDeliveryVehicles", totalDeliveryVehicles);
        for (int i = 1; i < deliveries; ++i) Prefs::SetInt(SV::Key(SV::VehiclePrefsDelivery, i), 0);
    }
    // The key of achievement 0 stands for both the earned and the claimed sets, so the two loops
    // must stay under the same test.
    if (!Prefs::HasKey(SV::Key(SV::AchievementPrefs, 0))) {
        const int achievements = AchievementCount();
        for (int a = 0; a < achievements; ++a) Prefs::SetInt(SV::Key(SV::AchievementPrefs, a), 0);
        for (int a = 0; a < achievements; ++a)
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

// Unlike MakeAllPrefs this overwrites, so with isTesting set each start puts cash back to 100000.
void PlayersPrefs::UnlockALL() {
    Prefs::SetInt(SV::CashPrefs, 100000);
    // Free and OpenWorld have no unlock key and are passed over; Career gets 30, Parking 40 and
    // Delivery 10.
    for (const ModeInfo& mode : AllModes())
        if (mode.unlockKey) Prefs::SetInt(*mode.unlockKey, mode.levelCount);
    const int vehicles = GarageCount("totalVehicles", totalVehicles);
    const int deliveries = GarageCount("totalDeliveryVehicles", totalDeliveryVehicles);
    const int achievements = AchievementCount();
    for (int i = 0; i < vehicles; ++i) Prefs::SetInt(SV::Key(SV::VehiclePrefs, i), 1);
    for (int i = 0; i < deliveries; ++i) Prefs::SetInt(SV::Key(SV::VehiclePrefsDelivery, i), 1);
    // Sets only the earned flags. The claimed flags keep their values, so an unclaimed reward
    // stays unclaimed.
    for (int a = 0; a < achievements; ++a) Prefs::SetInt(SV::Key(SV::AchievementPrefs, a), 1);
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
