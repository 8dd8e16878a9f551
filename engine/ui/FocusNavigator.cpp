/*
 * Moves a focus among the reachable buttons below its object and presses them from keys. Update
 * turns key presses into Move, Submit and Cancel, and OnGUI draws a frame round the focused
 * button. Only a Ref is stored, and focused() tests it again on each read: a button that gets
 * covered or disabled loses the focus at once, and has it back when it can be reached again,
 * unless the focus was moved or cleared meanwhile.
 */
#include "engine/ui/FocusNavigator.h"

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A button without a RectTransform gives an empty rect, which Reachable turns down.
Rect ScreenRectOf(const Button& b) {
    auto* rt = b.gameObject()->GetComponent<RectTransform>();
    return rt ? rt->ScreenRect() : Rect{};
}

// How far `to` lies along `d` from `from`, and how far off that line; a
// negative distance means it is not in that direction at all.
void Offsets(Vector2 from, Vector2 to, FocusNavigator::Direction d, float* along, float* across) {
    // Screen y runs up here: from (100, 100) to (130, 180), Up gives along 80 and across 30, while
    // Down gives along -80.
    Vector2 v{to.x - from.x, to.y - from.y};
    switch (d) {
        case FocusNavigator::Direction::Up:
            *along = v.y, *across = v.x;
            break;
        case FocusNavigator::Direction::Down:
            *along = -v.y, *across = v.x;
            break;
        case FocusNavigator::Direction::Left:
            *along = -v.x, *across = v.y;
            break;
        case FocusNavigator::Direction::Right:
            *along = v.x, *across = v.y;
            break;
    }
}

}  // namespace

// Asks the pointer routing what a tap on the centre would click. A label on top of the button
// passes, since that search climbs to the button; a dialog over the centre fails it even if the
// button's edges still show.
bool FocusNavigator::Reachable(const Button& b) const {
    if (!b.isActiveAndEnabled() || !b.IsInteractable()) return false;
    Rect r = ScreenRectOf(b);
    if (r.width <= 0 || r.height <= 0) return false;
    EventSystem* es = EventSystem::Current();
    return es && es->ClickTargetAt(r.center()) == b.gameObject();
}

std::vector<Button*> FocusNavigator::Candidates() const {
    std::vector<Button*> out;
    for (Button* b : gameObject()->GetComponentsInChildren<Button>())
        if (Reachable(*b)) out.push_back(b);
    return out;
}

Button* FocusNavigator::focused() const {
    Button* b = focus_.Get();
    return b && Reachable(*b) ? b : nullptr;
}

void FocusNavigator::Focus(Button* button) {
    if (button && Reachable(*button)) focus_ = button;
}

void FocusNavigator::ClearFocus() {
    focus_ = nullptr;
}

void FocusNavigator::Move(Direction d) {
    std::vector<Button*> all = Candidates();
    // Dropping the Ref here means the old button does not regain the focus by itself later.
    if (all.empty()) {
        focus_ = nullptr;
        return;
    }
    Button* from = focused();
    if (!from) {
        // The first key only shows where the focus is.
        focus_ = all.front();
        return;
    }
    Vector2 here = ScreenRectOf(*from).center();
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    // Nothing that way: wrap round to the farthest one the other way, nearest the same line.
    Button* wrap = nullptr;
    float wrapScore = std::numeric_limits<float>::max();
    for (Button* b : all) {
        if (b == from) continue;
        float along = 0, across = 0;
        Offsets(here, ScreenRectOf(*b).center(), d, &along, &across);
        // The one-pixel margin on both sides leaves out buttons level with this one, so rounding
        // cannot make a neighbour in the same row count as above or below.
        if (along > 1.0f) {
            // Off the line counts double, so a button straight ahead wins over one
            // a little nearer but far to the side.
            float score = along + 2.0f * std::fabs(across);
            // A button 100 ahead on the line scores 100 and beats one 60 ahead but 30 to the side,
            // which scores 120.
            if (score < bestScore) bestScore = score, best = b;
        } else if (along < -1.0f) {
            // along is negative here, so the farthest button has the lowest score: -300 beats -100
            // on the same line.
            float score = along + 2.0f * std::fabs(across);
            if (score < wrapScore) wrapScore = score, wrap = b;
        }
    }
    if (best)
        focus_ = best;
    else if (wrap)
        focus_ = wrap;
}

void FocusNavigator::Submit() {
    if (Button* b = focused()) b->Press();
}

void FocusNavigator::Cancel() {
    for (Button* b : Candidates())
        if (b->isCancel) {
            b->Press();
            // Stops at the first match: the press may change or destroy buttons, and the candidate
            // list holds plain pointers.
            return;
        }
}

void FocusNavigator::Update() {
    // Runs before the keys, so an arrow pressed in the same frame starts from no focus and shows
    // it on the first candidate.
    if (Input::GetMouseButtonDown(0) || Input::touchCount() > 0) ClearFocus();
    auto down = [](KeyCode a, KeyCode b) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); };
    if (down(KeyCode::UpArrow, KeyCode::GamepadDPadUp)) Move(Direction::Up);
    if (down(KeyCode::DownArrow, KeyCode::GamepadDPadDown)) Move(Direction::Down);
    if (down(KeyCode::LeftArrow, KeyCode::GamepadDPadLeft)) Move(Direction::Left);
    if (down(KeyCode::RightArrow, KeyCode::GamepadDPadRight)) Move(Direction::Right);
    if (down(KeyCode::Return, KeyCode::GamepadA)) Submit();
    if (down(KeyCode::Escape, KeyCode::GamepadB)) Cancel();
}

void FocusNavigator::OnGUI() {
    Button* b = focused();
    if (!b) return;
    Rect r = ScreenRectOf(*b);
    // Overlay counts y from the top, ScreenRect from the bottom: on a 720-pixel screen, y = 100
    // and height = 50 give top = 570.
    float top = static_cast<float>(Screen::height()) - (r.y + r.height);
    // The top and bottom bars reach w past each side and fill the corners; the side bars span only
    // the button's height, so the translucent bars do not overlap.
    float w = frameWidth;
    static const TextureRef white = Texture::Builtin("white");
    // A frame just outside the button, drawn over the interface.
    const Rect bars[] = {{r.x - w, top - w, r.width + 2 * w, w},
                         {r.x - w, top + r.height, r.width + 2 * w, w},
                         {r.x - w, top, w, r.height},
                         {r.x + r.width, top, w, r.height}};
    for (const Rect& bar : bars) Overlay::DrawTexture(bar, white, focusColor, 10);
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::FocusNavigator, "FocusNavigator") {
    type.Field("focusColor", &engine::FocusNavigator::focusColor)
        .Field("frameWidth", &engine::FocusNavigator::frameWidth);
}
