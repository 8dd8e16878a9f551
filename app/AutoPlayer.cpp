#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelCompleteController.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/StopController.h"
#include "game/state/Modes.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/AIContoller.h"
#include "game/vehicle/FuelController.h"
#include "packages/roads/Autopilot.h"
#include "packages/roads/PlaceAnchor.h"
#include "packages/roads/RouteLine.h"
#include "packages/roads/RouteNetwork.h"
#include "packages/roads/RoutePlanner.h"
#include "packages/traffic/TrafficVehicleController.h"

namespace app {

namespace {

using SV = game::StaticVariables;

// A player reads a panel before pressing on.
constexpr float kReadSeconds = 0.6f;
// A boarding longer than this is worth a word in the trace.
constexpr float kBoardingStallSeconds = 40.0f;
// Standing still this long with the controls in hand and nowhere to go: stuck.
constexpr float kStuckSeconds = 60.0f;

bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}

// Presses a button the way a tap does (its click), if it takes presses.
bool Tap(const engine::Ref<engine::GameObject>& o) {
    if (!Shown(o)) return false;
    auto* b = o->GetComponent<engine::Button>();
    if (!b || !b->enabled() || !b->interactable) return false;
    b->Press();
    return true;
}

int Stars(const game::LevelCompleteController& results) {
    int n = 0;
    for (const auto* s : {&results.Star_1, &results.Star_2, &results.Star_3})
        if (Shown(*s)) ++n;
    return n;
}

// The reason line of the fail panel that is showing.
std::string FailReason(const game::UIController& hud) {
    for (const auto* r :
         {&hud.FailReason_OutOfFuel, &hud.FailReason_OutOfTime, &hud.FailReason_HurdleHit,
          &hud.FailReason_OverSpeed, &hud.FailReason_PoliceAlert, &hud.FailReason_RaceLost,
          &hud.FailReason_VehicleDamaged, &hud.FailReason_CheckPointMissed,
          &hud.FailReason_LeftConvoy}) {
        if (!Shown(*r)) continue;
        for (engine::Text* t : (*r)->GetComponentsInChildren<engine::Text>())
            if (!t->text.empty()) return t->text;
        return (*r)->name;
    }
    return "failed";
}

int UnlockedCount() {
    const game::ModeInfo& mode = game::CurrentModeInfo();
    return mode.unlockKey ? engine::Prefs::GetInt(*mode.unlockKey) : 0;
}

// ---- what a player does for a level's mechanic ----

// A speed-limit level shows its limit on a sign by the speedometer; a
// careful player keeps below the warning that shows close to it (the speedometer reads the HUD's
// multiple of the vehicle's speed). 0: no limit showing.
float SpeedLimitCap(const game::UIController& hud) {
    if (!Shown(hud.SpeedMeterLimitObj)) return 0;
    engine::GameObject* value = hud.SpeedMeterLimitObj->transform().Find("Value");
    auto* text = value ? value->GetComponent<engine::Text>() : nullptr;
    if (!text) return 0;
    char* end = nullptr;
    float limit = std::strtof(text->text.c_str(), &end);
    if (end == text->text.c_str() || limit <= 0) return 0;
    float shown = std::min(limit * 0.8f, limit - 4.0f);
    return std::max(shown, 5.0f) / std::max(hud.DisplayMultiplyFactor, 0.01f);
}

// What holds the vehicle up, for the stuck line: " behind <what>", and what
// a traffic car there is itself waiting for.
std::string Blocker(const packages::Autopilot& pilot) {
    engine::GameObject* what = pilot.obstacle();
    if (!what) return {};
    std::string text = " behind " + what->Path();
    if (auto* traffic = what->GetComponentInParent<packages::TrafficVehicleController>())
        text +=
            std::string(" (") + packages::TrafficVehicleController::StateName(traffic->state()) +
            (traffic->waitingFor().empty() ? "" : ", waiting for " + traffic->waitingFor()) + ")";
    return text;
}

// A race starts when its countdown is over: a player waits for it on the grid.
bool WaitingForTheRaceStart(const game::UIController& hud) {
    return Shown(hud.RaceCountDownPanel);
}

}  // namespace

std::string LevelResult::Json() const {
    auto round1 = [](float v) { return std::round(v * 10.0) / 10.0; };
    nlohmann::ordered_json j;
    j["mode"] = mode;
    j["level"] = level;
    j["vehicle"] = vehicle;
    j["result"] = complete ? "complete" : "fail";
    j["reason"] = complete ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(reason);
    j["stars"] = stars;
    j["elapsed_s"] = round1(elapsed);
    j["time_left_s"] = round1(timeLeft);
    j["reward"] = reward;
    j["cash_before"] = cashBefore;
    j["cash_after"] = cashAfter;
    j["hits"] = hits;
    j["traffic_peak"] = trafficPeak;
    j["unlocked"] = unlocked;
    j["game_s"] = round1(gameSeconds);
    j["wall_s"] = std::round(wallSeconds * 100.0) / 100.0;
    return j.dump();
}

AutoPlayer::AutoPlayer(engine::Engine& engine, std::ostream* progress)
    : engine_(engine), progress_(progress) {}

void AutoPlayer::Say(const std::string& what) {
    if (what == said_) return;
    said_ = what;
    if (progress_) *progress_ << "autoplay: " << what << std::endl;
}

void AutoPlayer::Begin() {
    started_ = true;
    result_.reset();
    levelTime_ = panelShownFor_ = stuckFor_ = boardingFor_ = clockStart_ = 0;
    trafficPeak_ = 0;
    target_.clear();
    coinRun_ = false;
    coinRunsDriven_.clear();
    swerve_ = 0;
    cashBefore_ = engine::Prefs::GetInt(SV::CashPrefs);
    startGameTime_ = static_cast<float>(engine::Time::time());
    startWall_ = std::chrono::steady_clock::now();
    Say("level " + std::to_string(SV::LevelID + 1) + " started");
}

void AutoPlayer::Finish(bool complete, const std::string& reason) {
    LevelResult r;
    r.mode = SV::ModeID;
    r.level = SV::LevelID + 1;
    r.vehicle = SV::VehicleID;
    r.complete = complete;
    r.reason = reason;
    r.hits = SV::CurrentHits;
    r.trafficPeak = trafficPeak_;
    r.cashBefore = cashBefore_;
    r.cashAfter = engine::Prefs::GetInt(SV::CashPrefs);
    r.unlocked = UnlockedCount();
    r.gameSeconds = static_cast<float>(engine::Time::time()) - startGameTime_;
    r.wallSeconds =
        std::chrono::duration<float>(std::chrono::steady_clock::now() - startWall_).count();
    if (game::ReferenceManager* refs = game::ReferenceManager::Instance()) {
        if (auto* results = refs->LevelCompleteController.Get(); results && complete) {
            r.stars = Stars(*results);
            r.elapsed = results->currentlevelcompleteTime;
            r.timeLeft = results->timeRemaining;
            r.reward = results->currentLevelReward;
        } else if (game::Timer* timer = refs->Timer.Get()) {
            r.timeLeft = std::max(0.0f, timer->m_leftTime);
            r.elapsed = std::max(0.0f, clockStart_ - r.timeLeft);
        }
    }
    result_ = r;
    Say(complete ? "complete" : "fail: " + reason);
}

bool AutoPlayer::PressNext() {
    game::ReferenceManager* refs = game::ReferenceManager::Instance();
    game::UIController* hud = refs ? refs->UIController.Get() : nullptr;
    if (!hud || !Shown(hud->CompletePanel)) return false;
    engine::GameObject* next = hud->CompletePanel->transform().Find("NextButton");
    if (!next) return false;
    auto* b = next->GetComponent<engine::Button>();
    if (!b) return false;
    b->Press();
    started_ = false;
    result_.reset();
    return true;
}

void AutoPlayer::Frame() {
    if (engine::SceneManager::ActiveSceneName() != "GamePlay") return;
    game::ReferenceManager* refs = game::ReferenceManager::Instance();
    game::GameManager* gm = refs ? refs->GameManager.Get() : nullptr;
    game::UIController* hud = refs ? refs->UIController.Get() : nullptr;
    if (!gm || !hud) return;
    // A scene load is a new level to watch.
    if (engine_.scenes().LoadCount() != loads_) {
        loads_ = engine_.scenes().LoadCount();
        started_ = false;
        result_.reset();
    }
    if (!started_) Begin();
    if (result_) return;
    levelTime_ += engine::Time::deltaTime();
    if (game::AIContoller* traffic = game::AIContoller::Instance())
        trafficPeak_ = std::max(trafficPeak_, traffic->currentVehicles);
    if (game::Timer* timer = refs->Timer.Get(); timer && timer->ActivateTimer)
        clockStart_ = std::max(clockStart_, timer->m_leftTime);

    if (Shown(hud->CompletePanel)) {
        // The results are worked out on the panel's first frame.
        if ((panelShownFor_ += engine::Time::deltaTime()) >= kReadSeconds) Finish(true, {});
        return;
    }
    if (Shown(hud->FailPanel)) {
        if ((panelShownFor_ += engine::Time::deltaTime()) >= kReadSeconds)
            Finish(false, FailReason(*hud));
        return;
    }
    if (levelTime_ > patience) {
        Finish(false, "gave up after " + std::to_string(static_cast<int>(patience)) + " s");
        return;
    }
    if (Shown(hud->ObjectivePanel)) {
        Say("reading the objective");
        // Read on real time: a level may freeze the world behind its objective.
        if ((panelShownFor_ += engine::Time::unscaledDeltaTime()) >= kReadSeconds &&
            Tap(hud->ObjectivePanelOKBtn))
            panelShownFor_ = 0;
        return;
    }
    if (AnswerFuelOffer(*refs)) return;
    panelShownFor_ = 0;
    if (Tap(hud->EngineButton)) {
        Say("engine started");
        return;
    }
    Drive();
}

// At a pump the vehicle is parked and the refill is offered: a player reads
// the offer, pays with cash (FILL) and leaves the vehicle alone until the
// filling panel is gone and the vehicle is handed back.
bool AutoPlayer::AnswerFuelOffer(game::ReferenceManager& refs) {
    game::FuelController* fuel = refs.FuelController.Get();
    if (!fuel) return false;
    const bool offer = fuel->OfferOpen() && Shown(fuel->FuelFillingAskPanel);
    if (!offer && !Shown(fuel->FuelFillingPanel)) return false;
    // The pump holds the vehicle by its input only, so the autopilot lets go.
    if (game::GameManager* gm = refs.GameManager.Get(); gm && gm->CurrentVehicle)
        if (auto* pilot = gm->CurrentVehicle->GetComponent<packages::Autopilot>())
            if (pilot->state() != packages::Autopilot::State::Idle) pilot->Cancel();
    if (!offer) {
        Say("filling the tank");
        return true;
    }
    Say("paying for fuel");
    if ((panelShownFor_ += engine::Time::deltaTime()) >= kReadSeconds) {
        engine::GameObject* fill = fuel->FuelFillingAskPanel->transform().Find("OkButton");
        if (fill && Tap(engine::Ref<engine::GameObject>(fill))) panelShownFor_ = 0;
    }
    return true;
}

void AutoPlayer::Drive() {
    game::ReferenceManager* refs = game::ReferenceManager::Instance();
    game::GameManager* gm = refs->GameManager.Get();
    engine::GameObject* vehicle = gm->CurrentVehicle.Get();
    if (!vehicle) return;
    auto* pilot = vehicle->GetComponent<packages::Autopilot>();
    if (!pilot) pilot = vehicle->AddComponent<packages::Autopilot>();
    if (game::StopController* stops = refs->StopController.Get()) {
        // The stop parks the vehicle with its body free (held by constraints
        // only): the autopilot must let go, or it strains against the hold
        // until it calls itself stuck.
        const bool boarding = Shown(stops->Pick_Anim);
        const float before = boardingFor_;
        boardingFor_ = boarding ? boardingFor_ + engine::Time::deltaTime() : 0;
        if (boarding || Shown(stops->Drop_Anim)) {
            Say(boarding ? "boarding" : "getting down");
            if (before <= kBoardingStallSeconds && boardingFor_ > kBoardingStallSeconds)
                SayWhyBoardingStalls(*stops);
            if (pilot->state() != packages::Autopilot::State::Idle) pilot->Cancel();
            return;
        }
    }
    auto* body = gm->CurrentVehicle_RB.Get();
    // Held: the engine is off, a cut-scene or a stop has the vehicle. The
    // drive starts afresh once the vehicle is handed back.
    if (body && body->isKinematic()) {
        if (pilot->state() != packages::Autopilot::State::Idle) pilot->Cancel();
        return;
    }
    if (WaitingForTheRaceStart(*refs->UIController.Get())) {
        if (pilot->state() != packages::Autopilot::State::Idle) pilot->Cancel();
        Say("waiting for the countdown");
        return;
    }
    pilot->respectSpeedLimits = respectSpeedLimits;
    packages::RouteLine* path = packages::RouteLine::Active();
    using State = packages::Autopilot::State;
    std::string place = path ? path->place : std::string();
    if (place.empty()) {
        place = CoinStreet(*vehicle, pilot->state() == State::Arrived);
        if (place.empty() && coinRun_ && pilot->state() != State::Idle) pilot->Cancel();
        coinRun_ = !place.empty();
    }
    if (place.empty()) {
        Say("waiting for a path");
        return;
    }
    // A new limit is planned into the drive afresh.
    if (float cap = SpeedLimitCap(*refs->UIController.Get()); cap != pilot->speedCap) {
        pilot->speedCap = cap;
        target_.clear();
    }
    if (place != target_ || pilot->state() == State::Idle) {
        target_ = place;
        stuckFor_ = 0;
        if (pilot->DriveTo(place)) Say("driving to " + place);
    }
    if (Shown(refs->UIController->NoBrakesWarningPanel) && SteerRoundWhatIsAhead(*pilot, *vehicle))
        Say("swerving round what is ahead");
    if (pilot->state() == State::Failed) {
        Finish(false, "the autopilot gave up on the way to " + place + ": " + pilot->reason());
        return;
    }
    // Standing at the place with nothing happening: the level is stuck.
    if (pilot->state() == State::Arrived || pilot->state() == State::Blocked) {
        if ((stuckFor_ += engine::Time::deltaTime()) > kStuckSeconds)
            Finish(false, std::string("stuck ") + packages::Autopilot::StateName(pilot->state()) +
                              " at " + place + Blocker(*pilot));
    } else {
        stuckFor_ = 0;
    }
}

// For the trace: where each passenger of a boarding that takes too long is
// and what it waits for.
void AutoPlayer::SayWhyBoardingStalls(const game::StopController& stops) {
    if (!progress_) return;
    std::ostringstream o;
    o << "boarding stalls: seated " << SV::passengersSeated << " of " << SV::totalPassengers
      << ", seats taken " << SV::seatsAssigned;
    for (const auto& ref : stops.RickshawPassengers) {
        const game::AINavMove* p = ref.Get();
        if (!p) continue;
        const engine::Vector3 at = p->transform().position();
        o << "\n  " << p->gameObject()->name << " at (" << at.x << ", " << at.z << ")"
          << (p->sitPos ? "" : ", no seat") << (p->once2 ? ", seated" : "");
        if (const engine::NavMeshAgent* agent = p->mNavMeshAgent.Get();
            agent && agent->isActiveAndEnabled())
            o << ", walking, " << agent->remainingDistance() << " m to go";
    }
    Say(o.str());
}

bool AutoPlayer::SteerRoundWhatIsAhead(packages::Autopilot& pilot, engine::GameObject& vehicle) {
    // No brakes: what is in the lane ahead, too close to coast down before
    // it, is passed in the lane beside it that runs the same way, if that one
    // is clear; once its own lane is clear again the bus eases back.
    constexpr float kLaneWidth = 3.5f;
    constexpr float kSideSpeed = 2.5f;  // m/s sideways: a brisk lane change
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 at = vehicle.transform().position();
    // The lanes are looked down along the route, not along the bus: halfway
    // through a lane change the bus points across them, and a look along it
    // would pass beside a car standing in the lane it goes back to.
    engine::Vector3 forward = pilot.route().line.points().size() >= 2
                                  ? pilot.route().line.DirectionAt(pilot.progress())
                                  : vehicle.transform().forward();
    forward.y = 0;
    forward = forward.Normalized();
    const engine::Vector3 right{forward.z, 0, -forward.x};
    auto* body = vehicle.GetComponent<engine::Rigidbody>();
    const float speed = body ? body->velocity().Magnitude() : 0;
    // Something solid in a lane `offset` metres to the right of the route,
    // from beside the bus to `length` ahead.
    auto clear = [&](float offset, float length) {
        const engine::Vector3 from =
            at + right * (offset - pilot.lateralOffset) + engine::Vector3::Up() * 1.2f;
        for (const engine::RaycastHit& h : engine::Physics::SphereCastAll(
                 from - forward * 6.0f, 1.2f, forward, length + 6.0f,
                 engine::Physics::kDefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore))
            if (!pilot.Ignored(h)) return false;
        return true;
    };
    bool changed = false;
    if (swerve_ == 0) {
        // Seen by the autopilot, or farther down the lane than its sensor
        // looks (it looks as far as it could brake, which it cannot).
        const float reach = std::max(15.0f, speed * 3.5f);
        if (speed > 2 && (pilot.obstacleDistance() < reach || !clear(0, reach))) {
            auto* planner = engine_.Subsystem<packages::RouteNetwork>().Planner(pilot.city);
            packages::RoutePlanner::Options options;
            options.maxJoinDistance = 1.2f;  // on a lane, not between lanes
            options.maxJoinAngle = 20;       // running this way
            // The road lane a point ahead lies on (null: none).
            auto laneAt = [&](const engine::Vector3& p) -> const packages::LaneEdge* {
                if (!planner) return nullptr;
                packages::Route r =
                    planner->Plan({p, packages::Polyline::YawOf(forward)}, pilot.target, options);
                if (!r.found || r.edges.empty()) return nullptr;
                const packages::LaneEdge& e =
                    planner->graph().edges()[static_cast<size_t>(r.edges.front())];
                return e.kind == packages::LaneKind::Road ? &e : nullptr;
            };
            const packages::LaneEdge* own =
                laneAt(at + forward * 8.0f - right * pilot.lateralOffset);
            for (float side : {-1.0f, 1.0f}) {
                // The next lane over on the same carriageway, clear for a good way.
                const packages::LaneEdge* beside =
                    laneAt(at + forward * 8.0f + right * (side * kLaneWidth));
                if (!own || !beside || beside->road != own->road ||
                    beside->forward != own->forward || beside->lane == own->lane ||
                    !clear(side * kLaneWidth, 45.0f))
                    continue;
                swerve_ = side;
                changed = true;
                break;
            }
        }
    } else if (std::fabs(pilot.lateralOffset) >= kLaneWidth && clear(0, 30.0f)) {
        swerve_ = 0;  // back into its own lane, now clear
    }
    const float goal = swerve_ * kLaneWidth;
    const float step = kSideSpeed * dt;
    pilot.lateralOffset += std::clamp(goal - pilot.lateralOffset, -step, step);
    return changed;
}

std::string AutoPlayer::CoinStreet(const engine::GameObject& vehicle, bool arrived) {
    // A run of coins stands on a place of the city, down the lane that leads
    // to it: driving to that place takes the run. The run being driven to is
    // kept while it has coins; then the nearest one not driven yet, and once
    // all were driven, the nearest other one with coins left (taken coins
    // come back).
    struct Run {
        std::string place;
        float distance;
    };
    std::vector<Run> runs;
    const engine::Vector3 at = vehicle.transform().position();
    for (engine::GameObject* coin : engine::GameObject::FindGameObjectsWithTag("Coin")) {
        engine::GameObject* run = coin->transform().parent();
        auto* anchor = run ? run->GetComponent<packages::PlaceAnchor>() : nullptr;
        if (!anchor) continue;
        runs.push_back({anchor->place.substr(0, anchor->place.find('/')),
                        (run->transform().position() - at).Magnitude()});
    }
    if (coinRun_) {
        bool coinsLeft = false;
        for (const Run& r : runs) coinsLeft = coinsLeft || r.place == target_;
        if (coinsLeft && !arrived) return target_;
        coinRunsDriven_.insert(target_);  // reached, or every coin of it taken
    }
    const Run* best = nullptr;
    auto better = [&](const Run& r) {
        if (coinRun_ && r.place == target_) return false;
        if (!best) return true;
        bool fresh = !coinRunsDriven_.count(r.place);
        bool bestFresh = !coinRunsDriven_.count(best->place);
        if (fresh != bestFresh) return fresh;
        return r.distance < best->distance;
    };
    for (const Run& r : runs)
        if (better(r)) best = &r;
    return best ? best->place : std::string();
}

}  // namespace app
