/*
 * Switches on a parent with numbered child groups and checks the component's pick: the child at
 * its index is active and the others are not. A parent without children must leave a message in
 * the log instead.
 */
#include "game/levels/ActivateRandomHurdles.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

class ActivateRandomHurdlesTest : public testing_support::GameFixture {
protected:
    GameObject* Groups(int count) {
        GameObject* parent = GameObject::Create("Hurdles");
        // Kept inactive so the component finds its groups in place when the test switches the
        // parent on.
        parent->SetActive(false);
        for (int k = 0; k < count; ++k) GameObject::Create("Group" + std::to_string(k), parent);
        return parent;
    }
};

TEST_F(ActivateRandomHurdlesTest, ShowsExactlyOneGroupAndEachCanBeTheOne) {
    std::set<int> chosen;
    for (int round = 0; round < 40; ++round) {
        GameObject* p = Groups(4);
        auto* a = p->AddComponent<game::ActivateRandomHurdles>();
        p->SetActive(true);
        ASSERT_GE(a->rand, 0);
        ASSERT_LT(a->rand, 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(p->transform().GetChild(k)->activeSelf(), k == a->rand) << k;
        chosen.insert(a->rand);
    }
    // With even draws, a given group stays out of all 40 rounds with a chance of 0.75^40, about 1
    // in 100,000.
    EXPECT_EQ(chosen.size(), 4u);
}

TEST_F(ActivateRandomHurdlesTest, WithoutGroupsItSaysSo) {
    engine::LogCapture log;
    GameObject* p = Groups(0);
    p->AddComponent<game::ActivateRandomHurdles>();
    p->SetActive(true);
    EXPECT_TRUE(log.Contains("has no hurdle groups to choose from"));
}

}  // namespace
