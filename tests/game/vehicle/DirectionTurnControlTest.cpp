/*
 * Exercises a sign control that shows one of eight arrows, renames its own object after the
 * choice, toggles the arrows' sprites and destroys the arrows that are switched off. A table ties
 * each arrow's name to its field and its setter, so the tests loop over it instead of repeating
 * eight cases. The first group builds a bare marker in code and covers missing references and
 * destruction. The second group instantiates the real template and checks which way its arrows
 * point and what is left after a level has chosen one.
 */
#include "game/vehicle/DirectionTurnControl.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "support/CoreFixture.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using Control = game::DirectionTurnControl;

// The eight arrows: name, field and the operation that shows it (a plain
// function: the undefined-behaviour checker misreads calls through a table
// of member-function pointers).
struct Arrow {
    const char* name;
    // A pointer to a data member, so the same loop can fill the field in Build and read it back
    // through Of on a given control.
    Control::ObjectRef Control::*field;
    void (*set)(Control&);
};
// The names serve three purposes: child object names, the expected suffix after "DirectionTurn-",
// and the key the template test looks up, so their spelling has to agree with the control and the
// template.
constexpr Arrow arrows[] = {
    {"Up", &Control::Up, [](Control& c) { c.SetArrowTo_Up(); }},
    {"Down", &Control::Down, [](Control& c) { c.SetArrowTo_Down(); }},
    {"Right", &Control::Right, [](Control& c) { c.SetArrowTo_Right(); }},
    {"Left", &Control::Left, [](Control& c) { c.SetArrowTo_Left(); }},
    {"UpRight", &Control::UpRight, [](Control& c) { c.SetArrowTo_UpRight(); }},
    {"UpLeft", &Control::UpLeft, [](Control& c) { c.SetArrowTo_UpLeft(); }},
    {"DownRight", &Control::DownRight, [](Control& c) { c.SetArrowTo_DownRight(); }},
    {"DownLeft", &Control::DownLeft, [](Control& c) { c.SetArrowTo_DownLeft(); }},
};

class DirectionTurnControlTest : public coretest::CoreFixture {
protected:
    // A marker with all eight arrows, each with a sprite child.
    void Build() {
        eng();
        marker = GameObject::Create("Marker");
        control = marker->AddComponent<Control>();
        for (auto& a : arrows) {
            GameObject* arrow = GameObject::Create(a.name, marker);
            GameObject::Create("Sprite", arrow);
            control->*a.field = arrow;
        }
    }
    // Gives null when the reference is unset or its object has been destroyed; callers that allow
    // missing arrows test for that.
    GameObject* Of(const Arrow& a) const { return (control->*a.field).Get(); }
    GameObject* marker = nullptr;
    Control* control = nullptr;
};

TEST_F(DirectionTurnControlTest, EachDirectionShowsItsArrowAloneAndNamesTheMarker) {
    Build();
    for (const auto& chosen : arrows) {
        SCOPED_TRACE(chosen.name);
        chosen.set(*control);
        EXPECT_EQ(marker->name, std::string("DirectionTurn-") + chosen.name);
        // Comparing addresses works because both loops take references into the same array; a loop
        // by value would never match.
        for (const auto& a : arrows) EXPECT_EQ(Of(a)->activeSelf(), &a == &chosen) << a.name;
    }
}

TEST_F(DirectionTurnControlTest, MissingArrowsAreSkipped) {
    Build();
    // Clearing the field only drops the reference. The Up and Left objects remain children of the
    // marker, still active.
    control->Up = nullptr;
    control->Left = nullptr;
    control->SetArrowTo_Up();  // its own arrow is missing: all others off, still renamed
    EXPECT_EQ(marker->name, "DirectionTurn-Up");
    for (const auto& a : arrows) {
        GameObject* g = Of(a);
        if (g) {
            EXPECT_FALSE(g->activeSelf()) << a.name;
        }
    }
    control->DeactivateArrowSprite();
    // The call to SetArrowTo_Up left all six referenced arrows inactive, so eight children minus
    // six leaves two.
    control->DestroyAllInActive();
    // Only the six present arrows went; the two unreferenced objects stay.
    ASSERT_EQ(marker->transform().children().size(), 2u);
    EXPECT_EQ(marker->transform().children()[0]->name, "Up");
    EXPECT_EQ(marker->transform().children()[1]->name, "Left");
}

TEST_F(DirectionTurnControlTest, SpritesOfEveryArrowTurnOnAndOff) {
    Build();
    // Replaces the reference to the original DownLeft, which stays under the marker but is no
    // longer reached by the control.
    GameObject* bare = GameObject::Create("Bare", marker);  // an arrow without a sprite
    control->DownLeft = bare;
    // Off comes first because new sprites start active; turning them on first would prove nothing.
    for (bool on : {false, true}) {
        on ? control->ActivateArrowSprite() : control->DeactivateArrowSprite();
        for (const auto& a : arrows) {
            GameObject* g = Of(a);
            if (g == bare) {
                // With no child to toggle, the arrow itself must not be switched in place of its
                // sprite.
                EXPECT_TRUE(g->activeSelf());
                continue;
            }
            EXPECT_EQ(g->transform().children().front()->activeSelf(), on) << a.name;
            EXPECT_TRUE(g->activeSelf()) << a.name;
        }
    }
}

TEST_F(DirectionTurnControlTest, DestroyingTheInactiveLeavesOnlyTheChosenArrow) {
    Build();
    control->SetArrowTo_DownRight();
    control->DestroyAllInActive();
    // At once, not at the end of the frame.
    ASSERT_EQ(marker->transform().children().size(), 1u);
    EXPECT_EQ(marker->transform().children().front()->name, "DownRight");
    // The control's references to destroyed arrows read as null, so seven fields are empty and
    // only DownRight still resolves.
    for (const auto& a : arrows)
        EXPECT_EQ(Of(a) != nullptr, std::string(a.name) == "DownRight") << a.name;
    // Later calls find nothing to act on and leave the chosen arrow alone.
    control->SetArrowTo_Up();
    // The Up arrow no longer exists to be shown, but the setter still turns the others off. That
    // makes DownRight inactive, and the next destroy call empties the marker.
    EXPECT_FALSE(control->DownRight->activeSelf());
    control->DestroyAllInActive();
    EXPECT_TRUE(marker->transform().children().empty());
}

}  // namespace

namespace {

// The turn-arrow sign the levels place (furniture/DirectionTurn).
class DirectionTurnTemplateTest : public testing_support::GameFixture {
protected:
    // The gameplay scene is loaded before the template is fetched and instantiated. Each call
    // loads it anew and returns a fresh sign.
    GameObject* Sign() {
        LoadGamePlay(0);
        return engine::Instantiate(eng().templates().Get("furniture/DirectionTurn"));
    }
};

TEST_F(DirectionTurnTemplateTest, EachArrowPointsItsWayForDriversFacingTheSign) {
    GameObject* sign = Sign();
    auto* control = sign->GetComponent<Control>();
    ASSERT_NE(control, nullptr);
    // Drivers look along +z at the board: their right is +x, up is +y.
    struct Way {
        const char* name;
        float x, y;
    } ways[] = {{"Up", 0, 1},
                {"Down", 0, -1},
                {"Right", 1, 0},
                {"Left", -1, 0},
                {"UpRight", 0.71f, 0.71f},
                {"UpLeft", -0.71f, 0.71f},
                {"DownRight", 0.71f, -0.71f},
                {"DownLeft", -0.71f, -0.71f}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        const Arrow* a = nullptr;
        for (const auto& candidate : arrows)
            if (std::string(candidate.name) == w.name) a = &candidate;
        ASSERT_NE(a, nullptr);
        GameObject* arrow = (control->*(a->field)).Get();
        ASSERT_NE(arrow, nullptr);
        ASSERT_GT(arrow->transform().childCount(), 0);
        EXPECT_EQ(arrow->transform().GetChild(0)->name, "Sprite");
        // The arrow's local up axis is taken into world space, so rotations of the parents count
        // too. A diagonal gives 0.7071 per axis, which is within 0.01 of the table's 0.71.
        engine::Vector3 points = arrow->transform().TransformDirection(engine::Vector3::Up());
        EXPECT_NEAR(points.x, w.x, 0.01f);
        EXPECT_NEAR(points.y, w.y, 0.01f);
    }
}

TEST_F(DirectionTurnTemplateTest, ALevelKeepsTheArrowItMeans) {
    GameObject* sign = Sign();
    auto* control = sign->GetComponent<Control>();
    control->SetArrowTo_UpLeft();
    EXPECT_EQ(sign->name, "DirectionTurn-UpLeft");
    control->DestroyAllInActive();
    // In the template the arrows sit under Board, while the control and the renaming belong to the
    // sign's root object.
    GameObject* board = sign->transform().Find("Board");
    // Asserted rather than expected, since the lines below index child 0.
    ASSERT_EQ(board->transform().childCount(), 1);
    EXPECT_EQ(board->transform().GetChild(0)->name, "UpLeft");
    EXPECT_TRUE(board->transform().GetChild(0)->activeSelf());
}

}  // namespace
