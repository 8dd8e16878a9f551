#pragma once
#include <string>

#include "engine/core/Vector2.h"
#include "engine/ui/Rect.h"
#include "support/CoreFixture.h"

namespace engine {
class GameObject;
class Canvas;
class RectTransform;
}  // namespace engine

namespace uitest {

// An engine on a 1280 x 720 screen with helpers to build interface trees
// and to press, drag and release pointers through whole frames (the way the
// window build feeds them).
class UiFixture : public coretest::CoreFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A root object with a canvas (reference 1280 x 720).
    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
    // A child with a RectTransform: anchors, anchored position and size.
    engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent,
                                 engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                 engine::Vector2 position, engine::Vector2 size);
    // A centred element of `size` at `position` from its parent's centre, with an image.
    engine::GameObject* MakeBox(const std::string& name, engine::GameObject* parent,
                                engine::Vector2 position, engine::Vector2 size);

    // One frame of 1/60 s through the frame driver (input applied first).
    void Frame();
    void Down(engine::Vector2 p, int pointer = -1);
    void Move(engine::Vector2 p, int pointer = -1);
    void Up(engine::Vector2 p, int pointer = -1);
    // Press and release at `p` in one frame.
    void Click(engine::Vector2 p, int pointer = -1);
    // Screen position (pixels, lower-left origin) of an element's centre.
    engine::Vector2 CenterOf(const engine::GameObject& element) const;
};

}  // namespace uitest
