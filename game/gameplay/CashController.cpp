/*
 * Copies the saved cash amount from the preferences into the listed texts, at Start and whenever
 * UpdateCashDisplay is called again. The texts do not follow the preference by themselves, so a
 * change shows only after such a call.
 */
#include "game/gameplay/CashController.h"

#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/state/StaticVariables.h"

namespace game {
namespace {
// Reads as empty once that component is destroyed.
engine::Ref<CashController> g_instance;
}  // namespace

CashController* CashController::Instance() {
    return g_instance.Get();
}

// The latest component to wake replaces any earlier one as the instance.
void CashController::Awake() {
    g_instance = this;
}

void CashController::UpdateCashDisplay() {
    std::string value = std::to_string(engine::Prefs::GetInt(StaticVariables::CashPrefs));
    for (auto& t : CashTexts) engine::SetTextIfAlive(t, value);
}

}  // namespace game

using game::CashController;

KERBSIDE_COMPONENT(CashController, "CashController") {
    type.Field("CashTexts", &CashController::CashTexts)
        .Op("UpdateCashDisplay", &CashController::UpdateCashDisplay);
}
