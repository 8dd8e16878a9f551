/*
 * Prepares an editable copy of the game's data, rewrites its gameplay scene as JSON and then
 * starts the engine on the copy. Tests change templates and level entries through the write
 * helpers, which touch files only, so they have to run before the scene is loaded. After a load,
 * the accessors start from the current registry or game manager and give null when a link on the
 * way is absent. PlayCareerLevel and RunUntil then move the level forward by running frames.
 */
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

// Returns a reference into the document, so what the caller changes is changed in the scene
// itself. The first object with the name wins. When there is none, the test is marked as failed
// and a shared static value is returned, which gives the caller a valid reference to go on with.
json& Object(json& objects, const std::string& name) {
    for (json& o : objects)
        if (o["name"] == name) return o;
    ADD_FAILURE() << "the gameplay scene has no object '" << name << "'";
    static json none;
    return none;
}

// Works as Object does, on the component's type: the result refers into the object, and a missing
// type fails the test but still yields a valid reference.
json& Component(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c["type"] == type) return c;
    ADD_FAILURE() << "object '" << object["name"] << "' has no " << type;
    static json none;
    return none;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

void LevelFixture::SetUp() {
    // The copy comes before any edit, so the game's own files stay as they are. assetRoot_ must
    // point at it before GameFixture::SetUp makes the engine.
    fs::copy(KERBSIDE_ASSET_DIR, assets_.path(), fs::copy_options::recursive);
    assetRoot_ = assets_.path();
    coretest::CallLog().clear();
    coretest::TestRecorder::Hook() = nullptr;

    json scene = ReadScene();
    json& objects = scene["objects"];

    // A switched-off recorder stands in for the traffic spawner, so tests see
    // the moment a level starts it (and stay free of cars they did not ask for).
    json& registry = Component(Object(objects, "ReferenceManager"), "ReferenceManager");
    registry["fields"]["CreateAI"] = {{"object", "Traffic"}, {"component", "TestRecorder"}};
    // The append comes after the last use of registry: growing the array can move its elements and
    // leave that reference dangling.
    objects.push_back({{"name", "Traffic"},
                       {"components", json::array({{{"type", "TestRecorder"},
                                                    {"enabled", false},
                                                    {"fields", {{"label", "traffic"}}}}})}});

    // Saved before the base SetUp, so the engine never starts over the unedited scene.
    WriteScene(scene);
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
    // The index is a zero-based place in the JSON array. One past the end makes the array grow,
    // with nulls filling the gap.
    levels["fields"]["LevelsPrefabs"][static_cast<size_t>(index)] = {{"template", templateName}};
    WriteScene(scene);
}

void LevelFixture::WriteTemplate(const std::string& name, const std::string& text) {
    assets_.Write("templates/" + name + ".json", text);
}

// Works on the raw text and replaces the first match alone, so `from` must be spelled as in the
// file, spaces and quotes included. If it is not found, the assertion returns before the copy is
// written.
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

// The cast gives null when the registry holds another kind of stop controller, so a null here does
// not by itself mean that no scene is loaded.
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

// `level` counts from 1 while the stored LevelID counts from 0, so level 3 is loaded as LevelID 2,
// in mode 0. Script() depends on the level object being there, hence the frames before it is
// asked. A level without a LevelScript passes over the skip step and goes on with the objective.
void LevelFixture::PlayCareerLevel(int level) {
    LoadGamePlay(0, level - 1);
    Frames(2);
    if (game::LevelScript* script = Script()) script->OnAnimSkipPressed();
    Seconds(0.6f);
    Hud()->ObjectivePanelOkPressed();
    StartEngine();
}

// Tests the condition before each frame and once more after the last, so one met by the final
// frame still counts. At 0.09 s it runs up to six frames; at 0 s it runs none and tests once.
bool LevelFixture::RunUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
        if (done()) return true;
        Frames(1);
    }
    return done();
}

}  // namespace testing_support
