/*
 * Checks that textures, sprites and fonts are found by plain names and that names which could lead
 * elsewhere are refused. The fixture puts real files both where lookups should find them and one
 * level up, so a refusal cannot be mistaken for a missing file. Textures and sprites refuse by
 * throwing a FieldError, fonts by returning null and logging, and the last test follows a sprite's
 * refusal up through a scene load.
 */
#include "engine/render/RenderAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/FieldError.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Font.h"
#include "support/CoreFixture.h"

namespace coretest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// One red pixel.
constexpr unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
    0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Real files inside the asset folder and beside it: a name from data that
// climbs out ("../outside") must not reach the ones beside it.
class RenderAssetsTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The length is given explicitly because the PNG holds zero bytes, at which a view made
        // from the pointer alone would end.
        std::string_view png(reinterpret_cast<const char*>(kPng), sizeof kPng);
        for (const char* at : {"textures/inside.png", "sprites/inside.png", "outside.png"})
            WriteFile(at, png);
        fs::path font = fs::path(KERBSIDE_ASSET_DIR) / "fonts" / "DejaVuSans.ttf";
        // copy_file does not create missing folders, so the target folder has to exist first.
        fs::create_directories(root() / "fonts");
        fs::copy_file(font, root() / "fonts" / "Inside.ttf");
        fs::copy_file(font, root() / "outside.ttf");
    }
    engine::RenderAssets& assets() { return eng().Subsystem<engine::RenderAssets>(); }

    // Turns the expected exception into its message, and gives nullopt if the call went through.
    // Other exception types are not caught, so they fail the test and do not pass for a refusal.
    static std::optional<std::string> Refusal(const std::function<void()>& find) {
        try {
            find();
        } catch (const engine::FieldError& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    }
};

// Covers climbing out, an absolute path, an empty name, a space and a trailing slash.
// "a/../inside" and "./inside" would resolve to a file that exists, yet are refused for how they
// are written.
constexpr const char* kUnsafeNames[] = {
    "../outside", "../../../../outside", "/etc/passwd", "a/../inside", "./inside", "", "in side",
    "inside/"};

TEST_F(RenderAssetsTest, TexturesAndSpritesAreFoundByPlainNamesOnly) {
    // The good name has to work first, otherwise the refusals below would prove little.
    ASSERT_NE(assets().FindTexture("inside"), nullptr);
    ASSERT_NE(assets().FindSprite("inside"), nullptr);
    EXPECT_NE(assets().FindSprite("ui/rounded"), nullptr);  // built in
    for (const char* name : kUnsafeNames) {
        SCOPED_TRACE(name);
        auto texture = Refusal([&] { assets().FindTexture(name); });
        ASSERT_TRUE(texture.has_value());
        EXPECT_THAT(*texture, HasSubstr("is not a texture name"));
        auto sprite = Refusal([&] { assets().FindSprite(name); });
        ASSERT_TRUE(sprite.has_value());
        EXPECT_THAT(*sprite, HasSubstr("is not a sprite name"));
    }
}

TEST_F(RenderAssetsTest, FontsAreFoundByPlainNamesOnly) {
    EXPECT_NE(assets().FindFont("Inside"), nullptr);
    for (const char* name : kUnsafeNames) {
        SCOPED_TRACE(name);
        // Unlike the other two lookups this one does not throw, so the log is the only place that
        // tells why the font is null.
        EXPECT_EQ(assets().FindFont(name), nullptr);
        EXPECT_TRUE(log_.Contains("'" + std::string(name) + "' is not a font name"));
    }
}

TEST_F(RenderAssetsTest, AnUnsafeNameInASceneFailsItsLoadWithThePlace) {
    // The bad name sits two objects deep, so the error has to carry the full object path and not
    // just the name "Logo".
    WriteScene("Sneaky", R"({"objects": [{"name": "Canvas", "children": [
      {"name": "Logo", "components": [{"type": "Image", "fields": {"sprite": "../outside"}}]}]}]})");
    std::string error;
    EXPECT_FALSE(eng().scenes().LoadNow("Sneaky", &error));
    EXPECT_THAT(error, HasSubstr("Sneaky.json: object 'Canvas/Logo': component 'Image', field "
                                 "'sprite': '../outside' is not a sprite name"));
}

}  // namespace
}  // namespace coretest
