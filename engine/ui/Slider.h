#pragma once
#include "engine/event/Event.h"
#include "engine/object/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue set by pressing or dragging along
// the slider. It stretches `fillRect` up to the value and moves `handleRect`
// to it (both through their anchors); the area they move in is the handle's
// parent (else the fill's parent, else the slider itself). Every change of
// value calls onValueChanged.
class Slider : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect, handleRect;
    Event onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); calls onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    unsigned HandledPointerEvents() const override { return kDown | kUp | kDrags; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    float Clean(float v) const;
    void FollowPointer(const PointerEventData& e);
    void UpdateVisuals();
    float value_ = 0;
};

template <>
struct EnumNames<SliderDirection> {
    static constexpr const char* Name = "slider direction";
    static constexpr EnumName<SliderDirection> names[] = {
        {SliderDirection::LeftToRight, "LeftToRight"},
        {SliderDirection::RightToLeft, "RightToLeft"},
        {SliderDirection::BottomToTop, "BottomToTop"},
        {SliderDirection::TopToBottom, "TopToBottom"}};
};

}  // namespace engine
