/*
 * Tests the blinking of a hurdle after it is hit: its mesh gets a hit material that alternates
 * between red and white. Some tests place template hurdles in a driven level and start the blink
 * by a bus collision, by TriggerHitBlink or by enabling the object; others build bare objects to
 * reach the material slots and the missing-mesh case. ColoursOver samples the board's colour step
 * by step and ExpectBlinking checks the resulting sequence.
 */
#include "game/vehicle/HurdleHitBlink.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "game/state/StaticVariables.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using SV = game::StaticVariables;

const Color kRed{0.9f, 0.1f, 0.1f, 1};

// Hurdles from the furniture templates beside a driven Career level.
class HurdleHitBlinkTest : public testing_support::VehicleSystemsFixture {
protected:
    void SetUp() override {
        VehicleSystemsFixture::SetUp();
        StartDriving();
        SV::TotalHitsAllowed = 5;
    }
    game::HurdleHitBlink* Blink(GameObject* hurdle) {
        return hurdle->GetComponent<game::HurdleHitBlink>();
    }
    Color BoardColour(GameObject* hurdle) {
        return Blink(hurdle)->Hit_Mesh->sharedMaterial()->color;
    }
    // The board's colours over `seconds` of frames, each change once.
    std::vector<Color> ColoursOver(GameObject* hurdle, float seconds) {
        // The list opens with the current colour, so n changes give n + 1 entries.
        std::vector<Color> seen{BoardColour(hurdle)};
        for (float t = 0; t < seconds; t += 0.02f) {
            Steps(1);
            // Comparing with the last entry drops repeats: a colour held for 0.2 s spans about ten
            // steps of 0.02 s but is stored once.
            if (!(BoardColour(hurdle) == seen.back())) seen.push_back(BoardColour(hurdle));
        }
        return seen;
    }
};

// Red and white taking turns, starting red: one change per half period.
void ExpectBlinking(const std::vector<Color>& seen, size_t changes) {
    // A fatal check, since the colours mean little if the count is off. Five changes need six
    // entries: red at 0, 2 and 4, white at 1, 3 and 5.
    ASSERT_EQ(seen.size(), changes + 1);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i % 2 ? Color::White() : kRed) << i;
}

TEST_F(HurdleHitBlinkTest, AHitHurdleBlinksRedAndWhiteAloneWhileOthersKeepTheirLook) {
    GameObject* hit = Place("furniture/Hurdle", Yard(-60, 0));
    GameObject* other = Place("furniture/Hurdle", Yard(-50, 0));
    const Color before = BoardColour(other);
    // Both hurdles begin with the same material object. That gives the later check on the other
    // one its point: recolouring the shared material would make both blink.
    ASSERT_EQ(Blink(hit)->Hit_Mesh->sharedMaterial(), Blink(other)->Hit_Mesh->sharedMaterial());
    Steps(1);
    DriveBusAt(Yard(-60, 0), 4);
    ASSERT_TRUE(RunUntil([&] { return SV::CurrentHits > 0; }, 1));
    EXPECT_EQ(hit->tag, "Untagged");
    game::HurdleHitBlink* blink = Blink(hit);
    EXPECT_TRUE(blink->IsBlinking());
    EXPECT_EQ(blink->HitMatColor, kRed);
    EXPECT_EQ(BoardColour(hit), kRed);
    EXPECT_EQ(blink->Hit_Mesh->sharedMaterial()->shader, engine::ShaderKind::Lit);
    // A change every 0.2 s: five in a second (the first comes 0.2 s in).
    ExpectBlinking(ColoursOver(hit, 1.1f), 5);
    EXPECT_EQ(BoardColour(other), before);
    EXPECT_FALSE(Blink(other)->IsBlinking());
}

TEST_F(HurdleHitBlinkTest, TheBlinkGoesOnWhileTheGameIsPaused) {
    GameObject* hurdle = Place("furniture/Hurdle", Yard(-60, 0));
    Steps(1);
    Blink(hurdle)->TriggerHitBlink();
    // Scaled time stands still at 0, so the same five changes show that the blink runs on unscaled
    // time.
    engine::Time::SetTimeScale(0);
    ExpectBlinking(ColoursOver(hurdle, 1.1f), 5);
    engine::Time::SetTimeScale(1);
}

TEST_F(HurdleHitBlinkTest, BlinkOnEnableStartsWithTheObject) {
    GameObject* hurdle = Place("furniture/HurdleCone", Yard(-60, 0));
    game::HurdleHitBlink* blink = Blink(hurdle);
    EXPECT_FALSE(blink->IsBlinking());
    // The flag is set while the object is inactive, so that switching it on again is the enabling
    // that finds it set.
    hurdle->SetActive(false);
    blink->BlinkonEnable = true;
    hurdle->SetActive(true);
    EXPECT_TRUE(blink->IsBlinking());
    EXPECT_EQ(blink->Hit_Mesh->sharedMaterial()->color, kRed);
}

TEST_F(HurdleHitBlinkTest, AMultiMaterialMeshGetsTheHitMaterialInItsSlot) {
    GameObject* o = GameObject::Create("Striped");
    o->AddComponent<engine::MeshFilter>();
    auto* mesh = o->AddComponent<engine::MeshRenderer>();
    auto a = std::make_shared<engine::Material>("A");
    auto b = std::make_shared<engine::Material>("B");
    mesh->SetSharedMaterials({a, b});
    auto* blink = o->AddComponent<game::HurdleHitBlink>();
    blink->Get_MeshFromObject();
    ASSERT_EQ(blink->Hit_Mesh.Get(), mesh);
    auto hit = std::make_shared<engine::Material>("Hit");
    hit->color = kRed;
    blink->HitMaterial = hit;
    blink->isMeshMultiMat = true;
    blink->HitMatIndex = 1;
    blink->TriggerHitBlink();
    EXPECT_EQ(mesh->sharedMaterials()[1], hit);
    // The flashing recolours this renderer's own copy of its first slot only.
    EXPECT_NE(mesh->sharedMaterials()[0], a);
    // Nothing set this colour, so it is still the default white: the flashing did not reach the
    // original material.
    EXPECT_EQ(a->color, Color::White());

    engine::LogCapture log;
    // Two slots allow indexes 0 and 1, so 2 is the first one refused.
    blink->HitMatIndex = 2;
    blink->TriggerHitBlink();
    EXPECT_TRUE(log.Contains("outside the mesh's 2 material slots"));
}

TEST_F(HurdleHitBlinkTest, WithoutAMeshItSaysSoAndDoesNotBlink) {
    GameObject* o = GameObject::Create("Bare");
    // The child makes the lookup of index 0 succeed, so what is lacking is the renderer and not
    // the child.
    GameObject::Create("Child", o);
    auto* blink = o->AddComponent<game::HurdleHitBlink>();
    blink->Get_MeshFromChildIndex_0();  // the child has no renderer
    EXPECT_FALSE(blink->Hit_Mesh);
    engine::LogCapture log;
    blink->TriggerHitBlink();
    EXPECT_TRUE(log.Contains("needs Hit_Mesh and HitMaterial"));
    EXPECT_FALSE(blink->IsBlinking());
}

}  // namespace
