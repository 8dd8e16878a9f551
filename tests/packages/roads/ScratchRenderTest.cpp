/*
 * Renders chosen views of the city to PNG files from an offscreen window. The fixture starts an
 * engine on the real assets with a temporary data folder. The test sets up a sun, a sky, the city
 * and a camera, reads its views from the CITY_VIEWS environment variable, then moves the camera to
 * each view, draws and saves. Without that variable it saves no pictures and only checks that the
 * city was built.
 */
#include "packages/roads/City.h"
#include <sstream>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderList.h"
#include "engine/render/Sky.h"
#include "support/TempDir.h"

namespace scratch {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;
using packages::City;

// The real data files, a throwaway save folder.
class CityScratchTest : public ::testing::Test {
protected:
    CityScratchTest() {
        engine::EngineConfig config;
        config.assetRoot = KERBSIDE_ASSET_DIR;
        config.dataDir = data_.path();
        eng_ = std::make_unique<engine::Engine>(config);
    }
    // Declared before the engine, so the folder exists when the engine is created and is removed
    // only after the engine is gone.
    testing_support::TempDir data_;
    std::unique_ptr<engine::Engine> eng_;
};

struct View {
    const char* name;
    Vector3 eye, target;
};

// Draws the city through the real renderer in an offscreen window and
// writes what a player would see at a junction, the roundabout and a car
// park: build/city-*.png.
TEST_F(CityScratchTest, ScratchViews) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Both outlive the try block because the drawing comes later. The window is declared first, so
    // the renderer is destroyed while its window still exists.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    try {
        engine::Window::Options o;
        o.width = 1280;
        o.height = 720;
        o.vsync = false;
        window = std::make_unique<engine::Window>(o);
        renderer = std::make_unique<engine::GlRenderer>();
    } catch (const std::exception& e) {
        // A machine that can't give a window or a GL context skips the test instead of failing it.
        GTEST_SKIP() << "no GL context: " << e.what();
    }
    engine::QualitySettings::SetQualityLevel(3);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetLocalEulerAngles({48, -35, 0});
    sun->AddComponent<engine::Light>();
    GameObject* sky = GameObject::Create("Sky");
    sky->AddComponent<engine::Sky>()->material =
        engine::RenderAssets::Current().FindMaterial("SkyClear");
    GameObject* city = GameObject::Create("City");
    City* c = city->AddComponent<City>();
    ASSERT_TRUE(c->built());
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>()->farClipPlane = 1500;

    // Goes up two levels from the binary: build/tests/app gives build.
    const fs::path build = fs::path(KERBSIDE_BINARY).parent_path().parent_path();
    std::vector<View> views;
    static std::vector<std::string> names;
    // Each View keeps only a pointer into its name, so the strings must not move. Reserving 64
    // places prevents reallocation for up to that many views.
    names.clear(); names.reserve(64);
    {
        std::string spec = std::getenv("CITY_VIEWS") ? std::getenv("CITY_VIEWS") : "";
        std::stringstream ss(spec); std::string item;
        // Views are separated by semicolons, each a name followed by the eye's and then the
        // target's x, y and z. "park,0,50,-80,0,0,0" looks from (0, 50, -80) at the origin and is
        // saved as city-scratch-park.png.
        while (std::getline(ss, item, ';')) {
            std::stringstream is(item); std::string n; std::getline(is, n, ',');
            // All six numbers are needed, as stof throws on an empty or non-numeric field.
            float v[6]; for (float& f : v) { std::string t; std::getline(is, t, ','); f = std::stof(t); }
            names.push_back("scratch-" + n);
            views.push_back({names.back().c_str(), {v[0], v[1], v[2]}, {v[3], v[4], v[5]}});
        }
    }
    engine::FrameDriver driver(*eng_);
    engine::RenderList list;
    for (const View& v : views) {
        cam->transform().SetPositionAndRotation(
            v.eye, engine::Quaternion::LookRotation((v.target - v.eye).Normalized()));
        // Each pass advances the engine by a sixtieth of a second and draws, so the saved picture
        // is the third frame after the camera moved.
        for (int k = 0; k < 3; ++k) {
            driver.Frame(1.0f / 60.0f);
            driver.Draw(*renderer, list, window->drawableWidth(), window->drawableHeight());
            renderer->Finish();
        }
        std::string error;
        fs::path file = build / (std::string("city-") + v.name + ".png");
        // The size repeats the one given to the window above, so the two have to change together.
        ASSERT_TRUE(renderer->SavePng(file.string(), 1280, 720, &error)) << error;
    }
}

}  // namespace
