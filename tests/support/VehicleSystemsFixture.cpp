#include "support/VehicleSystemsFixture.h"

#include "engine/object/GameObject.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/vehicle/FuelController.h"

namespace testing_support {

using nlohmann::json;

namespace {
json& Named(json& objects, const std::string& name) {
    for (json& o : objects)
        if (o["name"] == name) return o;
    ADD_FAILURE() << "no object '" << name << "'";
    static json none;
    return none;
}
json& TypeIn(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c["type"] == type) return c;
    ADD_FAILURE() << "no " << type << " on '" << object["name"] << "'";
    static json none;
    return none;
}
json Panel(const std::string& name) {
    return {{"name", name}, {"active", false}};
}
}  // namespace

void VehicleSystemsFixture::SetUp() {
    LevelFixture::SetUp();
    json scene = ReadScene();
    json& objects = scene["objects"];

    json& hudObject = Named(objects, "HUD");
    json& hud = TypeIn(hudObject, "UIController")["fields"];
    hudObject["children"].push_back({{"name", "Fuel"}, {"template", "vehicle/FuelController"}});
    for (const char* panel : {"CheckPointAheadInd", "CamSnapPanel"}) {
        hudObject["children"].push_back(Panel(panel));
        hud[panel] = {{"object", std::string("HUD/") + panel}};
    }
    hudObject["children"].push_back(
        {{"name", "RejoinConvoyInstPanel"},
         {"active", false},
         {"children", json::array({{{"name", "Timer"}, {"template", "ui/Text"}}})}});
    hud["RejoinConvoyInstPanel"] = {{"object", "HUD/RejoinConvoyInstPanel"}};
    hud["RejoinConvoytimer_Txt"] = {{"object", "HUD/RejoinConvoyInstPanel/Timer"},
                                    {"component", "Text"}};

    json& registry = TypeIn(Named(objects, "ReferenceManager"), "ReferenceManager")["fields"];
    registry["FuelController"] = {{"object", "HUD/Fuel"}, {"component", "FuelController"}};

    json& pumps = Named(Named(objects, "Environment")["children"], "PetrolPumps");
    pumps["children"].push_back(
        {{"name", "Pump0"}, {"template", "furniture/FuelPump"}, {"position", {kPumpX, 0, kPumpZ}}});
    json& gm = TypeIn(Named(objects, "GameManager"), "GameManager")["fields"];
    gm["AllFuelFillTriggers"][0] = {{"object", "Environment/PetrolPumps/Pump0/Trigger"}};
    WriteScene(scene);
}

void VehicleSystemsFixture::StartDriving() {
    LoadGamePlay(0, 0);
    Frames(1);
    StartEngine();
    Script()->OnAnimSkipPressed();
    game::UIController* hud = Hud();
    ASSERT_TRUE(RunUntil([&] { return hud->ObjectivePanel->activeSelf(); }, 2));
    hud->ObjectivePanelOkPressed();
}

game::FuelController* VehicleSystemsFixture::Fuel() {
    game::ReferenceManager* refs = game::ReferenceManager::Instance();
    return refs ? refs->FuelController.Get() : nullptr;
}

engine::GameObject* VehicleSystemsFixture::Pump() {
    return engine::GameObject::Find("Environment/PetrolPumps/Pump0");
}

}  // namespace testing_support
