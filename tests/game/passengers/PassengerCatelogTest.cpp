/*
 * Checks the catalogue template that passengers are made from, reading the figures directly
 * without instantiating them. The first test walks through the entries and checks that a figure
 * has the states, components, prop and bones needed for walking and sitting, and that no two
 * figures look alike. The second covers lookups by kind, where an index out of range gives null
 * and a logged message.
 */
#include "game/passengers/PassengerCatelog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/passengers/AINavMove.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

class PassengerCatelogTest : public testing_support::GameFixture {
protected:
    const game::PassengerCatelog& Catalogue() {
        return *eng()
                    .templates()
                    .Get("passengers/PassengerCatelog")
                    .GetComponent<game::PassengerCatelog>();
    }
    // The figure's look: its height and the colour of every part by name.
    static std::string Look(const GameObject& figure) {
        std::string look =
            std::to_string(figure.transform().Find("Model")->transform().localScale().y);
        // Inactive parts are included because the figures are hidden in their templates. A part
        // without a material adds an empty name, so two looks differ when the height, a part name
        // or a material name differs.
        for (auto* r : figure.GetComponentsInChildren<engine::MeshRenderer>(true))
            look += " " + r->gameObject()->name + "=" +
                    (r->sharedMaterial() ? r->sharedMaterial()->name : "");
        return look;
    }
};

TEST_F(PassengerCatelogTest, TwelveVisiblyDifferentFiguresReadyToWalkAndSit) {
    const auto& c = Catalogue();
    ASSERT_GE(c.Count(), 12);
    std::set<std::string> looks;
    int kids = 0;
    for (int i = 0; i < c.Count(); ++i) {
        const game::PassengerRegister& e = c.passengerRegister[static_cast<size_t>(i)];
        SCOPED_TRACE(e.P_Name);
        ASSERT_TRUE(e.P_Prefab);
        const GameObject& figure = *e.P_Prefab;
        EXPECT_FALSE(figure.activeSelf());  // hidden until its stop shows it
        auto* p = figure.GetComponent<game::AINavMove>();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->animator);
        for (const char* state : {"Idle", "Walk", "GetIn", "Sitting", "GetOut"})
            EXPECT_TRUE(p->animator->HasState(state)) << state;
        EXPECT_NE(figure.GetComponent<engine::NavMeshAgent>(), nullptr);
        // The agent must be present but off, so that a waiting figure is not steered before
        // something enables it.
        EXPECT_FALSE(figure.GetComponent<engine::NavMeshAgent>()->enabled());
        EXPECT_NE(figure.GetComponent<engine::Collider>(), nullptr);
        ASSERT_TRUE(p->CarryProp);
        // The prop has to belong to the figure itself, so that it moves and hides along with it.
        EXPECT_TRUE(p->CarryProp->transform().IsChildOf(figure));
        // The rig the clips animate.
        for (const char* bone :
             {"Model/Hips/Spine/Head", "Model/Hips/Spine/LeftArm", "Model/Hips/Spine/RightArm",
              "Model/Hips/LeftLeg", "Model/Hips/RightLeg"})
            EXPECT_NE(figure.transform().Find(bone), nullptr) << bone;
        const float height = figure.transform().Find("Model")->transform().localScale().y;
        // Kids stay below 0.7 and adults above 0.9, which leaves a gap: a figure scaled to 0.8
        // fails whichever way it is flagged.
        if (e.isKid) {
            ++kids;
            EXPECT_LT(height, 0.7f);
            EXPECT_GT(p->Kid_Y_Offset, 0);
        } else {
            EXPECT_GT(height, 0.9f);
        }
        looks.insert(Look(figure));
    }
    // The set drops duplicates, so equal sizes mean that no two figures share a look.
    EXPECT_EQ(looks.size(), static_cast<size_t>(c.Count()));
    EXPECT_GE(kids, 2);
    // The open world draws from the first eight: adults and kids among them.
    int firstEightKids = 0;
    // The flag adds as 0 or 1, so the sum is the number of kids among these eight.
    for (int i = 0; i < 8; ++i) firstEightKids += c.passengerRegister[static_cast<size_t>(i)].isKid;
    EXPECT_GE(firstEightKids, 1);
}

TEST_F(PassengerCatelogTest, AKindOutsideTheCatalogueIsRefusedByName) {
    engine::LogCapture log;
    // Index 12 is the first one past the end. The test above accepts twelve kinds or more, but
    // this one relies on exactly twelve: with a thirteenth this lookup would succeed and the
    // message would change.
    EXPECT_EQ(Catalogue().Entry(12, "test"), nullptr);
    EXPECT_EQ(Catalogue().Entry(-1, "test"), nullptr);
    EXPECT_TRUE(log.Contains("test: passenger kind 12 is not in the catalogue of 12"));
    EXPECT_NE(Catalogue().Entry(11, "test"), nullptr);
}

}  // namespace
