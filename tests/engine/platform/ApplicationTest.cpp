/*
 * Checks which addresses OpenURL hands on to the system and what it reports when it does not open
 * one. The opener is a process-wide setting, so the fixture puts in one that only records, and no
 * browser starts. Refusals and failures are seen through the return value and the captured log.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

class ApplicationUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The opener keeps a pointer to this fixture and claims success for each address it is
        // given.
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    // Has to be undone, because the opener points into a fixture that is about to be destroyed.
    void TearDown() override { engine::Application::SetUrlOpener(nullptr); }
    std::vector<std::string> opened_;
};

TEST_F(ApplicationUrlTest, PlainWebAddressesGoToTheOpener) {
    EXPECT_TRUE(engine::Application::OpenURL("https://example.org/page?id=a.b_c"));
    EXPECT_TRUE(engine::Application::OpenURL("http://example.org/"));
    // The addresses must arrive unchanged and in the order of the calls.
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://example.org/page?id=a.b_c",
                                                 "http://example.org/"}));
}

// What a link must never be: another scheme (a file, a program, a script),
// or something the opener could read as more than one address.
TEST_F(ApplicationUrlTest, AnythingElseIsRefusedWithAMessage) {
    engine::LogCapture log;
    for (const char* bad :
         {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/",
          "example.org", "https://example.org/a b", "https://example.org/\n--help",
          "https://example.org/\"x\"", "https://example.org/`id`", "-https://example.org"}) {
        // Names the address in a failure message, as the checks in the loop look alike.
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::Application::OpenURL(bad));
    }
    // A false result alone would not show this: the opener must not have been called at all.
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(log.Contains("only plain http and https addresses are opened"));
}

TEST_F(ApplicationUrlTest, WithoutAnOpenerTheAddressIsOnlyLogged) {
    engine::Application::SetUrlOpener(nullptr);
    engine::LogCapture log;
    // Even an acceptable address gives false here, because nothing was opened.
    EXPECT_FALSE(engine::Application::OpenURL("https://example.org/"));
    EXPECT_TRUE(log.Contains("would open https://example.org/"));
}

TEST_F(ApplicationUrlTest, AnOpenerThatFailsIsReported) {
    engine::Application::SetUrlOpener([](const std::string&) { return false; });
    engine::LogCapture log;
    EXPECT_FALSE(engine::Application::OpenURL("https://example.org/"));
    EXPECT_TRUE(log.Contains("could not open https://example.org/"));
}

}  // namespace
