#include "support/LevelFixture.h"

#include <fstream>
#include <sstream>

#include "engine/scene/SceneLoader.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/StopController.h"
#include "game/vehicle/EngineStarter.h"
#include "support/TestComponents.h"

namespace testing_support {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json& Object(json& objects, const std::string& name) {
    for (json& o : objects)
        if (o["name"] == name) return o;
    ADD_FAILURE() << "the gameplay scene has no object '" << name << "'";
    static json none;
    return none;
}

json& Component(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c["type"] == type) return c;
    ADD_FAILURE() << "object '" << object["name"] << "' has no " << type;
    static json none;
    return none;
}

json Panel(const std::string& name, bool active) {
    return {{"name", name}, {"active", active}};
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

void LevelFixture::SetUp() {
    fs::copy(KERBSIDE_ASSET_DIR, assets_.path(), fs::copy_options::recursive);
    assetRoot_ = assets_.path();
    coretest::CallLog().clear();
    coretest::TestRecorder::Hook() = nullptr;

    json scene = ReadScene();
    json& objects = scene["objects"];

    // The stop pair, as the passenger system will lay it out.
    json& stops = Object(objects, "StopControl");
    stops["components"] =
        json::array({{{"type", "StopController"},
                      {"fields",
                       {{"PickUpStop", {{"object", "StopControl/PickUpStop"}}},
                        {"PickUpTrigger", {{"object", "StopControl/PickUpTrigger"}}},
                        {"DropStop", {{"object", "StopControl/DropStop"}}},
                        {"DropTrigger", {{"object", "StopControl/DropTrigger"}}}}}}});
    stops["children"] = json::array({{{"name", "PickUpStop"}, {"template", "models/BusStop"}},
                                     Panel("PickUpTrigger", true),
                                     {{"name", "DropStop"}, {"template", "models/BusStop"}},
                                     Panel("DropTrigger", false)});

    // The fail and completion cut-scenes run on rigs around their follow cameras.
    for (auto [rig, cam] : {std::pair{"LevelFailAnim", "FailCam"}, {"LevelCompAnim", "CompCam"}}) {
        json& o = Object(objects, rig);
        o["components"] =
            json::array({{{"type", "AnimCamContoller"},
                          {"fields",
                           {{"AnimCams", json::array({{{"object", std::string(rig) + "/" + cam},
                                                       {"component", "Camera"}}})},
                            {"AnimLifeTime", 5}}}}});
        o["children"][0]["components"].push_back({{"type", "Camera"}});
    }

    json& registry = Component(Object(objects, "ReferenceManager"), "ReferenceManager");
    registry["fields"]["StopController"] = {{"object", "StopControl"},
                                            {"component", "StopController"}};
    registry["fields"]["CreateAI"] = {{"object", "Traffic"}, {"component", "TestRecorder"}};
    objects.push_back({{"name", "Traffic"},
                       {"components", json::array({{{"type", "TestRecorder"},
                                                    {"enabled", false},
                                                    {"fields", {{"label", "traffic"}}}}})}});

    json& gm = Component(Object(objects, "GameManager"), "GameManager");
    objects.push_back(Panel("HappyPassengers", false));
    objects.push_back({{"name", "CoinPick_Particle"}, {"template", "effects/CoinSparkle"}});
    gm["fields"]["HappyPassengers"] = {{"object", "HappyPassengers"}};
    gm["fields"]["CoinPick_Particle"] = {{"object", "CoinPick_Particle"}};

    json& hudObject = Object(objects, "HUD");
    json& hud = Component(hudObject, "UIController");
    hudObject["children"].push_back(
        {{"name", "AnimSkipButton"},
         {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})}});
    hud["fields"]["AnimSkipButton"] = {{"object", "HUD/AnimSkipButton"}};
    for (const char* panel : {"CutSceneBorder", "HitIndicatorPanel", "CheckPointPickIndicatorPanel",
                              "CoinPickIndPanel"}) {
        hudObject["children"].push_back(Panel(panel, false));
        hud["fields"][panel] = {{"object", std::string("HUD/") + panel}};
    }
    WriteScene(scene);

    for (int i = 0; i < 5; ++i)
        SetCareerLevel(i, "levels/career/LevelCareer0" + std::to_string(i + 1));
    GameFixture::SetUp();
}

void LevelFixture::TearDown() {
    // Hooks capture the test's locals; shutdown still switches recorders off.
    coretest::TestRecorder::Hook() = nullptr;
    GameFixture::TearDown();
}

json LevelFixture::ReadScene() {
    return engine::SceneLoader::ReadJsonFile(assets_.path() / "scenes" / "GamePlay.json");
}

void LevelFixture::WriteScene(const json& scene) {
    std::ofstream(assets_.path() / "scenes" / "GamePlay.json") << scene.dump(1);
}

void LevelFixture::SetCareerLevel(int index, const std::string& templateName) {
    json scene = ReadScene();
    json& levels = Component(Object(scene["objects"], "LevelsCareer"), "Levels");
    levels["fields"]["LevelsPrefabs"][static_cast<size_t>(index)] = {{"template", templateName}};
    WriteScene(scene);
}

void LevelFixture::WriteTemplate(const std::string& name, const std::string& text) {
    assets_.Write("templates/" + name + ".json", text);
}

void LevelFixture::CopyTemplate(const std::string& name, const std::string& copy,
                                const std::string& from, const std::string& to) {
    std::string text = ReadText(assets_.path() / "templates" / (name + ".json"));
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << name << " has no '" << from << "'";
    text.replace(at, from.size(), to);
    WriteTemplate(copy, text);
}

game::GameManager* LevelFixture::Gm() {
    return game::ReferenceManager::CurrentGameManager();
}

game::UIController* LevelFixture::Hud() {
    game::ReferenceManager* refs = game::ReferenceManager::Instance();
    return refs ? refs->UIController.Get() : nullptr;
}

game::StopController* LevelFixture::Stops() {
    game::ReferenceManager* refs = game::ReferenceManager::Instance();
    return refs ? dynamic_cast<game::StopController*>(refs->StopController.Get()) : nullptr;
}

engine::GameObject* LevelFixture::Level() {
    game::GameManager* gm = Gm();
    return gm ? gm->CurrentLevel.Get() : nullptr;
}

void LevelFixture::StartEngine() {
    game::ReferenceManager::Instance()->EngineStarter->OnEngineStart();
}

bool LevelFixture::RunUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
        if (done()) return true;
        Frames(1);
    }
    return done();
}

}  // namespace testing_support
