/*
 * Builds small interfaces, sends presses, moves and releases at screen points and checks which
 * handlers run. An element placed at {0, 0} on a canvas is centred on the pointer position {640,
 * 360}, so one at {-400, 0} is centred on x 240; most expected hits follow from that sum. Buttons
 * from MakeButton add their names to one shared list in click order, while triggers and sliders
 * report into counters or logs local to a test. A hit goes to the top-most element and from there
 * up through its parents to the first one that handles the event.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "support/TestComponents.h"
#include "support/UiFixture.h"

namespace {

using engine::Button;
using engine::GameObject;

class UIEventSystemTest : public uitest::UiFixture {
protected:
    // The default size reaches 100 to each side and 40 up and down, so a button at {0, 0} covers x
    // 540..740 and y 320..400.
    Button* MakeButton(const std::string& name, GameObject* parent, engine::Vector2 pos,
                       engine::Vector2 size = {200, 80}) {
        GameObject* go = MakeBox(name, parent, pos, size);
        auto* b = go->AddComponent<Button>();
        // The name is captured by copy, because the parameter is gone by the time of a click; the
        // list is reached through the fixture, which must outlive the button.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

TEST_F(UIEventSystemTest, TheTopMostElementUnderThePointerGetsTheClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Back covers x 540..740 and Front 590..790, so 640 lies in both and 560 only in Back.
    MakeButton("Back", canvas, {0, 0});
    MakeButton("Front", canvas, {50, 0});  // a later sibling draws on top
    Click({640, 360});                     // where both overlap
    Click({560, 360});                     // only the back one
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));

    // A canvas with a higher sorting order is on top even though it came first...
    clicks.clear();
    GameObject* top = MakeCanvas("Top", 5);
    MakeButton("Overlay", top, {0, 0});
    Click({640, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Overlay"}));

    // ...unless its group lets pointers through.
    clicks.clear();
    top->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    // The click falls to Front, the top of what is left below, and not on to Back as well.
    Click({640, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
}

TEST_F(UIEventSystemTest, AnElementThatIgnoresPointersLetsThemThrough) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("Button", canvas, {0, 0});
    // Made after the button and larger on every side, so it would take the click if it were a
    // pointer target.
    GameObject* label = MakeBox("Label", canvas, {0, 0}, {400, 200});
    label->GetComponent<engine::Image>()->raycastTarget = false;
    Click({640, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Button"}));
    // A child without a handler passes the click up to its button.
    clicks.clear();
    label->GetComponent<engine::Image>()->raycastTarget = true;
    label->transform().SetParent(canvas->transform().Find("Button"), false);
    Click({640, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Button"}));
}

TEST_F(UIEventSystemTest, AClickNeedsThePressAndTheReleaseOverTheSameButton) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* b = MakeButton("Button", canvas, {0, 0});
    // {900, 600} is well outside the button, so the first two tries have only one end of the click
    // on it.
    Down({640, 360});
    EXPECT_TRUE(b->isPressed());
    Up({900, 600});  // released elsewhere
    EXPECT_FALSE(b->isPressed());
    Down({900, 600});
    Up({640, 360});  // pressed elsewhere
    EXPECT_TRUE(clicks.empty());
    Down({640, 360});
    // The slip of 20 across and 10 up ends inside the button's box, so press and release still
    // name the same target.
    Move({660, 370});  // a small slip still clicks
    Up({660, 370});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Button"}));
}

TEST_F(UIEventSystemTest, RemovingAllListenersStopsThemButKeepsBindingsFromData) {
    // The click binding comes from the scene file: Play calls the op "Ping" on the object named
    // Recorder, which notes it in the call log. Play is 300 x 100 at the centre, so {640, 360}
    // hits it.
    WriteScene("Buttons", R"({"objects": [
      {"name": "Recorder", "components": [{"type": "TestRecorder", "fields": {"label": "R"}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [300, 100]}},
          {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [{"object": "Recorder", "op": "Ping"}]}}]}]}]})");
    WriteBuildList({"Buttons"});
    Load("Buttons");
    Button* b = GameObject::Find("Canvas/Play")->GetComponent<Button>();
    int first = 0, second = 0;
    b->onClick.AddListener([&] { ++first; });
    b->onClick.AddListener([&] { ++second; });
    Click({640, 360});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    b->onClick.RemoveAllListeners();
    Click({640, 360});
    Click({640, 360});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // One click before the removal and two after it: the binding from data ran each time, the two
    // listeners only the first time.
    EXPECT_EQ(coretest::CallsOf({"Ping"}).size(), 3u);
}

TEST_F(UIEventSystemTest, InactiveOrLockedPanelsTakeNoInput) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Anchored from corner to corner, the panel fills the canvas, so its button keeps the centre
    // at {640, 360}.
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Button* b = MakeButton("Button", panel, {0, 0});
    struct Step {
        const char* what;
        std::function<void()> change;
        // Whether a click gets through after the change; not to be mixed up with the fixture's
        // list of the same name.
        bool clicks;
    };
    // The steps build on each other: each change acts on the state the last one left, so a
    // switch-off is undone before the next is tried. Their order matters, since one step adds the
    // CanvasGroup that the following one looks up.
    const Step steps[] = {
        {"active", [] {}, true},
        {"panel deactivated", [&] { panel->SetActive(false); }, false},
        {"panel back", [&] { panel->SetActive(true); }, true},
        {"button not interactable", [&] { b->interactable = false; }, false},
        {"interactable again", [&] { b->interactable = true; }, true},
        {"group not interactable",
         [&] { panel->AddComponent<engine::CanvasGroup>()->interactable = false; }, false},
        {"group interactable",
         [&] { panel->GetComponent<engine::CanvasGroup>()->interactable = true; }, true},
        {"canvas disabled", [&] { canvas->GetComponent<engine::Canvas>()->SetEnabled(false); },
         false},
        {"canvas enabled", [&] { canvas->GetComponent<engine::Canvas>()->SetEnabled(true); }, true},
        {"button disabled", [&] { b->SetEnabled(false); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // Cleared after the change, so the count belongs to this step's click alone.
        clicks.clear();
        Click({640, 360});
        EXPECT_EQ(clicks.size(), s.clicks ? 1u : 0u);
    }
}

TEST_F(UIEventSystemTest, APanelSwitchedOffWhilePressedGetsNoRelease) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* trigger = MakeBox("Pad", panel, {0, 0}, {200, 200})->AddComponent<engine::EventTrigger>();
    int downs = 0, ups = 0;
    trigger->onPointerDown.AddListener([&] { ++downs; });
    trigger->onPointerUp.AddListener([&] { ++ups; });
    Down({640, 360});
    // The pad goes inactive with its panel between the press and the release. One down and no up
    // follow, so a handler that keeps state while held cannot rely on onPointerUp to end it.
    panel->SetActive(false);
    Up({640, 360});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
}

TEST_F(UIEventSystemTest, FingersArePressedAndReleasedEachOnTheirOwn) {
    GameObject* canvas = MakeCanvas("Canvas");
    // A hold-to-drive pedal on the left, a button on the right.
    auto* pedal =
        MakeBox("Pedal", canvas, {-400, 0}, {200, 200})->AddComponent<engine::EventTrigger>();
    std::vector<std::string> log;
    pedal->onPointerDown.AddListener(
        [&] { log.push_back("pedal down " + std::to_string(pedal->lastEvent().pointerId)); });
    pedal->onPointerUp.AddListener(
        [&] { log.push_back("pedal up " + std::to_string(pedal->lastEvent().pointerId)); });
    MakeButton("Horn", canvas, {400, 0});
    // The pedal's centre is at 640 - 400 = 240 and the horn's at 640 + 400 = 1040. The last
    // argument is the pointer id that the pedal writes to its log.
    Down({240, 360}, 0);
    Click({1040, 360}, 1);  // a second finger taps the horn while the first holds the pedal
    EXPECT_EQ(clicks, (std::vector<std::string>{"Horn"}));
    // Checked while finger 0 is still down: the release of finger 1 must not let go of the pedal.
    EXPECT_EQ(log, (std::vector<std::string>{"pedal down 0"}));
    Up({240, 360}, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"pedal down 0", "pedal up 0"}));
}

TEST_F(UIEventSystemTest, DragsGoToTheNearestDragHandlerAndCancelTheClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* area = MakeBox("DragArea", canvas, {0, 0}, {800, 400});
    // The handler sits on the area, not on the button inside it, so a drag that starts on the
    // button has to climb to its parent.
    auto* drag = area->AddComponent<engine::EventTrigger>();
    std::vector<std::string> log;
    drag->onBeginDrag.AddListener([&] { log.push_back("begin"); });
    drag->onDrag.AddListener([&] {
        // The cast drops the fraction, so the log can be compared as plain text.
        log.push_back("drag " + std::to_string(static_cast<int>(drag->lastEvent().delta.x)));
    });
    drag->onEndDrag.AddListener([&] { log.push_back("end"); });
    MakeButton("Button", area, {0, 0});
    // The press is at x 640. Moving to 645 starts nothing; moving to 670 begins the drag and
    // reports 670 - 645 = 25, the distance from the last position and not the 30 from the press;
    // moving to 700 reports 30.
    Down({640, 360});
    Move({645, 360});  // under the threshold: no drag yet
    Move({670, 360});
    Move({700, 360});
    // Still inside the button, which ends at x 740, so only the drag keeps this release from being
    // a click.
    Up({700, 360});
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag 25", "drag 30", "end"}));
    EXPECT_TRUE(clicks.empty()) << "a drag that another object took must not click the button";
}

TEST_F(UIEventSystemTest, ASliderFollowsThePointerAndReportsChanges) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeBox("Volume", canvas, {0, 0}, {400, 40});  // x 440..840
    GameObject* fill = MakeRect("Fill", go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* s = go->AddComponent<engine::Slider>();
    // The slider shows its value by moving this rectangle's right anchor, which is why anchorMax.x
    // is compared with the value below.
    s->fillRect = fill->GetComponent<engine::RectTransform>();
    int changes = 0;
    s->onValueChanged.AddListener([&] { ++changes; });
    // (740 - 440) / 400 = 0.75: a press alone sets the value, without any move.
    Down({740, 360});
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(fill->GetComponent<engine::RectTransform>()->anchorMax.x, 0.75f, 1e-4f);
    Move({1000, 360});  // past the end: clamped
    Up({1000, 360});
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    // One change from the press and one from the move; the release at the same value adds none.
    EXPECT_EQ(changes, 2);
    s->wholeNumbers = true;
    s->maxValue = 10;
    // Rounded to 3 and reported once. Setting wholeNumbers and maxValue added no report of their
    // own, as the count goes from 2 to 3.
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    EXPECT_EQ(changes, 3);
}

TEST_F(UIEventSystemTest, RaycastListsElementsTopMostFirst) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeBox("A", canvas, {0, 0}, {300, 300});
    MakeBox("B", canvas, {0, 0}, {100, 100});
    auto hits = eng().Subsystem<engine::EventSystem>().RaycastAll({640, 360});
    // An assert, because the entries are read by index right after it.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->name, "B");
    EXPECT_EQ(hits[1].object->name, "A");
    // {10, 10} lies outside both boxes, and the bare canvas is not listed as a hit.
    EXPECT_TRUE(eng().Subsystem<engine::EventSystem>().RaycastAll({10, 10}).empty());
}

}  // namespace

namespace {

// What a tap at a point would click: the top-most element's nearest click
// handler, or nothing over a bare canvas or a label that lets pointers through.
TEST_F(UIEventSystemTest, ClickTargetAtNamesWhatATapWouldReach) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* back = MakeButton("Back", canvas, {0, 0});
    // Front covers x 690..890 and Back 540..740, so 700 lies in both.
    Button* front = MakeButton("Front", canvas, {150, 0});
    GameObject* label = MakeBox("Label", back->gameObject(), {0, 0}, {40, 40});
    Frame();
    auto* es = engine::EventSystem::Current();
    ASSERT_NE(es, nullptr);
    // x 540 is Back's left edge exactly, so a point on the edge counts as inside.
    EXPECT_EQ(es->ClickTargetAt({540, 360}), back->gameObject());
    EXPECT_EQ(es->ClickTargetAt({700, 360}), front->gameObject()) << "the later sibling is on top";
    EXPECT_EQ(es->ClickTargetAt({640, 360}), back->gameObject()) << "a child passes the tap up";
    EXPECT_EQ(es->ClickTargetAt({100, 100}), nullptr);
    label->GetComponent<engine::Image>()->raycastTarget = false;
    back->gameObject()->SetActive(false);
    // Front starts only at x 690, so nothing is left here. The query sees the deactivation at
    // once, with no frame in between.
    EXPECT_EQ(es->ClickTargetAt({540, 360}), nullptr);
}

}  // namespace
