#include "packages/roads/City.h"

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

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;
using packages::City;

// The real data files, a throwaway save folder.
class CityWindowTest : public ::testing::Test {
protected:
    CityWindowTest() {
        engine::EngineConfig config;
        config.assetRoot = KERBSIDE_ASSET_DIR;
        config.dataDir = data_.path();
        eng_ = std::make_unique<engine::Engine>(config);
    }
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
TEST_F(CityWindowTest, DrawsAJunctionTheRoundaboutAndACarPark) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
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

    const fs::path build = fs::path(KERBSIDE_BINARY).parent_path().parent_path();
    const std::vector<View> views = {
        {"junction", {-248, 5, -300}, {-250, 0, -245}},
        {"roundabout", {4, 9, -62}, {0, 0, 0}},
        {"carpark", {252, 7, -325}, {232, 0, -372}},
    };
    engine::FrameDriver driver(*eng_);
    engine::RenderList list;
    for (const View& v : views) {
        cam->transform().SetPositionAndRotation(
            v.eye, engine::Quaternion::LookRotation((v.target - v.eye).Normalized()));
        for (int k = 0; k < 3; ++k) {
            driver.Frame(1.0f / 60.0f);
            driver.Draw(*renderer, list, window->drawableWidth(), window->drawableHeight());
            renderer->Finish();
        }
        std::string error;
        fs::path file = build / (std::string("city-") + v.name + ".png");
        ASSERT_TRUE(renderer->SavePng(file.string(), 1280, 720, &error)) << error;
        std::vector<uint8_t> px = renderer->ReadPixels(1280, 720);
        // The lower third shows the road: grey asphalt, some white paint.
        int grey = 0, white = 0, total = 0;
        std::set<int> colours;
        for (int y = 480; y < 720; y += 2)
            for (int x = 0; x < 1280; x += 2) {
                const uint8_t* p = &px[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4];
                int r = p[0], g = p[1], b = p[2];
                ++total;
                if (std::abs(r - g) < 14 && std::abs(g - b) < 18 && r > 50 && r < 140) ++grey;
                if (r > 200 && g > 200 && b > 195) ++white;
            }
        for (int y = 0; y < 720; y += 3)
            for (int x = 0; x < 1280; x += 3) {
                const uint8_t* p = &px[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4];
                colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
        EXPECT_GT(grey, total / 5) << v.name << ": too little asphalt in view";
        EXPECT_GT(white, 30) << v.name << ": no road paint in view";
        EXPECT_GT(colours.size(), 60u) << v.name << ": too few colours for a town";
    }
}

}  // namespace
