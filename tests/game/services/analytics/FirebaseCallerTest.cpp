/*
 * Tests the component that sends level, route and advert events to the analytics SDK. Creating a
 * caller starts a dependency check that answers once a frame has run; a good answer sets
 * firebaseInitialized, and events sent before it or after a bad one are dropped. Tests then
 * compare the event names the SDK has logged. The selected mode, the run state, the instance and
 * the SDK's log and status are static, so what one step leaves behind can reach the next. The last
 * tests load the gameplay scene and check what the game itself sends.
 */
#include "game/services/analytics/FirebaseCaller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/state/StaticVariables.h"
#include "sdk/analytics/EventAnalyticsSdk.h"
#include "sdk/analytics/ProgressionAnalyticsSdk.h"
#include "support/GameFixture.h"

namespace {

using game::FirebaseCaller;
using game::LevelProgressionMy;
using game::Modes;
using game::RewardAdType;
using game::StaticVariables;
using sdk::EventAnalyticsSdk;
using Status = EventAnalyticsSdk::DependencyStatus;
using Names = std::vector<std::string>;

class FirebaseCallerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // selectedModes is static and an invalid mode id leaves it unchanged, so without this
        // reset a test could see the mode of the one before.
        FirebaseCaller::selectedModes = Modes::Career;
    }
    void TearDown() override {
        GameFixture::TearDown();
        // Some tests make the check fail; the static status is put back so that callers in later
        // tests find it available.
        EventAnalyticsSdk::SetDependencyStatus(Status::Available);
    }

    // Adding the component is enough to start the check. The caller returned is not ready yet: a
    // frame has to run first.
    static FirebaseCaller* Make(const std::string& name = "Analytics") {
        return engine::GameObject::Create(name)->AddComponent<FirebaseCaller>();
    }
    // A caller whose dependency check has answered "available".
    FirebaseCaller* MakeReady() {
        FirebaseCaller* f = Make();
        Frames(1);
        EXPECT_TRUE(f->firebaseInitialized);
        // Emptied after start-up, so that Sent shows just what the test sends from here on.
        EventAnalyticsSdk::ClearLogged();
        return f;
    }
    // Gives the names in the order of sending; parameters are left out and have to be checked
    // separately.
    static Names Sent() {
        Names names;
        for (const auto& e : EventAnalyticsSdk::Logged()) names.push_back(e.name);
        return names;
    }
    // Level and text must both match exactly, so a message written at the wrong level counts as
    // absent.
    static bool HasLine(const engine::LogCapture& log, engine::LogLevel level,
                        const std::string& text) {
        for (const auto& line : log.Lines())
            if (line.level == level && line.text == text) return true;
        return false;
    }
};

TEST_F(FirebaseCallerTest, AnAvailableCheckEnablesCollectionAndSetsTheSignUpMethod) {
    engine::LogCapture log;
    FirebaseCaller* f = Make();
    EXPECT_FALSE(f->firebaseInitialized);
    // Until an answer comes the status reads UnavailableOther, which a failed check can also give,
    // so this value alone does not tell the two apart.
    EXPECT_EQ(f->dependencyStatus, Status::UnavailableOther);
    // The persistent space is what lets the object outlive a scene load.
    EXPECT_EQ(f->gameObject()->space(), engine::ObjectSpace::Persistent);
    Frames(1);
    EXPECT_TRUE(f->firebaseInitialized);
    EXPECT_EQ(f->dependencyStatus, Status::Available);
    EXPECT_TRUE(EventAnalyticsSdk::CollectionEnabled());
    using Props = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(EventAnalyticsSdk::UserProperties(), (Props{{"sign_up_method", "Google"}}));
    EXPECT_TRUE(EventAnalyticsSdk::DefaultInstanceCreated());
    Names lines;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Info) lines.push_back(line.text);
    // The whole list of Info lines is compared, so an extra line or a changed order fails as well.
    EXPECT_EQ(lines, (Names{"Enabling data collection.", "Set user properties."}));
}

TEST_F(FirebaseCallerTest, EventsBeforeTheCheckAnswersAreDroppedNotQueued) {
    FirebaseCaller* f = Make();
    // Level, route, rewarded and plain events are all tried while the check is still open.
    f->SendEvent_Start();
    f->Event(Modes::Career, 1, LevelProgressionMy::Complete);
    f->EventOpenWorld(Modes::OpenWorld, 1, LevelProgressionMy::Start);
    f->Event_Rewarded_Shown(RewardAdType::UnlockLevel);
    f->Event("plain");
    f->Event("plain", "p", "v");
    EXPECT_TRUE(EventAnalyticsSdk::Logged().empty());
    // The answer needs one frame; three leave time for a queued event to come out.
    Frames(3);
    ASSERT_TRUE(f->firebaseInitialized);
    EXPECT_TRUE(EventAnalyticsSdk::Logged().empty()) << "dropped events came back";
    f->SendEvent_Start();
    // The new event is the only one logged. Its mode and level come from the run state, here
    // Career and level 1.
    EXPECT_EQ(Sent(), (Names{"Mode_Career_Level_1_Start"}));
}

TEST_F(FirebaseCallerTest, AFailedCheckLogsTheStatusAndDropsEventsForTheRun) {
    const Status statuses[] = {Status::UnavailableMissing, Status::UnavailableOther,
                               Status::UnavailablePermission};
    for (Status status : statuses) {
        // Serves both as the trace label and as the end of the expected error line.
        const std::string name = EventAnalyticsSdk::DependencyStatusName(status);
        SCOPED_TRACE(name);
        EventAnalyticsSdk::SetDependencyStatus(status);
        engine::LogCapture log;
        FirebaseCaller* f = Make();
        Frames(1);
        EXPECT_EQ(f->dependencyStatus, status);
        EXPECT_FALSE(f->firebaseInitialized);
        EXPECT_TRUE(HasLine(log, engine::LogLevel::Error,
                            "Could not resolve all Firebase dependencies: " + name));
        EXPECT_FALSE(EventAnalyticsSdk::CollectionEnabled());
        EXPECT_TRUE(EventAnalyticsSdk::UserProperties().empty());
        // Thirty more frames change nothing: the failure stands and events are still dropped.
        Frames(30);
        f->SendEvent_Fail();
        f->Event_Rewarded_Awarded(RewardAdType::CashReward);
        f->EventOpenWorld(Modes::OpenWorld, 2, LevelProgressionMy::Complete);
        EXPECT_TRUE(EventAnalyticsSdk::Logged().empty());
        engine::Destroy(f->gameObject());
        // Destroy takes effect as the frame runs, so this caller is gone before the next status
        // gets one of its own.
        Frames(1);
    }
}

TEST_F(FirebaseCallerTest, TheFirstCallerStaysTheInstance) {
    EXPECT_EQ(FirebaseCaller::Instance(), nullptr);
    FirebaseCaller* first = Make("First");
    FirebaseCaller* second = Make("Second");
    EXPECT_EQ(FirebaseCaller::Instance(), first);
    Frames(1);
    EXPECT_EQ(FirebaseCaller::Instance(), first);
    EXPECT_TRUE(second->firebaseInitialized);  // a later one still starts up
    // Both keep themselves across a scene load; the first is still the one used.
    LoadGamePlay(0);
    EXPECT_EQ(FirebaseCaller::Instance(), first);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    engine::Destroy(first->gameObject());
    Frames(1);
    // The second caller still exists but does not move up: once the first is gone there is no
    // instance.
    EXPECT_EQ(FirebaseCaller::Instance(), nullptr);
}

TEST_F(FirebaseCallerTest, ACallerGoneBeforeTheAnswerIsLeftAlone) {
    // Made and destroyed by work drained in the first frame: the check it asks
    // for answers in the second frame, after the destruction at the end of the
    // first.
    auto made = std::make_shared<bool>(false);
    eng().executor().Post([made] {
        // Make is static, so the lambda can call it without capturing the fixture.
        engine::Destroy(Make()->gameObject());
        *made = true;
    });
    Frames(3);
    // Without this check the test would also pass if the posted work had never run, since the
    // expectations below describe an untouched SDK.
    ASSERT_TRUE(*made);
    EXPECT_FALSE(EventAnalyticsSdk::CollectionEnabled());
    EXPECT_TRUE(EventAnalyticsSdk::UserProperties().empty());
    EXPECT_EQ(FirebaseCaller::Instance(), nullptr);
}

TEST_F(FirebaseCallerTest, LevelAndRouteEventNames) {
    // Rows with route set go through EventOpenWorld, which writes Route where Event writes Level:
    // Mode_OpenWorld_Route_3_Start against Mode_OpenWorld_Level_1_Start. The number appears as
    // passed, without padding or shift, so 0 stays 0 and 12 stays 12.
    struct Case {
        bool route;
        Modes mode;
        int number;
        LevelProgressionMy state;
        const char* name;
    } cases[] = {
        {false, Modes::Career, 5, LevelProgressionMy::Complete, "Mode_Career_Level_5_Complete"},
        {false, Modes::Parking, 5, LevelProgressionMy::Fail, "Mode_Parking_Level_5_Fail"},
        {false, Modes::Free, 1, LevelProgressionMy::Start, "Mode_Free_Level_1_Start"},
        {false, Modes::OpenWorld, 1, LevelProgressionMy::Start, "Mode_OpenWorld_Level_1_Start"},
        {false, Modes::Delivery, 10, LevelProgressionMy::Complete,
         "Mode_Delivery_Level_10_Complete"},
        {false, Modes::Career, 0, LevelProgressionMy::Start, "Mode_Career_Level_0_Start"},
        {true, Modes::OpenWorld, 3, LevelProgressionMy::Start, "Mode_OpenWorld_Route_3_Start"},
        {true, Modes::OpenWorld, 3, LevelProgressionMy::Complete,
         "Mode_OpenWorld_Route_3_Complete"},
        {true, Modes::OpenWorld, 12, LevelProgressionMy::Fail, "Mode_OpenWorld_Route_12_Fail"},
    };
    FirebaseCaller* f = MakeReady();
    Names expected;
    for (const Case& c : cases) {
        if (c.route)
            f->EventOpenWorld(c.mode, c.number, c.state);
        else
            f->Event(c.mode, c.number, c.state);
        expected.push_back(c.name);
    }
    // Compared once after the loop, so a missing, doubled or reordered event fails too.
    EXPECT_EQ(Sent(), expected);
    // Mode, number and state are carried by the name alone.
    for (const auto& e : EventAnalyticsSdk::Logged()) EXPECT_TRUE(e.parameters.empty());
}

TEST_F(FirebaseCallerTest, SendEventsTakeTheModeAndLevelFromTheRunState) {
    using Send = void (*)(FirebaseCaller&);
    // These lambdas capture nothing, so they convert to the plain function pointer that the table
    // stores.
    const Send start = [](FirebaseCaller& f) { f.SendEvent_Start(); };
    const Send fail = [](FirebaseCaller& f) { f.SendEvent_Fail(); };
    const Send complete = [](FirebaseCaller& f) { f.SendEvent_Complete(); };
    // The order of the rows matters, because an invalid mode id keeps the mode of the row before.
    // Ids 7 and -1 come after a Parking row and so send Parking; id 5, one past Delivery's 4,
    // comes after a Delivery row and sends Delivery. Moving a row can change the names expected of
    // those below it.
    struct Case {
        int modeId;
        int level;
        Send send;
        const char* name;
        Modes selected;
    } cases[] = {
        {0, 5, complete, "Mode_Career_Level_5_Complete", Modes::Career},
        {1, 5, fail, "Mode_Parking_Level_5_Fail", Modes::Parking},
        {2, 1, start, "Mode_Free_Level_1_Start", Modes::Free},
        {3, 1, start, "Mode_OpenWorld_Level_1_Start", Modes::OpenWorld},
        {4, 8, fail, "Mode_Delivery_Level_8_Fail", Modes::Delivery},
        {1, 2, start, "Mode_Parking_Level_2_Start", Modes::Parking},
        // A mode id that is not a mode keeps the one before.
        {7, 3, fail, "Mode_Parking_Level_3_Fail", Modes::Parking},
        {-1, 4, complete, "Mode_Parking_Level_4_Complete", Modes::Parking},
        {4, 4, complete, "Mode_Delivery_Level_4_Complete", Modes::Delivery},
        {5, 6, start, "Mode_Delivery_Level_6_Start", Modes::Delivery},
    };
    FirebaseCaller* f = MakeReady();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventAnalyticsSdk::ClearLogged();
        // Both values are set right before the call, because the sender reads them at the moment
        // of sending.
        StaticVariables::ModeID = c.modeId;
        StaticVariables::levelID_analytics = c.level;
        c.send(*f);
        EXPECT_EQ(Sent(), (Names{c.name}));
        EXPECT_EQ(FirebaseCaller::selectedModes, c.selected);
    }
}

TEST_F(FirebaseCallerTest, SetModeAloneFollowsOnlyValidModeIds) {
    FirebaseCaller* f = Make();
    StaticVariables::ModeID = 3;
    // No frame has run, so the check is still open: setting the mode does not depend on its
    // answer.
    f->SetMode();
    EXPECT_EQ(FirebaseCaller::selectedModes, Modes::OpenWorld);
    // 5 and -1 lie just outside the valid ids 0 to 4, and 100 lies far outside. Each must leave
    // OpenWorld in place.
    for (int bad : {5, -1, 100}) {
        StaticVariables::ModeID = bad;
        f->SetMode();
        EXPECT_EQ(FirebaseCaller::selectedModes, Modes::OpenWorld) << bad;
    }
}

TEST_F(FirebaseCallerTest, RewardedEventNamesAndTheirStoredParts) {
    using Send = void (*)(FirebaseCaller&, RewardAdType);
    const Send notReady = [](FirebaseCaller& f, RewardAdType t) { f.Event_Rewarded_AdNotReady(t); };
    const Send shown = [](FirebaseCaller& f, RewardAdType t) { f.Event_Rewarded_Shown(t); };
    const Send awarded = [](FirebaseCaller& f, RewardAdType t) { f.Event_Rewarded_Awarded(t); };
    // The name joins titleName, the type and the status with underscores: Rewarded_Ad, UnlockLevel
    // and Shown give Rewarded_Ad_UnlockLevel_Shown. The last two parts and the finished name also
    // stay on the caller as fields, and each row checks them.
    struct Case {
        RewardAdType type;
        Send send;
        const char* typeName;
        const char* status;
        const char* name;
    } cases[] = {
        {RewardAdType::UnlockLevel, notReady, "UnlockLevel", "AdNotReady",
         "Rewarded_Ad_UnlockLevel_AdNotReady"},
        {RewardAdType::UnlockLevel, shown, "UnlockLevel", "Shown", "Rewarded_Ad_UnlockLevel_Shown"},
        {RewardAdType::UnlockLevel, awarded, "UnlockLevel", "Awarded",
         "Rewarded_Ad_UnlockLevel_Awarded"},
        {RewardAdType::FreeFuelFill, shown, "FreeFuelFill", "Shown",
         "Rewarded_Ad_FreeFuelFill_Shown"},
        {RewardAdType::CashReward, awarded, "CashReward", "Awarded",
         "Rewarded_Ad_CashReward_Awarded"},
        {RewardAdType::MultiplyDailyReward, notReady, "MultiplyDailyReward", "AdNotReady",
         "Rewarded_Ad_MultiplyDailyReward_AdNotReady"},
        {RewardAdType::SkipLevel, shown, "SkipLevel", "Shown", "Rewarded_Ad_SkipLevel_Shown"},
    };
    FirebaseCaller* f = MakeReady();
    EXPECT_EQ(f->titleName, "Rewarded_Ad");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventAnalyticsSdk::ClearLogged();
        c.send(*f, c.type);
        EXPECT_EQ(Sent(), (Names{c.name}));
        EXPECT_EQ(f->adTypeName, c.typeName);
        EXPECT_EQ(f->adStatus, c.status);
        EXPECT_EQ(f->newEvent, c.name);
    }
    // titleName is read at each sending, so a change shows in the next name.
    f->titleName = "Bonus";
    EventAnalyticsSdk::ClearLogged();
    f->Event_Rewarded_Awarded(RewardAdType::GiftReward);
    EXPECT_EQ(Sent(), (Names{"Bonus_GiftReward_Awarded"}));
}

TEST_F(FirebaseCallerTest, ADroppedRewardedEventStillKeepsItsParts) {
    engine::LogCapture log;
    FirebaseCaller* f = Make();
    f->ShowDebugLogs = true;
    // No frame has run since Make, so the event is dropped, yet its type, status and full name are
    // filled in.
    f->Event_Rewarded_AdNotReady(RewardAdType::SkipLevel);
    EXPECT_TRUE(EventAnalyticsSdk::Logged().empty());
    EXPECT_EQ(f->adTypeName, "SkipLevel");
    EXPECT_EQ(f->adStatus, "AdNotReady");
    EXPECT_EQ(f->newEvent, "Rewarded_Ad_SkipLevel_AdNotReady");
    // The debug line goes with events that are sent: even with ShowDebugLogs on, a dropped one
    // leaves no trace of its name.
    EXPECT_FALSE(log.Contains("Rewarded_Ad_SkipLevel_AdNotReady"));
}

TEST_F(FirebaseCallerTest, ShowDebugLogsWritesEachRewardedEventName) {
    FirebaseCaller* f = MakeReady();
    {
        // The inner scope ends this capture before the next begins, so the two calls are judged
        // apart.
        engine::LogCapture log;
        f->Event_Rewarded_Shown(RewardAdType::UnlockLevel);
        EXPECT_FALSE(HasLine(log, engine::LogLevel::Info, "Rewarded_Ad_UnlockLevel_Shown"));
    }
    f->ShowDebugLogs = true;
    engine::LogCapture log;
    f->Event_Rewarded_Shown(RewardAdType::UnlockLevel);
    EXPECT_TRUE(HasLine(log, engine::LogLevel::Info, "Rewarded_Ad_UnlockLevel_Shown"));
    // The flag changes the log and nothing else: the event was sent both times.
    EXPECT_EQ(Sent(), (Names{"Rewarded_Ad_UnlockLevel_Shown", "Rewarded_Ad_UnlockLevel_Shown"}));
}

TEST_F(FirebaseCallerTest, PlainEventsLogTheReadyStateAndCarryTheirParameter) {
    FirebaseCaller* f = Make();
    {
        engine::LogCapture log;
        f->Event("menu_open");
        // The ready state stands in front of the name as False or True, and the line is written
        // even though the event itself is dropped.
        EXPECT_TRUE(HasLine(log, engine::LogLevel::Debug, "False menu_open"));
    }
    Frames(1);
    EventAnalyticsSdk::ClearLogged();
    engine::LogCapture log;
    f->Event("menu_open");
    f->Event("garage", "vehicle", "Coach");
    EXPECT_TRUE(HasLine(log, engine::LogLevel::Debug, "True menu_open"));
    auto logged = EventAnalyticsSdk::Logged();
    // The entries are read by index below, so a wrong count has to end the test here.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].name, "menu_open");
    EXPECT_TRUE(logged[0].parameters.empty());
    EXPECT_EQ(logged[1].name, "garage");
    ASSERT_EQ(logged[1].parameters.size(), 1u);
    EXPECT_EQ(logged[1].parameters[0].name, "vehicle");
    EXPECT_EQ(std::get<std::string>(logged[1].parameters[0].value), "Coach");
}

TEST_F(FirebaseCallerTest, AnUnknownModeOrStateIsRefusedNotSentUnderAWrongName) {
    FirebaseCaller* f = MakeReady();
    engine::LogCapture log;
    // The casts make values that no enumerator has. Each of the two calls is refused with one
    // warning, although the caller is ready and would otherwise send.
    f->Event(static_cast<Modes>(9), 1, LevelProgressionMy::Start);
    f->EventOpenWorld(Modes::OpenWorld, 1, static_cast<LevelProgressionMy>(5));
    EXPECT_TRUE(EventAnalyticsSdk::Logged().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("analytics event refused: mode 9"));
}

// The game's own senders, from the orchestrator and the HUD.

TEST_F(FirebaseCallerTest, AParkingFailAtLevelIndexFourSendsLevelFive) {
    // The caller has to be ready before the scene starts, or the level start would be dropped.
    MakeReady();
    engine::LogCapture log;
    // Mode 1 is Parking. The level is given as an index from 0 while event names count from 1, so
    // index 4 is sent as level 5.
    LoadGamePlay(1, 4);
    Frames(1);  // the orchestrator's start sends the level start
    EXPECT_EQ(Sent(), (Names{"Mode_Parking_Level_5_Start"}));
    game::ReferenceManager::Instance()->UIController.Get()->ShowFailPanel();
    EXPECT_EQ(Sent(), (Names{"Mode_Parking_Level_5_Start", "Mode_Parking_Level_5_Fail"}));
    auto progression = sdk::ProgressionAnalyticsSdk::Logged();
    // back() on an empty vector is undefined, so the test must end here if nothing was logged.
    ASSERT_FALSE(progression.empty());
    EXPECT_EQ(progression.back().status, sdk::ProgressionAnalyticsSdk::Status::Fail);
    EXPECT_EQ(progression.back().text, "Mode 1 Level 5");
    // The HUD sends the progression event, then the record, then the level event.
    std::vector<size_t> at;
    const auto lines = log.Lines();
    for (const char* text : {"progression Fail Mode 1 Level 5", "SendFailEvent {Mode 1: 5}",
                             "analytics event Mode_Parking_Level_5_Fail"}) {
        // Finds the first line with exactly this text. If there is none, i stops at lines.size()
        // and the assert below names the text that is missing.
        size_t i = 0;
        while (i < lines.size() && lines[i].text != text) ++i;
        ASSERT_LT(i, lines.size()) << text;
        at.push_back(i);
    }
    // at holds the line positions in the order the texts were listed, so rising values prove the
    // order of sending.
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
}

TEST_F(FirebaseCallerTest, FreeModeSendsTheModeOnlyToTheProgressionService) {
    MakeReady();
    LoadGamePlay(2);
    Frames(1);
    EXPECT_EQ(Sent(), (Names{"Mode_Free_Level_1_Start"}));
    auto progression = sdk::ProgressionAnalyticsSdk::Logged();
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0].status, sdk::ProgressionAnalyticsSdk::Status::Start);
    // In Free mode this text leaves out the level, where Parking gives "Mode 1 Level 5". The event
    // name above still carries Level_1.
    EXPECT_EQ(progression[0].text, "Mode 2");
}

TEST_F(FirebaseCallerTest, ACareerCompleteSendsTheCompleteEvent) {
    MakeReady();
    LoadGamePlay(0, 2);
    Frames(1);
    game::ReferenceManager::Instance()->UIController.Get()->ShowCompletePanel();
    // Level index 2 is sent as level 3, in the start event as well as the complete event.
    EXPECT_EQ(Sent(), (Names{"Mode_Career_Level_3_Start", "Mode_Career_Level_3_Complete"}));
    // The last progression entry names the mode by its number, 0, where the event name spells out
    // Career.
    EXPECT_EQ(sdk::ProgressionAnalyticsSdk::Logged().back().text, "Mode 0 Level 3");
}

}  // namespace
