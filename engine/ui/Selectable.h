#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// The shared part of buttons and sliders: the interactable switch and the
// colour tint of the target graphic while pressed or switched off. Canvas
// groups above with interactable false switch it off as well.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // defaults to a graphic on the same object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_ > 0; }
    void SetInteractable(bool value) {
        interactable = value;
        RefreshTint();
    }

    unsigned HandledPointerEvents() const override { return kDown | kUp; }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void RefreshTint();

private:
    int pressed_ = 0;  // pointers holding it down
};

}  // namespace engine
