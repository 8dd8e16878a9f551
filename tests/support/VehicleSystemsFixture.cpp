/*
 * Adds the fuel system, a petrol pump, HUD panels and a raised test yard to the gameplay scene's
 * JSON, then drives the player's bus in it. SetUp edits the scene in memory and writes it back at
 * the end. StartDriving loads the level, goes through its opening steps and measures the height at
 * which the bus rests. DriveBusAt relies on that height, so StartDriving has to run first.
 */
#include "support/VehicleSystemsFixture.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/vehicle/FuelController.h"

namespace testing_support {

using nlohmann::json;

namespace {
// Returns a reference into the scene, so edits through it change the scene itself. A missing name
// marks the test as failed but doesn't stop it; the placeholder is static so that the returned
// reference stays valid.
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
    json& registry = TypeIn(Named(objects, "ReferenceManager"), "ReferenceManager")["fields"];
    if (!registry.contains("FuelController")) {
        hudObject["children"].push_back({{"name", "Fuel"}, {"template", "vehicle/FuelController"}});
        registry["FuelController"] = {{"object", "HUD/Fuel"}, {"component", "FuelController"}};
    }
    for (const char* panel : {"CheckPointAheadInd", "CamSnapPanel"}) {
        if (hud.contains(panel)) continue;
        hudObject["children"].push_back(Panel(panel));
        hud[panel] = {{"object", std::string("HUD/") + panel}};
    }
    // The timer's key stands for the pair: if it is missing, both the panel and its text are
    // added.
    if (!hud.contains("RejoinConvoytimer_Txt")) {
        hudObject["children"].push_back(
            {{"name", "RejoinConvoyInstPanel"},
             {"active", false},
             {"children", json::array({{{"name", "Timer"}, {"template", "ui/Text"}}})}});
        hud["RejoinConvoyInstPanel"] = {{"object", "HUD/RejoinConvoyInstPanel"}};
        hud["RejoinConvoytimer_Txt"] = {{"object", "HUD/RejoinConvoyInstPanel/Timer"},
                                        {"component", "Text"}};
    }

    // The box is 1 m thick and centred 0.5 m below the object, so its top lies at y = kYardY =
    // 300. Appending can move the array's elements, so hudObject, hud and registry must not be
    // used from here on.
    objects.push_back(
        {{"name", "TestYard"},
         {"tag", "Road"},
         {"position", {0, kYardY, 0}},
         {"components",
          json::array({{{"type", "BoxCollider"},
                        {"fields", {{"center", {0, -0.5, 0}}, {"size", {400, 1, 400}}}}}})}});

    json& pumps = Named(Named(objects, "Environment")["children"], "PetrolPumps");
    pumps["children"].push_back({{"name", "Pump0"},
                                 {"template", "furniture/FuelPump"},
                                 {"position", {kPumpX, kYardY, kPumpZ}}});
    json& gm = TypeIn(Named(objects, "GameManager"), "GameManager")["fields"];
    // Sets the first trigger only; others in the list stay as they are.
    gm["AllFuelFillTriggers"][0] = {{"object", "Environment/PetrolPumps/Pump0/Trigger"}};
    WriteScene(scene);
}

void VehicleSystemsFixture::StartDriving() {
    LoadGamePlay(0, 0);
    Frames(1);
    StartEngine();
    Script()->OnAnimSkipPressed();
    game::UIController* hud = Hud();
    // If the panel isn't up within 2 s, ASSERT_TRUE leaves this method only; the bus is then not
    // placed and restHeight_ stays 0.
    ASSERT_TRUE(RunUntil([&] { return hud->ObjectivePanel->activeSelf(); }, 2));
    hud->ObjectivePanelOkPressed();
    // Into the yard, settled on its springs.
    PlaceBus(Yard(0, -150, 0.4f));
    // 60 steps of 0.02 s give the bus 1.2 s to drop from 0.4 m and settle before its height is
    // measured.
    Steps(60);
    restHeight_ = Gm()->CurrentVehicle->transform().position().y - kYardY;
}

// The origin goes behind the bumper: for point.z = 100 and gap = 0.5 it is at z = 93.6, with the
// bumper at 99.5.
void VehicleSystemsFixture::DriveBusAt(const engine::Vector3& point, float speed, float gap) {
    // The bus's body reaches 5.9 m ahead of its origin; it stands at the height it
    // settles at on its springs, so it rolls level into whatever it meets.
    PlaceBus({point.x, kYardY + restHeight_, point.z - 5.9f - gap});
    // Set after PlaceBus, which zeroes the velocity.
    game::ReferenceManager::CurrentGameManager()->CurrentVehicle_RB->SetVelocity({0, 0, speed});
}

void VehicleSystemsFixture::PlaceBus(const engine::Vector3& point) {
    engine::GameObject* bus = game::ReferenceManager::CurrentGameManager()->CurrentVehicle.Get();
    bus->transform().SetPositionAndRotation(point, engine::Quaternion::Identity());
    auto* body = bus->GetComponent<engine::Rigidbody>();
    // Cleared so that no speed or spin from before the move carries on.
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
}

engine::GameObject* VehicleSystemsFixture::Place(const std::string& templateName,
                                                 const engine::Vector3& position) {
    // Made in place, under a parent standing there, so nothing moves after it joins the physics.
    engine::GameObject* spot = engine::GameObject::Create(templateName + " spot");
    spot->transform().SetPosition(position);
    return engine::Instantiate(eng().templates().Get(templateName), spot);
}

game::FuelController* VehicleSystemsFixture::Fuel() {
    game::ReferenceManager* refs = game::ReferenceManager::Instance();
    return refs ? refs->FuelController.Get() : nullptr;
}

engine::GameObject* VehicleSystemsFixture::Pump() {
    return engine::GameObject::Find("Environment/PetrolPumps/Pump0");
}

}  // namespace testing_support
