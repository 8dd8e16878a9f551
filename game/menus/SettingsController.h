#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

namespace game {

// The settings panel (menu and pause menu): control scheme, music and sound
// volumes and graphics quality, each written to the saved keys at once.
// The music fades are forwarded to the background-music object.
class SettingsController : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef WheelSprite, WheelSelectedSprite, RightLeftSprite, RightLeftSelectedSprite;
    ObjectRef ControlType_Buttons, ControlType_Wheel;
    engine::Ref<engine::Slider> MusicSlider, SoundSlider;
    int totalQualityLevels = 3;
    engine::Ref<engine::Text> currentGraphicsValueTxt;

    void ApplySavedSettings();
    // The saved graphics quality alone, before any scene shows a settings
    // panel: the program applies it when it starts.
    static void ApplySavedQuality();
    void SetcontrolToRightLeftButtons();
    void SetControlsToSteeringWheel();
    void ChangeQuality_Next();
    void ChangeQuality_Previous();
    void ToggleMusic();
    void ToggleSound();
    void SetMusicVolume();
    void SetSoundVolume();
    void SetQualityLevel();
    void InActiveAllControlSprites();
    void FadeMusicOut();
    void FadeMusicIn();

protected:
    void Awake() override;

private:
    void SetScheme(int id);
};

}  // namespace game
