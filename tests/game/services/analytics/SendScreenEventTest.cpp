/*
 * Checks when a panel's component reports its screen name: at once on each activation, or one time
 * after a delay when isWait is set. The fixture installs a sink that flattens each record into one
 * string. Panel builds the object inactive, so the fields are set before SetActive triggers the
 * report.
 */
#include "game/services/analytics/SendScreenEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "game/services/analytics/Data_Tarn.h"
#include "support/GameFixture.h"

namespace {

using Records = std::vector<std::string>;

class SendScreenEventTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The sink captures its own shared_ptr rather than the fixture, so the list it writes to
        // stays alive even if the sink outlasts the test object.
        game::Data_Tarn::SetSink([records = records_](const std::string& sender,
                                                      const std::string& key,
                                                      const std::string& value) {
            records->push_back(sender + "|" + key + "|" + value);
        });
    }
    // An inactive panel carrying the component, so the test decides when it shows.
    game::SendScreenEvent* Panel(const std::string& screen, bool wait) {
        panel_ = engine::GameObject::Create("Panel");
        panel_->SetActive(false);
        auto* s = panel_->AddComponent<game::SendScreenEvent>();
        s->ScreenName = screen;
        s->isWait = wait;
        return s;
    }

    std::shared_ptr<Records> records_ = std::make_shared<Records>();
    engine::GameObject* panel_ = nullptr;
};

TEST_F(SendScreenEventTest, ReportsTheScreenEachTimeThePanelShows) {
    Panel("Garage", false);
    EXPECT_TRUE(records_->empty());
    panel_->SetActive(true);
    EXPECT_EQ(*records_, (Records{"SendScreenName|Screen|Garage"}));
    panel_->SetActive(false);
    panel_->SetActive(true);
    EXPECT_EQ(records_->size(), 2u);
}

TEST_F(SendScreenEventTest, AWaitingPanelReportsTwoSecondsLater) {
    Panel("LevelSelection", true);
    panel_->SetActive(true);
    EXPECT_TRUE(records_->empty());
    // 1.9 seconds fall short of the two-second wait; the 0.2 added afterwards make 2.1, just past
    // it.
    Seconds(1.9f);
    EXPECT_TRUE(records_->empty());
    Seconds(0.2f);
    EXPECT_EQ(*records_, (Records{"SendScreenName|Screen|LevelSelection"}));
    Seconds(3.0f);
    EXPECT_EQ(records_->size(), 1u) << "a delayed report must not repeat";
}

}  // namespace
