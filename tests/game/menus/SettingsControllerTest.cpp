/*
 * Checks that the settings panel carries control scheme, volumes and graphics quality between the
 * saved preferences, the static variables, the widgets and the engine. On creation, or through
 * ApplySavedSettings, values flow from the store outwards; the buttons and sliders send them back
 * into the store. Music volume goes to the source on the music object, sound volume to the global
 * audio listener. Most tests fill the store, make a panel with MakePanel and then compare all
 * these places, since a setting that reaches just some of them is a failure.
 */
#include "game/menus/SettingsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Instantiate.h"
#include "game/menus/BGMusicController.h"
#include "game/state/PlayersPrefs.h"
#include "game/state/StaticVariables.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using engine::QualitySettings;
using game::SettingsController;
using game::StaticVariables;

class SettingsControllerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The music controller and its source share one object, made before any panel, so that
        // applying the saved settings already has a source to set.
        GameObject* musicObject = GameObject::Create("BGMusic");
        musicObject->AddComponent<game::BGMusicController>();
        music_ = musicObject->AddComponent<engine::AudioSource>();
    }

    // A new player's store, as the splash scene leaves it.
    void NewPlayerStore() {
        GameObject* boot = GameObject::Create("Boot");
        boot->SetActive(false);  // no start-up pass: only the key defaults are wanted
        boot->AddComponent<game::PlayersPrefs>()->MakeAllPrefs();
    }

    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetParent(parent, false);
        return o;
    }

    // The panel with every reference set, made active last so that its
    // creation applies the saved settings as it does in a scene.
    SettingsController* MakePanel() {
        GameObject* panel = GameObject::Create("Settings");
        panel->SetActive(false);
        auto* s = panel->AddComponent<SettingsController>();
        s->WheelSprite = Child(panel, "WheelSprite");
        s->WheelSelectedSprite = Child(panel, "WheelSelectedSprite");
        s->RightLeftSprite = Child(panel, "RightLeftSprite");
        s->RightLeftSelectedSprite = Child(panel, "RightLeftSelectedSprite");
        // The HUD's scheme objects live outside the panel.
        s->ControlType_Buttons = GameObject::Create("ControlType_Buttons");
        s->ControlType_Wheel = GameObject::Create("ControlType_Wheel");
        s->MusicSlider = Child(panel, "MusicSlider")->AddComponent<engine::Slider>();
        s->SoundSlider = Child(panel, "SoundSlider")->AddComponent<engine::Slider>();
        s->currentGraphicsValueTxt = Child(panel, "Quality")->AddComponent<engine::Text>();
        panel->SetActive(true);
        return s;
    }

    // Reads the object's own flag and not that of its parents, so a widget counts as shown even if
    // the panel around it were inactive.
    static bool Shown(const engine::Ref<GameObject>& o) { return o->activeSelf(); }
    static std::string QualityText(SettingsController* s) {
        return s->currentGraphicsValueTxt->text;
    }

    // Owned by the BGMusic object; the pointer must not be used once a test has destroyed that
    // object.
    engine::AudioSource* music_ = nullptr;
};

TEST_F(SettingsControllerTest, ANewPlayerGetsTheDefaultSettings) {
    NewPlayerStore();
    // Level 3, volume 0.4 and the wheel all differ from the defaults, so each check below passes
    // only if making the panel really overwrites them.
    QualitySettings::SetQualityLevel(3);
    engine::AudioListener::SetVolume(0.4f);
    StaticVariables::SteeringWheel = true;
    SettingsController* s = MakePanel();

    EXPECT_EQ(StaticVariables::currentControlid, 0);
    EXPECT_FALSE(StaticVariables::SteeringWheel);
    // Each scheme has a plain and a selected sprite, and one of the two is shown. With scheme 0
    // the button side shows its selected sprite and the wheel side its plain one.
    EXPECT_TRUE(Shown(s->RightLeftSelectedSprite));
    EXPECT_TRUE(Shown(s->WheelSprite));
    EXPECT_FALSE(Shown(s->RightLeftSprite));
    EXPECT_FALSE(Shown(s->WheelSelectedSprite));
    EXPECT_TRUE(Shown(s->ControlType_Buttons));
    EXPECT_FALSE(Shown(s->ControlType_Wheel));

    EXPECT_FLOAT_EQ(StaticVariables::currentMusicVol, 0.17f);
    EXPECT_FLOAT_EQ(s->MusicSlider->value(), 0.17f);
    EXPECT_FLOAT_EQ(music_->volume(), 0.17f);
    EXPECT_FLOAT_EQ(StaticVariables::currentSoundVol, 1.0f);
    EXPECT_FLOAT_EQ(s->SoundSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);

    // The saved index counts from 0 but the engine level is one higher: index 1 is level 2,
    // "MEDIUM".
    EXPECT_EQ(StaticVariables::currentGraphicsIndex, 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualityText(s), "MEDIUM");
}

TEST_F(SettingsControllerTest, SavedChoicesAreAppliedWhenThePanelIsMade) {
    // None of these four values is the one a new player gets, so a panel that fell back to the
    // defaults would fail.
    Prefs::SetInt("ControlIdPrefs", 1);
    Prefs::SetFloat("MusicVolPrefs", 0.6f);
    Prefs::SetFloat("SoundVolPrefs", 0.3f);
    Prefs::SetInt("currentGraphicsIndex", 2);
    SettingsController* s = MakePanel();

    EXPECT_EQ(StaticVariables::currentControlid, 1);
    EXPECT_TRUE(StaticVariables::SteeringWheel);
    EXPECT_TRUE(Shown(s->RightLeftSprite));
    EXPECT_TRUE(Shown(s->WheelSelectedSprite));
    EXPECT_FALSE(Shown(s->RightLeftSelectedSprite));
    EXPECT_FALSE(Shown(s->WheelSprite));
    EXPECT_FALSE(Shown(s->ControlType_Buttons));
    EXPECT_TRUE(Shown(s->ControlType_Wheel));
    EXPECT_FLOAT_EQ(music_->volume(), 0.6f);
    EXPECT_FLOAT_EQ(s->MusicSlider->value(), 0.6f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
    EXPECT_FLOAT_EQ(s->SoundSlider->value(), 0.3f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(QualityText(s), "HIGH");
}

// Moving a slider by code could fire its change event, and a handler would then save the value
// that was just read. The new 0.8 has to reach the slider without a single event.
TEST_F(SettingsControllerTest, ShowingTheSavedVolumesDoesNotWriteThemBack) {
    Prefs::SetFloat("MusicVolPrefs", 0.4f);
    SettingsController* s = MakePanel();
    // The listeners hold shares of the counter, so it lives as long as the sliders that may still
    // call them after the test body has ended.
    auto changes = std::make_shared<int>(0);
    s->MusicSlider->onValueChanged.AddListener([changes] { ++*changes; });
    s->SoundSlider->onValueChanged.AddListener([changes] { ++*changes; });
    Prefs::SetFloat("MusicVolPrefs", 0.8f);
    s->ApplySavedSettings();
    EXPECT_FLOAT_EQ(s->MusicSlider->value(), 0.8f);
    EXPECT_EQ(*changes, 0);
}

TEST_F(SettingsControllerTest, AnUnknownControlSchemeChangesNothing) {
    SettingsController* s = MakePanel();  // empty store: buttons scheme
    // Set against the buttons scheme on purpose: if id 7 were treated as buttons, this flag would
    // be cleared, and if it were treated as the wheel, the shown objects would change.
    StaticVariables::SteeringWheel = true;
    Prefs::SetInt("ControlIdPrefs", 7);
    s->ApplySavedSettings();
    // The unknown id is still copied into the static variable and left in the store; just the flag
    // and the objects stay as they were.
    EXPECT_EQ(StaticVariables::currentControlid, 7);
    EXPECT_EQ(Prefs::GetInt("ControlIdPrefs"), 7);
    EXPECT_TRUE(StaticVariables::SteeringWheel);
    EXPECT_TRUE(Shown(s->RightLeftSelectedSprite));
    EXPECT_TRUE(Shown(s->ControlType_Buttons));
}

TEST_F(SettingsControllerTest, TheSchemeButtonsSwitchAndSave) {
    SettingsController* s = MakePanel();
    // Starts with the wheel because an empty store already gives the buttons scheme, so both calls
    // make a visible change.
    s->SetControlsToSteeringWheel();
    EXPECT_EQ(Prefs::GetInt("ControlIdPrefs"), 1);
    EXPECT_TRUE(StaticVariables::SteeringWheel);
    EXPECT_TRUE(Shown(s->ControlType_Wheel));
    EXPECT_FALSE(Shown(s->ControlType_Buttons));
    s->SetcontrolToRightLeftButtons();
    EXPECT_EQ(Prefs::GetInt("ControlIdPrefs"), 0);
    EXPECT_EQ(StaticVariables::currentControlid, 0);
    EXPECT_FALSE(StaticVariables::SteeringWheel);
    EXPECT_FALSE(Shown(s->ControlType_Wheel));
    EXPECT_TRUE(Shown(s->ControlType_Buttons));
    EXPECT_FALSE(Shown(s->WheelSelectedSprite));
}

TEST_F(SettingsControllerTest, QualityStepsWrapBothWays) {
    // Covers every index in both directions. Next from 2 wraps to 0, which is level 1 and "LOW";
    // previous from 0 wraps to 2, which is level 3 and "HIGH".
    struct Case {
        int from;
        bool next;
        int index, engineLevel;
        const char* text;
    } cases[] = {{0, true, 1, 2, "MEDIUM"}, {1, true, 2, 3, "HIGH"},    {2, true, 0, 1, "LOW"},
                 {0, false, 2, 3, "HIGH"},  {2, false, 1, 2, "MEDIUM"}, {1, false, 0, 1, "LOW"}};
    SettingsController* s = MakePanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " previous"));
        Prefs::SetInt("currentGraphicsIndex", c.from);
        // Loads the saved index into the static variable first, so the step starts from this
        // case's index and not from where the last case ended.
        s->SetQualityLevel();
        if (c.next)
            s->ChangeQuality_Next();
        else
            s->ChangeQuality_Previous();
        EXPECT_EQ(Prefs::GetInt("currentGraphicsIndex"), c.index);
        EXPECT_EQ(StaticVariables::currentGraphicsIndex, c.index);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.engineLevel);
        EXPECT_EQ(QualityText(s), c.text);
    }
}

TEST_F(SettingsControllerTest, AnIndexOutsideTheLevelsLeavesQualityAlone) {
    SettingsController* s = MakePanel();
    // Index 2 puts the engine on level 3 and the text on "HIGH", the state that each bad index
    // must leave untouched. The static variable does take the bad value.
    Prefs::SetInt("currentGraphicsIndex", 2);
    s->SetQualityLevel();
    for (int bad : {3, -1, 40}) {
        Prefs::SetInt("currentGraphicsIndex", bad);
        s->SetQualityLevel();
        EXPECT_EQ(StaticVariables::currentGraphicsIndex, bad);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 3) << bad;
        EXPECT_EQ(QualityText(s), "HIGH") << bad;
    }
}

TEST_F(SettingsControllerTest, SlidersSaveAndApplyTheirValues) {
    SettingsController* s = MakePanel();
    // The slider is moved silently and the handler called by hand, so the handler alone has to
    // save and apply the value.
    s->MusicSlider->SetValueWithoutNotify(0.65f);
    s->SetMusicVolume();
    EXPECT_FLOAT_EQ(StaticVariables::currentMusicVol, 0.65f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolPrefs"), 0.65f);
    EXPECT_FLOAT_EQ(music_->volume(), 0.65f);

    s->SoundSlider->SetValueWithoutNotify(0.25f);
    s->SetSoundVolume();
    EXPECT_FLOAT_EQ(StaticVariables::currentSoundVol, 0.25f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVolPrefs"), 0.25f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
}

TEST_F(SettingsControllerTest, MusicToggleActsOnlyAtFullOrNone) {
    NewPlayerStore();
    SettingsController* s = MakePanel();
    // The toggle flips between 0 and 1 and ignores values in between, so a partly lowered volume
    // is not lost by a press.
    s->ToggleMusic();  // 0.17: nothing
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolPrefs"), 0.17f);
    EXPECT_FLOAT_EQ(StaticVariables::currentMusicVol, 0.17f);
    EXPECT_FALSE(music_->mute());

    // The slider is brought to full and saved first, because the toggle acts on 1.0 but not on the
    // 0.17 of a new player.
    s->MusicSlider->SetValue(1.0f);
    s->SetMusicVolume();
    s->ToggleMusic();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolPrefs"), 0.0f);
    // The store now says 0 while the source keeps its volume of 1.0 and is silenced by its mute
    // flag; the next toggle lifts the flag again.
    EXPECT_TRUE(music_->mute());
    EXPECT_FLOAT_EQ(music_->volume(), 1.0f) << "the toggle only mutes";

    s->ToggleMusic();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolPrefs"), 1.0f);
    EXPECT_FLOAT_EQ(StaticVariables::currentMusicVol, 1.0f);
    EXPECT_FALSE(music_->mute());
}

TEST_F(SettingsControllerTest, SoundToggleActsOnlyAtFullOrNone) {
    // Full goes to none, none goes to full, and 0.5 stays. Unlike the music toggle, this one
    // changes the listener's volume itself.
    struct Case {
        float from, to;
    } cases[] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}};
    SettingsController* s = MakePanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Prefs::SetFloat("SoundVolPrefs", c.from);
        // Brings the stored value into the static variable and the listener, so that all three
        // agree before the toggle.
        s->ApplySavedSettings();
        s->ToggleSound();
        EXPECT_FLOAT_EQ(StaticVariables::currentSoundVol, c.to);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVolPrefs"), c.to);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.to);
    }
}

TEST_F(SettingsControllerTest, FadesGoToTheMusicObject) {
    SettingsController* s = MakePanel();
    music_->SetVolume(1.0f);
    s->FadeMusicOut();
    // Long enough for the whole fade-out.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(music_->volume(), 0.0f);
    s->FadeMusicIn();
    Seconds(2.1f);
    // The fade-in ends at 0.25 and does not return to the 1.0 that the source had before the
    // fade-out.
    EXPECT_FLOAT_EQ(music_->volume(), 0.25f);
}

TEST_F(SettingsControllerTest, WorksWithoutAMusicObjectOrReferences) {
    // The object is gone only after a frame has run, which the ASSERT confirms; from here on
    // music_ points to nothing usable.
    engine::Destroy(game::BGMusicController::Instance()->gameObject());
    Frames(1);
    ASSERT_EQ(game::BGMusicController::Instance(), nullptr);
    Prefs::SetInt("currentGraphicsIndex", 0);
    Prefs::SetFloat("SoundVolPrefs", 0.5f);
    // Created on an active object, so the saved settings are applied at once with every reference
    // still null. Index 0 gives level 1 and the listener gets 0.5 before any method is called.
    auto* bare = GameObject::Create("Bare")->AddComponent<SettingsController>();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);
    bare->SetControlsToSteeringWheel();
    bare->SetMusicVolume();
    bare->ToggleMusic();
    bare->FadeMusicOut();
    EXPECT_EQ(Prefs::GetInt("ControlIdPrefs"), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolPrefs"), 1.0f);  // saved 0 (missing) toggles on
}

}  // namespace

namespace {

// The program applies the saved quality when it starts, before any settings
// panel exists; a new player keeps the engine's default.
TEST_F(SettingsControllerTest, TheSavedQualityIsAppliedOnItsOwn) {
    using SV = game::StaticVariables;
    // With no index saved yet, level 2 must survive the call.
    engine::QualitySettings::SetQualityLevel(2);
    game::SettingsController::ApplySavedQuality();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    struct Case {
        int index, level;
    };
    // The order matters: index 1 sets level 2 just before 7 and -1, which are outside the range
    // and must leave that 2 in place.
    for (const Case& c : {Case{0, 1}, Case{2, 3}, Case{1, 2}, Case{7, 2}, Case{-1, 2}}) {
        SCOPED_TRACE(c.index);
        engine::Prefs::SetInt(SV::currentGraphicsIndexPrefs, c.index);
        game::SettingsController::ApplySavedQuality();
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.level);
    }
}

}  // namespace
