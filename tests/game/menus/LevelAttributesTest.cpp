/*
 * Checks how a level button's attributes find and read their level template. The mode and the
 * level number give the template's name, and reading that template fills the title, description,
 * star, reward and time texts. When the template is absent the read fails, yet the title is still
 * set from the number.
 */
#include "game/menus/LevelAttributes.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/GameFixture.h"

namespace {

class LevelAttributesTest : public testing_support::GameFixture {};

TEST_F(LevelAttributesTest, EachModeNamesItsLevelTemplatesByNumber) {
    using game::Modes;
    struct Case {
        Modes mode;
        int number;
        const char* name;
    };
    // Numbers count from 1 and are padded to two digits, so Career 1 ends in 01. Free and
    // OpenWorld have no level templates and give an empty name.
    for (const Case& c : {Case{Modes::Career, 1, "levels/career/LevelCareer01"},
                          Case{Modes::Career, 30, "levels/career/LevelCareer30"},
                          Case{Modes::Parking, 7, "levels/parking/LevelParking07"},
                          Case{Modes::Delivery, 10, "levels/delivery/LevelDelivery10"},
                          Case{Modes::Free, 1, ""}, Case{Modes::OpenWorld, 1, ""}})
        EXPECT_EQ(game::LevelAttributes::TemplateName(c.mode, c.number), c.name) << c.name;
}

// The grid reads a level's texts from the template the level is built from.
TEST_F(LevelAttributesTest, ReadsTheLevelsTextsFromItsTemplate) {
    auto* level = engine::GameObject::Create("Level")->AddComponent<game::LevelAttributes>();
    level->levelID = 3;
    ASSERT_TRUE(level->ReadLevelData(game::Modes::Career));
    EXPECT_EQ(level->LevelTitle, "LEVEL 03");
    EXPECT_FALSE(level->LevelDesc.empty());
    EXPECT_FALSE(level->Star_1_Obj.empty());
    EXPECT_FALSE(level->LevelReward.empty());
    // Five characters fit a time written like 03:00.
    EXPECT_EQ(level->LevelTime.size(), 5u) << level->LevelTime;
}

TEST_F(LevelAttributesTest, ALevelWithoutItsTemplateYetKeepsItsNumber) {
    auto* level = engine::GameObject::Create("Level")->AddComponent<game::LevelAttributes>();
    level->levelID = 12;
    // A stale text is planted to show that a failed read clears the old values instead of keeping
    // them.
    level->Star_1_Obj = "left over";
    EXPECT_FALSE(level->ReadLevelData(game::Modes::Parking));
    EXPECT_EQ(level->LevelTitle, "LEVEL 12");
    EXPECT_TRUE(level->Star_1_Obj.empty()) << "no stars from another level";
    EXPECT_TRUE(level->LevelTime.empty());
}

}  // namespace
