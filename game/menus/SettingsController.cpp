/*
 * Keeps the control scheme, two volumes and the quality in step across saved keys,
 * StaticVariables, the engine and the panel's widgets. Awake applies what is saved; after that a
 * change goes the other way, from button or slider to the shared value, the key and the engine.
 * The quality buttons save first and then call SetQualityLevel, which reads the key back. Music
 * goes through BGMusicController and that step is skipped when there is none, while the setting is
 * still saved.
 */
#include "game/menus/SettingsController.h"

#include <iterator>

#include "engine/audio/AudioListener.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/QualitySettings.h"
#include "game/menus/BGMusicController.h"
#include "game/state/PlayersPrefs.h"
#include "game/state/StaticVariables.h"

namespace game {

using SV = StaticVariables;

namespace {

// The saved index (0..2) with the engine level and the text it shows.
struct QualityChoice {
    int engineLevel;
    const char* text;
};
// The array position is what gets saved, so a saved 2 means engine level 3 and "HIGH". Reordering
// the rows would change what existing saves mean.
constexpr QualityChoice kQuality[] = {{1, "LOW"}, {2, "MEDIUM"}, {3, "HIGH"}};
constexpr int kQualityChoices = static_cast<int>(std::size(kQuality));

void ShowSaved(const engine::Ref<engine::Slider>& slider, float value) {
    // Without notifying: showing the saved value must not write it back.
    if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(value);
}

void SetMusicSourceVolume(float volume) {
    if (BGMusicController* music = BGMusicController::Instance()) music->SetMusicVolume(volume);
}

void SetMusicMuted(bool muted) {
    if (BGMusicController* music = BGMusicController::Instance()) music->SetMusicMute(muted);
}

}  // namespace

void SettingsController::Awake() {
    ApplySavedSettings();
}

void SettingsController::ApplySavedSettings() {
    SV::currentControlid = engine::Prefs::GetInt(SV::ControlIdPrefs);
    // Both branches go through SetScheme, which sets the sprites as well. Another saved id leaves
    // the panel as it stands.
    if (SV::currentControlid == 0)
        SetcontrolToRightLeftButtons();
    else if (SV::currentControlid == 1)
        SetControlsToSteeringWheel();

    SV::currentMusicVol = engine::Prefs::GetFloat(SV::MusicVolPrefs);
    SetMusicSourceVolume(SV::currentMusicVol);
    ShowSaved(MusicSlider, SV::currentMusicVol);

    SV::currentSoundVol = engine::Prefs::GetFloat(SV::SoundVolPrefs);
    // Sound volume is set on the listener, while music volume is set on the music object.
    engine::AudioListener::SetVolume(SV::currentSoundVol);
    ShowSaved(SoundSlider, SV::currentSoundVol);

    SetQualityLevel();
}

void SettingsController::InActiveAllControlSprites() {
    engine::SetActiveIfAlive(WheelSprite, false);
    engine::SetActiveIfAlive(WheelSelectedSprite, false);
    engine::SetActiveIfAlive(RightLeftSprite, false);
    engine::SetActiveIfAlive(RightLeftSelectedSprite, false);
}

void SettingsController::SetScheme(int id) {
    // The returned flag, not id, decides what is shown from here on.
    bool wheel = PlayersPrefs::SaveControlScheme(id);
    // Clears all four first, so one sprite of each pair ends up on. With wheel true these are
    // RightLeftSprite and WheelSelectedSprite.
    InActiveAllControlSprites();
    // The chosen option shows selected, the other one plain.
    engine::SetActiveIfAlive(wheel ? RightLeftSprite : RightLeftSelectedSprite, true);
    engine::SetActiveIfAlive(wheel ? WheelSelectedSprite : WheelSprite, true);
    engine::SetActiveIfAlive(wheel ? ControlType_Buttons : ControlType_Wheel, false);
    engine::SetActiveIfAlive(wheel ? ControlType_Wheel : ControlType_Buttons, true);
}

void SettingsController::SetcontrolToRightLeftButtons() {
    SetScheme(0);
}

void SettingsController::SetControlsToSteeringWheel() {
    SetScheme(1);
}

void SettingsController::ApplySavedQuality() {
    // A new player has no choice saved yet: the engine's default stands.
    if (!engine::Prefs::HasKey(SV::currentGraphicsIndexPrefs)) return;
    // Checked before it is stored, unlike in SetQualityLevel, so a bad saved index leaves
    // currentGraphicsIndex untouched.
    const int index = engine::Prefs::GetInt(SV::currentGraphicsIndexPrefs);
    if (index < 0 || index >= kQualityChoices) return;
    SV::currentGraphicsIndex = index;
    engine::QualitySettings::SetQualityLevel(kQuality[index].engineLevel);
}

void SettingsController::SetQualityLevel() {
    // The key is the source here, so callers must save a new index before calling.
    SV::currentGraphicsIndex = engine::Prefs::GetInt(SV::currentGraphicsIndexPrefs);
    const int index = SV::currentGraphicsIndex;
    // An index the game never writes (a damaged or foreign save) changes nothing.
    if (index < 0 || index >= kQualityChoices) return;
    engine::QualitySettings::SetQualityLevel(kQuality[index].engineLevel);
    engine::SetTextIfAlive(currentGraphicsValueTxt, kQuality[index].text);
}

void SettingsController::ChangeQuality_Next() {
    // A reference, so the step below changes the shared value itself.
    int& index = SV::currentGraphicsIndex;
    // With three levels the index runs 0, 1, 2 and back to 0. totalQualityLevels must not exceed
    // the rows of kQuality: a fourth level would be saved as 3, which SetQualityLevel ignores,
    // leaving the old quality and text.
    index = index < totalQualityLevels - 1 ? index + 1 : 0;
    // Must come before SetQualityLevel, which would otherwise reload the old index over the new
    // one.
    engine::Prefs::SetInt(SV::currentGraphicsIndexPrefs, index);
    SetQualityLevel();
}

void SettingsController::ChangeQuality_Previous() {
    // From 0 with three levels the step gives 2; with a count of 0 it stays at 0 rather than going
    // to -1.
    int& index = SV::currentGraphicsIndex;
    // Wraps to the last level offered (HIGH with the three levels the game has).
    index = index > 0 ? index - 1 : (totalQualityLevels > 0 ? totalQualityLevels - 1 : 0);
    engine::Prefs::SetInt(SV::currentGraphicsIndexPrefs, index);
    SetQualityLevel();
}

void SettingsController::SetMusicVolume() {
    engine::Slider* slider = MusicSlider.Get();
    // Without a slider there is no value to take, so the saved volume stays.
    if (!slider) return;
    SV::currentMusicVol = slider->value();
    engine::Prefs::SetFloat(SV::MusicVolPrefs, SV::currentMusicVol);
    SetMusicSourceVolume(SV::currentMusicVol);
}

void SettingsController::SetSoundVolume() {
    engine::Slider* slider = SoundSlider.Get();
    if (!slider) return;
    SV::currentSoundVol = slider->value();
    engine::Prefs::SetFloat(SV::SoundVolPrefs, SV::currentSoundVol);
    engine::AudioListener::SetVolume(SV::currentSoundVol);
}

// The toggles act only on fully on or fully off; a volume in between is the
// slider's business. Music keeps its source volume and only mutes.
void SettingsController::ToggleMusic() {
    // Exact comparison works because the toggles write exactly 0 and 1. A volume of 0.5 matches
    // neither branch, so nothing is saved or muted.
    if (SV::currentMusicVol == 1.0f) {
        SV::currentMusicVol = 0.0f;
        engine::Prefs::SetFloat(SV::MusicVolPrefs, 0.0f);
        SetMusicMuted(true);
    } else if (SV::currentMusicVol == 0.0f) {
        SV::currentMusicVol = 1.0f;
        engine::Prefs::SetFloat(SV::MusicVolPrefs, 1.0f);
        SetMusicMuted(false);
    }
}

void SettingsController::ToggleSound() {
    if (SV::currentSoundVol == 1.0f)
        SV::currentSoundVol = 0.0f;
    else if (SV::currentSoundVol == 0.0f)
        SV::currentSoundVol = 1.0f;
    else
        return;
    // Reached only when the value has flipped; for a volume in between, the return above skips
    // both the save and the listener.
    engine::Prefs::SetFloat(SV::SoundVolPrefs, SV::currentSoundVol);
    engine::AudioListener::SetVolume(SV::currentSoundVol);
}

void SettingsController::FadeMusicOut() {
    // Nothing here changes the shared volume or its key, so a fade is not a change of setting.
    if (BGMusicController* music = BGMusicController::Instance()) music->FadeMusicOut();
}

void SettingsController::FadeMusicIn() {
    if (BGMusicController* music = BGMusicController::Instance()) music->FadeMusicIn();
}

}  // namespace game

using game::SettingsController;

KERBSIDE_COMPONENT(SettingsController, "SettingsController") {
    type.Field("WheelSprite", &SettingsController::WheelSprite)
        .Field("WheelSelectedSprite", &SettingsController::WheelSelectedSprite)
        .Field("RightLeftSprite", &SettingsController::RightLeftSprite)
        .Field("RightLeftSelectedSprite", &SettingsController::RightLeftSelectedSprite)
        .Field("ControlType_Buttons", &SettingsController::ControlType_Buttons)
        .Field("ControlType_Wheel", &SettingsController::ControlType_Wheel)
        .Field("MusicSlider", &SettingsController::MusicSlider)
        .Field("SoundSlider", &SettingsController::SoundSlider)
        .Field("totalQualityLevels", &SettingsController::totalQualityLevels)
        .Field("currentGraphicsValueTxt", &SettingsController::currentGraphicsValueTxt)
        .Op("ApplySavedSettings", &SettingsController::ApplySavedSettings)
        .Op("SetcontrolToRightLeftButtons", &SettingsController::SetcontrolToRightLeftButtons)
        .Op("SetControlsToSteeringWheel", &SettingsController::SetControlsToSteeringWheel)
        .Op("ChangeQuality_Next", &SettingsController::ChangeQuality_Next)
        .Op("ChangeQuality_Previous", &SettingsController::ChangeQuality_Previous)
        .Op("ToggleMusic", &SettingsController::ToggleMusic)
        .Op("ToggleSound", &SettingsController::ToggleSound)
        .Op("SetMusicVolume", &SettingsController::SetMusicVolume)
        .Op("SetSoundVolume", &SettingsController::SetSoundVolume)
        .Op("SetQualityLevel", &SettingsController::SetQualityLevel)
        .Op("InActiveAllControlSprites", &SettingsController::InActiveAllControlSprites)
        .Op("FadeMusicOut", &SettingsController::FadeMusicOut)
        .Op("FadeMusicIn", &SettingsController::FadeMusicIn);
}
