/*
 * Turns the object tree under each root canvas into UiNode frames. Root builds the canvas's own
 * frame and Child derives each further one from its parent's, so transform, alpha, flags and clip
 * accumulate on the way down. Walk does this for whole canvases, back to front, while Resolve
 * follows just the chain of parents leading to one object.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Bounds all four mapped corners, because a rotated rectangle is no longer upright on the screen:
// a square of side 10 turned by 45 degrees needs a box about 14.1 wide.
Rect ScreenBounds(const UiNode& n) {
    Vector2 c[4] = {n.ToScreen(n.rect.min()), n.ToScreen({n.rect.xMin(), n.rect.yMax()}),
                    n.ToScreen(n.rect.max()), n.ToScreen({n.rect.xMax(), n.rect.yMin()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Needs n.toScreen and n.rect to be final, as the mask's bounds come from them. Alphas multiply
// down the tree, so 0.5 under 0.5 gives 0.25, and a flag holds only if each group agrees;
// ignoreParentGroups drops what was inherited and starts afresh.
void ApplyGroupsAndMask(UiNode& n, const GameObject& go) {
    if (auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
        n.alpha = g->ignoreParentGroups ? g->alpha : n.alpha * g->alpha;
        n.interactable =
            g->ignoreParentGroups ? g->interactable : n.interactable && g->interactable;
        n.blocksRaycasts =
            g->ignoreParentGroups ? g->blocksRaycasts : n.blocksRaycasts && g->blocksRaycasts;
    }
    if (auto* m = go.GetComponent<RectMask>(); m && m->enabled()) {
        Rect b = ScreenBounds(n);
        // A nested mask can only shrink the clip. The first one replaces it, since n.clip means
        // nothing until clipped is set.
        n.clip = n.clipped ? n.clip.Intersect(b) : b;
        n.clipped = true;
    }
}

// The parent is visited before its children, which therefore draw over it, and later siblings draw
// over earlier ones.
void WalkFrom(const GameObject& go, const UiNode& node,
              const std::function<void(const GameObject&, const UiNode&)>& visit) {
    visit(go, node);
    for (GameObject* c : go.transform().children()) {
        if (!c->activeSelf()) continue;
        if (auto* nested = c->GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        WalkFrom(*c, UiLayout::Child(node, *c), visit);
    }
}

}  // namespace

bool UiNode::Contains(Vector2 screen) const {
    if (clipped && !clip.Contains(screen)) return false;
    // The point is taken into the element's own frame, so rotated and scaled elements test
    // correctly; the clip above is already in screen pixels.
    return rect.Contains(toScreen.Inverse().Apply(screen));
}

UiNode UiLayout::Root(Canvas& canvas) {
    UiNode n;
    n.canvas = &canvas;
    n.scale = canvas.scaleFactor();
    n.toScreen = Affine2::Scale({n.scale, n.scale});
    Vector2 size = canvas.size();
    n.rect = {0, 0, size.x, size.y};
    ApplyGroupsAndMask(n, *canvas.gameObject());
    return n;
}

UiNode UiLayout::Child(const UiNode& parent, const GameObject& child) {
    // The copy hands down canvas, scale, alpha, flags and clip. scale stays the canvas's factor
    // even if the child has a localScale of its own.
    UiNode n = parent;
    const Rect& p = parent.rect;
    Vector2 pivotPos, size;
    Rect own;
    if (const auto* rt = child.GetComponent<RectTransform>()) {
        Vector2 span = rt->anchorMax - rt->anchorMin;
        // Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give 180; with equal
        // anchors the size is sizeDelta alone.
        size = Vector2::Scale(span, p.size()) + rt->sizeDelta;
        // The reference point lies between the anchors at the pivot's fraction: anchors 0 and 1
        // with pivot 0.5 give the parent's middle.
        Vector2 anchorRef =
            p.min() + Vector2::Scale(p.size(), rt->anchorMin + Vector2::Scale(span, rt->pivot));
        pivotPos = anchorRef + rt->anchoredPosition;
        own = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    } else {
        // Without a RectTransform the child takes its parent's size and centre.
        size = p.size();
        pivotPos = p.center();
        own = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    const Transform& t = child.transform();
    Vector3 s = t.localScale();
    float angle = t.localEulerAngles().z;
    // Applied from right to left: scale, rotate, then move, so both scaling and rotation happen
    // about the pivot.
    Affine2 local =
        Affine2::Translate(pivotPos) * Affine2::Rotate(angle) * Affine2::Scale({s.x, s.y});
    n.toScreen = parent.toScreen * local;
    n.rect = own;
    ApplyGroupsAndMask(n, child);
    return n;
}

bool UiLayout::Resolve(const GameObject& object, UiNode& out) {
    if (!object.activeInHierarchy()) return false;
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->transform().parent()) chain.push_back(o);
    // The root canvas is the topmost object with a canvas.
    size_t rootIndex = chain.size();
    // The chain runs from the object upwards, so the last match is the topmost canvas and the loop
    // must not stop early.
    for (size_t k = 0; k < chain.size(); ++k)
        if (chain[k]->GetComponent<Canvas>()) rootIndex = k;
    if (rootIndex == chain.size()) return false;
    Canvas* root = chain[rootIndex]->GetComponent<Canvas>();
    if (!root->isActiveAndEnabled()) return false;
    UiNode n = Root(*root);
    // Goes from just below the root down to index 0, the object itself; when the object is the
    // root, nothing is left to do.
    for (size_t k = rootIndex; k-- > 0;) {
        if (auto* nested = chain[k]->GetComponent<Canvas>(); nested && !nested->enabled())
            return false;
        n = Child(n, *chain[k]);
    }
    out = n;
    return true;
}

std::vector<Canvas*> UiLayout::RootCanvases() {
    RenderRegistry* r = RenderRegistry::Current();
    if (!r) return {};
    std::vector<Canvas*> out;
    for (Canvas* c : r->canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // The sort must be stable so that canvases with equal sortingOrder keep their registry order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void UiLayout::Walk(const std::function<void(const GameObject&, const UiNode&)>& visit) {
    for (Canvas* c : RootCanvases()) WalkFrom(*c->gameObject(), Root(*c), visit);
}

}  // namespace engine
