/*
 * Checks the cheering figures that mirror the passengers seated in the vehicle. Both tests load a
 * stop without waiting passengers, have the vehicle make its seated ones, and then read the
 * standing figures through the ReferenceManager. The first follows them from hidden to cheering;
 * the second moves the vehicle away and has them put on the ground beside it. Index i ties
 * together the standing figure, the seated passenger and the stand position.
 */
#include "game/passengers/HappyPassengersIntantiater.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/ActivateInVehiclePassengers.h"
#include "support/StopSceneFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::AINavMove;

class HappyPassengersIntantiaterTest : public testing_support::StopSceneFixture {
protected:
    game::HappyPassengersIntantiater& happy() {
        return *game::ReferenceManager::Instance()->HappyPassengersIntantiater;
    }
    // Searched for below the current vehicle, so a scene must be loaded before this is called.
    game::ActivateInVehiclePassengers& onBoard() {
        return *engine::FindInChildren<game::ActivateInVehiclePassengers>(gm().CurrentVehicle);
    }
};

TEST_F(HappyPassengersIntantiaterTest, StandingFiguresMatchTheSeatedOnesAndCheer) {
    LoadStopScene(0, kNoPassengers, 0);
    // No separate call makes the standing figures; after this one both lists are expected to
    // match, entry by entry.
    onBoard().InstantiateRandomSittingPassegners();
    game::HappyPassengersIntantiater& h = happy();
    ASSERT_EQ(h.ActiveHappyPassengers.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        GameObject* standing = h.ActiveHappyPassengers[i].Get();
        GameObject* seated = onBoard().ActivePassengers[i].Get();
        EXPECT_EQ(standing->name, seated->name);  // same kinds, same order
        EXPECT_EQ(standing->transform().position(),
                  onBoard().PassStandPositions[i]->transform().position());
        AINavMove* p = standing->GetComponent<AINavMove>();
        EXPECT_FALSE(p->enabled());
        EXPECT_FALSE(p->CarryProp->activeSelf());
        // The figure's own flag is on while its parent is off, so switching on the one parent
        // object shows both figures together.
        EXPECT_TRUE(standing->activeSelf());
        EXPECT_FALSE(standing->activeInHierarchy());  // until the level shows them
        EXPECT_EQ(p->animator->controller().name(), i == 0 ? "PassengerHappy" : "PassengerHappy2");
    }
    // The level shows them at completion.
    h.gameObject()->SetActive(true);
    Step();
    for (auto& f : h.ActiveHappyPassengers) {
        AINavMove* p = f->GetComponent<AINavMove>();
        EXPECT_TRUE(f->activeInHierarchy());
        EXPECT_FALSE(p->passengerCollider->enabled());
        EXPECT_EQ(p->animator->currentStateName(), "Happy");
    }
}

TEST_F(HappyPassengersIntantiaterTest, AtCompletionTheyStandOnTheGroundBesideTheVehicle) {
    LoadStopScene(0, kNoPassengers, 0);
    onBoard().InstantiateRandomSittingPassegners();
    game::HappyPassengersIntantiater& h = happy();
    h.gameObject()->SetActive(true);
    // The level was driven: the vehicle is far from where the figures were made.
    vehicle()->transform().SetPosition(vehicle()->transform().position() + Vector3{0, 3, 60});
    Step();
    h.PlaceAllHappyPassToGround();
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Vector3 stand = onBoard().PassStandPositions[i]->transform().position();
        const Vector3 at = h.ActiveHappyPassengers[i]->transform().position();
        EXPECT_NEAR(at.x, stand.x, 1e-4f);
        EXPECT_NEAR(at.z, stand.z, 1e-4f);
        EXPECT_NEAR(at.y, 0.01f,
                    1e-3f);  // on the ground (its top is at 0), not up with the vehicle
    }
}

}  // namespace
