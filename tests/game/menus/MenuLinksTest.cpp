/*
 * Opens menu links by name and compares what reaches the platform's URL opener with the addresses
 * in config/Links.json. A recording opener takes the place of the real one for the length of each
 * test and puts every address into opened_. A test first writes the settings file or leaves it
 * out, then calls eng(), then asks for links; refused names must return false, add nothing to
 * opened_ and leave a line in the log.
 */
#include "game/menus/MenuLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "support/CoreFixture.h"

namespace {

class MenuLinksTest : public coretest::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The opener captures this, so it is taken out before the fixture goes away; a call made
        // later would push into a destroyed opened_.
        engine::Application::SetUrlOpener(nullptr);
        CoreFixture::TearDown();
    }
    void Links(const std::string& json) {
        WriteFile("config/Links.json", json);
        eng();
    }
    std::vector<std::string> opened_;
};

TEST_F(MenuLinksTest, ALinkOpensTheAddressItsSettingGives) {
    Links(
        R"({"links": {"Store": "https://store.example/app?id=", "Site": "https://site.example/"}})");
    EXPECT_TRUE(game::MenuLinks::Open("Site", game::MenuLinks::Suffix::None));
    EXPECT_TRUE(game::MenuLinks::Open("Store", game::MenuLinks::Suffix::PackageIdentifier));
    // The suffix is joined straight onto the address, which is why the Store setting ends in
    // "?id=".
    EXPECT_EQ(opened_, (std::vector<std::string>{
                           "https://site.example/",
                           "https://store.example/app?id=" + engine::Application::identifier()}));
}

TEST_F(MenuLinksTest, AMissingOrUnsafeLinkOpensNothing) {
    Links(
        R"({"links": {"Local": "file:///etc/passwd", "Number": 3, "Spaced": "https://a.example/ --x"}})");
    // One name per reason to refuse: a file address, a value that is not a string, an address with
    // a space and more text behind it, and a name with no entry.
    for (const char* name : {"Local", "Number", "Spaced", "Absent"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(game::MenuLinks::Open(name, game::MenuLinks::Suffix::None));
    }
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(log_.Contains("no link 'Absent'"));
}

TEST_F(MenuLinksTest, WithoutTheSettingsFileNothingOpens) {
    eng();
    EXPECT_FALSE(game::MenuLinks::Open("RateUs", game::MenuLinks::Suffix::PackageIdentifier));
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(log_.Contains("menu links:"));
}

}  // namespace
