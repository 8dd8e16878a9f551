#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"

namespace packages {

enum class UIAppear { Pop, Fade, SlideUp, SlideDown, SlideLeft, SlideRight };

// The appear animation of a panel or label: it plays every time the object
// (or this component) is enabled, so switching a panel off and on again
// replays it. Runs on real time, so panels animate while the game is paused.
// Fades use a CanvasGroup on the object when there is one.
class UIAnimation : public engine::Component {
public:
    UIAppear animation = UIAppear::Pop;
    float duration = 0.3f;
    float delay = 0.0f;
    float startScale = 0.6f;       // Pop
    float slideDistance = 120.0f;  // Slide*, canvas units
    bool fade = true;

    bool isPlaying() const { return playing_; }
    // 0 at the start of the animation, 1 when it has finished.
    float progress() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply(float t);
    engine::Vector3 restScale_{1, 1, 1};
    engine::Vector2 restPosition_;
    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace packages

namespace engine {
template <>
struct EnumNames<packages::UIAppear> {
    static constexpr const char* Name = "appear animation";
    static constexpr EnumName<packages::UIAppear> names[] = {
        {packages::UIAppear::Pop, "Pop"},
        {packages::UIAppear::Fade, "Fade"},
        {packages::UIAppear::SlideUp, "SlideUp"},
        {packages::UIAppear::SlideDown, "SlideDown"},
        {packages::UIAppear::SlideLeft, "SlideLeft"},
        {packages::UIAppear::SlideRight, "SlideRight"}};
};
}  // namespace engine
