/*
 * Looks up the navigation HUD under its root once at Start, then copies the minimap container's
 * world rotation on each Update, skipping it while the reference is empty.
 */
#include "game/presentation/behaviours/AdoptRot.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/ui/NavigationHUD.h"

namespace game {

void AdoptRot::Start() {
    engine::GameObject* root = transform().root();
    if (auto* hud = root->GetComponentInChildren<packages::NavigationHUD>(true))
        ReferenceTransform = hud->minimapContainer;
}

void AdoptRot::Update() {
    if (auto* ref = ReferenceTransform.Get()) transform().SetRotation(ref->transform().rotation());
}

}  // namespace game

KERBSIDE_COMPONENT(game::AdoptRot, "AdoptRot") {}
