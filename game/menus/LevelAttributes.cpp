/*
 * Fills a level's title, description, star goals, time and reward from the settings stored in its
 * template. ReadLevelData turns the mode and levelID into a template name, checks that the file
 * exists, then searches the template's components for a LevelSettings. It returns true only when
 * one was found; otherwise the title and number are set and the other texts stay blank, apart from
 * the practice notice for a missing file.
 */
#include "game/menus/LevelAttributes.h"

#include <cstdio>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/levels/LevelSettings.h"
#include "game/state/StaticVariables.h"

namespace game {

// Career with number 7 gives "levels/career/LevelCareer07". The asset root and ".json" are not
// part of the name; ReadLevelData adds them for its file check.
std::string LevelAttributes::TemplateName(Modes mode, int number) {
    const char* folder = nullptr;
    const char* prefix = nullptr;
    switch (mode) {
        case Modes::Career:
            folder = "career", prefix = "LevelCareer";
            break;
        case Modes::Parking:
            folder = "parking", prefix = "LevelParking";
            break;
        case Modes::Delivery:
            folder = "delivery", prefix = "LevelDelivery";
            break;
        // An empty name tells ReadLevelData that this mode has no templates.
        default:
            return "";
    }
    char digits[16];
    // Pads to two digits but never cuts: 7 gives "07" and 120 gives "120".
    std::snprintf(digits, sizeof digits, "%02d", number);
    return std::string("levels/") + folder + "/" + prefix + digits;
}

bool LevelAttributes::ReadLevelData(Modes mode) {
    LevelTitle = "LEVEL " + StaticVariables::ToDualDigit(levelID);
    // Cleared before anything can fail, so a second read that finds no settings does not keep the
    // texts of the first.
    LevelDesc = Star_1_Obj = Star_2_Obj = Star_3_Obj = LevelTime = LevelReward = "";
    engine::SetTextIfAlive(LevelNoTxt, std::to_string(levelID));
    std::string name = TemplateName(mode, levelID);
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (name.empty() || !e) return false;
    std::error_code ec;
    // With an error_code, a file system error does not throw; exists returns false and the level
    // counts as not built yet.
    if (!std::filesystem::exists(e->config().assetRoot / "templates" / (name + ".json"), ec)) {
        LevelDesc = "This level is still being built: it plays as a practice drive.";
        return false;
    }
    try {
        engine::GameObject& level = e->templates().Get(name);
        // Career, bonus and Delivery levels keep their settings on a
        // LevelGenericSettings; other families on their script.
        const LevelSettings* s = nullptr;
        // The cast matches any component derived from LevelSettings, and the first match wins.
        // Each miss sets s back to null, so a search without a match ends with null.
        for (const auto& c : level.Components())
            if ((s = dynamic_cast<const LevelSettings*>(c.get()))) break;
        if (!s) {
            engine::Log::Warning("level grid: " + name + " has no level settings");
            return false;
        }
        LevelDesc = s->LevelStartInst;
        Star_1_Obj = s->ObjStar_1;
        Star_2_Obj = s->ObjStar_2;
        Star_3_Obj = s->ObjStar_3;
        char time[32];
        // 2 minutes and 5 seconds give "02:05".
        std::snprintf(time, sizeof time, "%02d:%02d", s->Minutes, s->Seconds);
        LevelTime = time;
        LevelReward = std::to_string(s->CashReward);
        return true;
    } catch (const engine::SceneLoadError& err) {
        // A template that exists but fails to load is logged and reported as false, so the load
        // error does not reach the caller.
        engine::Log::Error(std::string("level grid: ") + err.what());
        return false;
    }
}

}  // namespace game

using game::LevelAttributes;

KERBSIDE_COMPONENT(LevelAttributes, "LevelAttributes") {
    type.Field("levelID", &LevelAttributes::levelID)
        .Field("LevelTitle", &LevelAttributes::LevelTitle)
        .Field("LevelDesc", &LevelAttributes::LevelDesc)
        .Field("Star_1_Obj", &LevelAttributes::Star_1_Obj)
        .Field("Star_2_Obj", &LevelAttributes::Star_2_Obj)
        .Field("Star_3_Obj", &LevelAttributes::Star_3_Obj)
        .Field("LevelBtnsImg", &LevelAttributes::LevelBtnsImg)
        .Field("LevelNoTxt", &LevelAttributes::LevelNoTxt)
        .Field("SelectedBackDropObject", &LevelAttributes::SelectedBackDropObject)
        .Field("UnlockLevelObj", &LevelAttributes::UnlockLevelObj)
        .Field("PlayLevelOnceBtn", &LevelAttributes::PlayLevelOnceBtn)
        .Field("RefTrans_UnlockLevelObj", &LevelAttributes::RefTrans_UnlockLevelObj)
        .Field("RefTrans_PlayLevelOnceBtn", &LevelAttributes::RefTrans_PlayLevelOnceBtn);
}
