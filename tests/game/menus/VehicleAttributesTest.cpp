/*
 * Covers what a vehicle in the garage does: it saves its reward data on first activation, turns
 * its wheels and sounds its horn after a delay. Each vehicle is built inactive by Make, activated
 * by the test and then observed through the preferences, the wheel component or the audio source.
 */
#include "game/menus/VehicleAttributes.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "packages/movers/AutoMoveAndRotate.h"
#include "support/GameFixture.h"

namespace {

class VehicleAttributesTest : public testing_support::GameFixture {
protected:
    game::VehicleAttributes* Make(game::VehicleType type, game::VehicleRewardType reward, int id,
                                  int videos) {
        engine::GameObject* go = engine::GameObject::Create("Vehicle");
        // Kept inactive until the fields are filled, because activation starts the component, and
        // it would otherwise save the default type and id.
        go->SetActive(false);
        auto* v = go->AddComponent<game::VehicleAttributes>();
        v->vehicleType = type;
        v->vehicleRewardType = reward;
        v->VehicleID = id;
        v->vidsToWatchToUnlock = videos;
        return v;
    }
};

TEST_F(VehicleAttributesTest, AVehicleWritesItsRewardKeysOnceInItsFamily) {
    using game::VehicleRewardType;
    using game::VehicleType;
    auto* bus = Make(VehicleType::PassengerVehicle, VehicleRewardType::UnlockableVehicle, 3, 4);
    auto* tuk = Make(VehicleType::DeliveryVehicle, VehicleRewardType::TryableVehicle, 0, 0);
    bus->gameObject()->SetActive(true);
    tuk->gameObject()->SetActive(true);
    Frames(1);
    // A key ends in the family and the id: passenger vehicle 3 gives PV3, delivery vehicle 0 gives
    // DV0. Equal ids in two families therefore never share a key.
    EXPECT_EQ(engine::Prefs::GetString("VehicleRewardTypePV3"), "UnlockableVehicle");
    EXPECT_EQ(engine::Prefs::GetInt("VidsToWatchToUnlockPV3"), 4);
    EXPECT_TRUE(engine::Prefs::HasKey("VidsWatchedToUnlockPV3"));
    EXPECT_EQ(engine::Prefs::GetString("VehicleRewardTypeDV0"), "TryableVehicle");
    EXPECT_FALSE(engine::Prefs::HasKey("VehicleRewardTypePV0")) << "each family its own keys";

    // A record changed later does not reach a save that has its keys.
    engine::Prefs::SetInt("VidsWatchedToUnlockPV3", 2);
    // Same family and id as the bus but with other reward data. The stored type, the 4 videos to
    // watch and the 2 already watched all have to stay, or a player would lose progress.
    auto* again = Make(VehicleType::PassengerVehicle, VehicleRewardType::TryableVehicle, 3, 9);
    again->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(engine::Prefs::GetString("VehicleRewardTypePV3"), "UnlockableVehicle");
    EXPECT_EQ(engine::Prefs::GetInt("VidsToWatchToUnlockPV3"), 4);
    EXPECT_EQ(engine::Prefs::GetInt("VidsWatchedToUnlockPV3"), 2);
}

TEST_F(VehicleAttributesTest, WheelsSpinAtTheGivenSpeedUntilStopped) {
    auto* v =
        Make(game::VehicleType::PassengerVehicle, game::VehicleRewardType::TryableVehicle, 0, 0);
    v->gameObject()->SetActive(true);
    engine::GameObject* wheel = engine::GameObject::Create("Wheel", v->gameObject());
    auto* spin = wheel->AddComponent<packages::AutoMoveAndRotate>();
    // Switched off first, so that being enabled afterwards can only come from Wheels_Rot. The
    // speed goes unchanged, sign included, to the x axis.
    spin->SetEnabled(false);
    v->WheelsRot = {spin};
    v->Wheels_Rot(-240);
    EXPECT_TRUE(spin->enabled());
    EXPECT_FLOAT_EQ(spin->rotateDegreesPerSecond.x, -240);
    v->Stop_Wheels_Rot();
    EXPECT_FALSE(spin->enabled());
}

TEST_F(VehicleAttributesTest, TheHornSoundsAFewMomentsAfterTheVehicleIsChosen) {
    auto* v =
        Make(game::VehicleType::PassengerVehicle, game::VehicleRewardType::TryableVehicle, 0, 0);
    v->gameObject()->SetActive(true);
    auto* source = v->gameObject()->AddComponent<engine::AudioSource>();
    // The vehicle serves as its own model, so the one source is found on either object.
    v->VehicleModel = v->gameObject();
    v->HornSFX = engine::AudioClip::Load("Horn");
    v->InvokeHorn();
    // Silent after 1.0 s and playing by 1.4 s: the delay has to lie between the two.
    Seconds(1.0f);
    EXPECT_FALSE(source->isPlaying());
    Seconds(0.4f);
    EXPECT_TRUE(source->isPlaying());
    // Browsing on calls a pending horn off.
    v->InvokeHorn();
    // The pending call is known by its method name as text, so renaming PlayHorn means changing
    // these strings too.
    v->CancelInvoke("PlayHorn");
    EXPECT_FALSE(v->IsInvoking("PlayHorn"));
}

}  // namespace
