/*
 * Checks that enabling ActivateRandomObjects leaves the requested number of distinct children on,
 * limited by how many there are. Each case builds a parent, enables it, inspects the drawn list,
 * then toggles the component to see that a second draw gives the same count.
 */
#include "game/presentation/behaviours/ActivateRandomObjects.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/GameFixture.h"

namespace {

class ActivateRandomObjectsTest : public testing_support::GameFixture {
protected:
    int ActiveChildren(engine::GameObject* parent) {
        int n = 0;
        for (auto* c : parent->transform().children()) n += c->activeSelf() ? 1 : 0;
        return n;
    }
    engine::GameObject* Parent(int children, int toActivate) {
        auto* p = engine::GameObject::Create("Group");
        p->SetActive(false);
        for (int k = 0; k < children; ++k) engine::GameObject::Create("C" + std::to_string(k), p);
        // Set while the parent is still off, because the draw happens on enabling.
        p->AddComponent<game::ActivateRandomObjects>()->totalToActivate = toActivate;
        return p;
    }
};

TEST_F(ActivateRandomObjectsTest, ActivatesThatManyDistinctChildrenOnEveryEnable) {
    struct Case {
        int children, wanted, active;
    } cases[] = {{5, 3, 3},
                 {5, 5, 5},
                 {4, 0, 1} /* one draw before the length test */,
                 {3, 9, 3} /* never more than there are */};
    for (auto& c : cases) {
        auto* p = Parent(c.children, c.wanted);
        p->SetActive(true);
        EXPECT_EQ(ActiveChildren(p), c.active) << c.children << " " << c.wanted;
        auto* a = p->GetComponent<game::ActivateRandomObjects>();
        // A copy, so that sorting it leaves the component's own list untouched. The sort is needed
        // because std::unique only finds neighbouring duplicates.
        auto list = a->uniqueRandomList;
        std::sort(list.begin(), list.end());
        EXPECT_EQ(std::unique(list.begin(), list.end()), list.end());
        a->SetEnabled(false);
        a->SetEnabled(true);
        // Picks from the first round must not add up with the second: with 3 of 5, leftovers could
        // bring the count to 4 or 5.
        EXPECT_EQ(ActiveChildren(p), c.active);
    }
}

}  // namespace
