/*
 * Builds small interface trees in code and feeds pointer events to them. Down, Move and Up each
 * queue one event and then run a frame, so its effects can be checked as soon as they return,
 * while Click queues two events for a single frame. A tree starts with MakeCanvas, and the
 * elements from MakeRect or MakeBox hang below it.
 */
#include "support/UiFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

void UiFixture::SetUp() {
    CoreFixture::SetUp();
    // Screen is reached through static calls, not through the engine, so it is reset before and
    // after a test; a size set by one test can't reach the next.
    engine::Screen::Reset();
}

void UiFixture::TearDown() {
    engine::Screen::Reset();
    CoreFixture::TearDown();
}

engine::GameObject* UiFixture::MakeCanvas(const std::string& name, int sortingOrder) {
    eng();
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

engine::GameObject* UiFixture::MakeRect(const std::string& name, engine::GameObject* parent,
                                        engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                        engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
}

engine::GameObject* UiFixture::MakeBox(const std::string& name, engine::GameObject* parent,
                                       engine::Vector2 position, engine::Vector2 size) {
    // Both anchors sit at the parent's centre, so the parent's size adds nothing and sizeDelta is
    // the box's full size.
    engine::GameObject* go = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    go->AddComponent<engine::Image>();
    return go;
}

void UiFixture::Frame() {
    engine::FrameDriver(eng()).Frame(1.0f / 60.0f);
}

void UiFixture::Down(engine::Vector2 p, int pointer) {
    eng().Subsystem<engine::InputSystem>().QueuePointerDown(pointer, p);
    Frame();
}

void UiFixture::Move(engine::Vector2 p, int pointer) {
    eng().Subsystem<engine::InputSystem>().QueuePointerMove(pointer, p);
    Frame();
}

void UiFixture::Up(engine::Vector2 p, int pointer) {
    eng().Subsystem<engine::InputSystem>().QueuePointerUp(pointer, p);
    Frame();
}

void UiFixture::Click(engine::Vector2 p, int pointer) {
    auto& in = eng().Subsystem<engine::InputSystem>();
    in.QueuePointerDown(pointer, p);
    // The release is queued after the press with no frame between them, so one frame has to handle
    // both.
    in.QueuePointerUp(pointer, p);
    Frame();
}

engine::Vector2 UiFixture::CenterOf(const engine::GameObject& element) const {
    return element.GetComponent<engine::RectTransform>()->ScreenRect().center();
}

}  // namespace uitest
