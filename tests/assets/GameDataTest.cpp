// Checks over the game's own data files: every scene and template loads, and
// the conventions the code relies on hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

// One level template per mode.
const std::vector<std::string> kLevelTemplates = {"levels/CareerLevel", "levels/ParkingLevel",
                                                  "levels/FreeLevel", "levels/OpenWorldLevel",
                                                  "levels/DeliveryLevel"};
// The rest the game ships: what its scenes instantiate (vehicles and their
// tuning, the city's models, the fuel system), the road furniture the city
// and the levels place, and the effect set-ups. The folder may hold
// more; it must hold at least these and the levels.
const std::vector<std::string> kOtherTemplates = {
    "effects/CoinSparkle",
    "effects/Confetti",
    "effects/Rain",
    "effects/Smoke",
    "effects/Snow",
    "effects/Sparks",
    "effects/Water",
    "furniture/Barrier",
    "furniture/CamPost",
    "furniture/CarParkBarrier",
    "furniture/ConvoyTrigger",
    "furniture/DirectionTurn",
    "furniture/FireHydrant",
    "furniture/FuelPump",
    "furniture/HurdleCone",
    "furniture/Hurdle",
    "furniture/HydrantWater",
    "furniture/InspectionBarrier",
    "furniture/StreetLamp",
    "furniture/TowAnimation",
    "furniture/TrafficCone",
    "furniture/TurnArrow",
    "models/BuildingCream",
    "models/BuildingSlate",
    "models/BuildingTeal",
    "models/BuildingTerracotta",
    "models/BikeModel",
    "models/BusStop",
    "models/CityBusModel",
    "models/CoachModel",
    "models/FuelPump",
    "models/HatchbackModel",
    "models/Passenger",
    "models/PickUpModel",
    "models/PoliceCarModel",
    "models/SaloonModel",
    "models/SchoolBusModel",
    "models/StreetLamp",
    "models/TaxiModel",
    "models/TrafficCar",
    "models/TrafficCone",
    "models/Tree",
    "models/TukTukModel",
    "models/VanModel",
    "traffic/Bike",
    "traffic/Hatchback",
    "traffic/HatchbackRed",
    "traffic/PickUp",
    "traffic/PoliceChaser",
    "traffic/Saloon",
    "traffic/SaloonTeal",
    "traffic/Taxi",
    "traffic/TrafficSystem",
    "traffic/Van",
    "vehicle/FuelController",
    "vehicles/CityBus",
    "vehicles/Coach",
    "vehicles/DeliveryTukTuk",
    "vehicles/SchoolBus",
    "vehicles/tuning/CityBus",
    "vehicles/tuning/Coach",
    "vehicles/tuning/TukTuk",
};

// Template names of the .json files under templates/<folder> ("" for all).
std::set<std::string> TemplateFiles(const std::string& folder) {
    fs::path root = fs::path(KERBSIDE_ASSET_DIR) / "templates";
    std::set<std::string> names;
    for (auto& f : fs::recursive_directory_iterator(root / folder))
        if (f.path().extension() == ".json")
            names.insert(fs::relative(f.path(), root).replace_extension().generic_string());
    return names;
}

class GameDataTest : public testing_support::GameFixture {};

TEST_F(GameDataTest, EveryTemplateLoadsAndNoneTheGameShipsIsMissing) {
    std::set<std::string> files = TemplateFiles("");
    for (const std::string& name : files) {
        try {
            eng().templates().Get(name);
        } catch (const engine::SceneLoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    for (const auto* list : {&kLevelTemplates, &kOtherTemplates})
        for (const std::string& name : *list)
            EXPECT_TRUE(files.count(name)) << name << ".json is missing";
    EXPECT_GE(files.size(), kLevelTemplates.size() + kOtherTemplates.size());
}

TEST_F(GameDataTest, EveryBuildSceneLoadsByNameAndIndex) {
    const auto& build = eng().scenes().BuildList();
    ASSERT_EQ(build, (std::vector<std::string>{"Splash", "Menu", "GamePlay"}));
    for (const auto& name : build) {
        std::string error;
        EXPECT_TRUE(eng().scenes().LoadNow(name, &error)) << error;
        EXPECT_EQ(engine::SceneManager::ActiveSceneBuildIndex(), eng().scenes().IndexOfName(name));
    }
}

TEST_F(GameDataTest, EveryModesLevelTemplateIsSavedInactive) {
    // The orchestrator activates a level only once the vehicle exists.
    std::set<std::string> files = TemplateFiles("levels");
    for (const std::string& name : kLevelTemplates)
        EXPECT_TRUE(files.count(name)) << name << " is missing";
    for (const std::string& name : files)
        EXPECT_FALSE(eng().templates().Get(name).activeSelf()) << name;
}

}  // namespace
