/*
 * Checks the helper that finds components by type name and reaches their fields and methods by
 * string, answering with null or false when the object, component or member is not there.
 */
#include "game/passengers/NeighbourOps.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/gameplay/Timer.h"
#include "game/presentation/behaviours/TriggerControl.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using game::NeighbourOps;

class NeighbourOpsTest : public testing_support::GameFixture {};

TEST_F(NeighbourOpsTest, FindsCallsAndWritesByNameAndSkipsWhatIsMissing) {
    GameObject* root = GameObject::Create("Level");
    GameObject* child = GameObject::Create("Clock", root);
    child->SetActive(false);
    auto* timer = child->AddComponent<game::Timer>();

    // The timer sits on a child, so a search of the root alone misses it.
    EXPECT_EQ(NeighbourOps::Find(root, "Timer", false), nullptr);
    EXPECT_EQ(NeighbourOps::Find(root, "Timer", true), timer);  // switched off or not
    EXPECT_EQ(NeighbourOps::Find(root, "OpenWorldController", true), nullptr);
    EXPECT_EQ(NeighbourOps::Find(nullptr, "Timer", true), nullptr);

    EXPECT_TRUE(NeighbourOps::SetInt(timer, "Minutes", 7));
    EXPECT_EQ(timer->Minutes, 7);
    // The timer exists but has no such field, which must give false just as a null target does.
    EXPECT_FALSE(NeighbourOps::SetInt(timer, "currentRoute_Id", 2));
    EXPECT_FALSE(NeighbourOps::SetInt(nullptr, "Minutes", 2));

    EXPECT_TRUE(NeighbourOps::Call(timer, "TriggerTimer"));
    // The flag is read as well as the result, so a call that reports success without running the
    // method fails here.
    EXPECT_TRUE(timer->ActivateTimer);
    EXPECT_FALSE(NeighbourOps::Call(timer, "OffVehicles"));
    EXPECT_FALSE(NeighbourOps::Call(nullptr, "OffVehicles"));
}

}  // namespace
