#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"

namespace engine {

class Button;

// Keyboard and gamepad use of the buttons on its canvas: the arrows (or a
// pad's d-pad) move a visible focus to the nearest button in that direction,
// wrapping round to the far side at an edge; Enter (or A) presses the focused
// button; Escape (or B) presses the button marked isCancel. Only buttons a
// tap could reach count: shown, enabled, interactable and not covered by
// anything else, so a dialog over a panel keeps the focus to itself.
// The focus appears with the first key and goes when a pointer is used.
class FocusNavigator : public Component {
public:
    Color focusColor{1.0f, 1.0f, 1.0f, 0.95f};
    float frameWidth = 5;  // pixels

    enum class Direction { Up, Down, Left, Right };

    // The buttons that can take the focus now, in hierarchy order.
    std::vector<Button*> Candidates() const;
    Button* focused() const;
    // Puts the focus on a button (ignored unless it can take it).
    void Focus(Button* button);
    // What the keys do, also for tests and other input sources.
    void Move(Direction d);
    void Submit();
    void Cancel();
    void ClearFocus();

protected:
    void Update() override;
    void OnGUI() override;

private:
    bool Reachable(const Button& b) const;
    Ref<Button> focus_;
};

}  // namespace engine
