#pragma once
#include <chrono>
#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace game {
class ReferenceManager;
class StopController;
}  // namespace game
namespace packages {
class Autopilot;
}

namespace app {

// How one level went, as the player saw it on the panels.
struct LevelResult {
    int mode = 0;
    int level = 0;  // from 1
    int vehicle = 0;
    bool complete = false;
    std::string reason;  // the fail panel's reason (or why the player gave up)
    int stars = 0;
    float elapsed = 0;   // seconds the level's clock ran
    float timeLeft = 0;  // seconds left on it
    int reward = 0;
    int cashBefore = 0, cashAfter = 0;
    int hits = 0;
    int trafficPeak = 0;  // the most computer-driven cars on the road at once
    int unlocked = 0;     // the mode's unlocked-level count after the level
    float gameSeconds = 0, wallSeconds = 0;

    // One JSON line: {"mode":0,"level":3,"vehicle":0,"result":"complete","reason":null,...}
    std::string Json() const;
};

// Plays the gameplay scene's level as a player would, through the game's own
// controls only: it presses OK on each objective panel and the engine
// button, drives with the vehicle's autopilot along the path indicator that
// is showing (steering, throttle, brake and handbrake, nothing else), leaves
// the vehicle alone while a stop has taken it, and reads the result off the
// complete or fail panel. Frame() is called after every frame of the engine;
// it looks at the screen's state each time and acts on what it sees, as a
// player does, so it needs no hooks in the game.
class AutoPlayer {
public:
    // `progress` (may be null) gets a line "autoplay: <what>" whenever the
    // player's situation changes (driving, boarding, complete, ...).
    AutoPlayer(engine::Engine& engine, std::ostream* progress);

    // Watches and acts; call after each frame.
    void Frame();
    // The level ended (complete or fail panel, or the player gave up).
    bool ended() const { return result_.has_value(); }
    const LevelResult& result() const { return *result_; }
    // Presses the complete panel's next button (the next level loads); a new
    // level is then watched from its start.
    bool PressNext();
    // The longest a level may take before the player gives up, game seconds.
    float patience = 1800.0f;
    // Whether the autopilot keeps to the roads' speed limits.
    bool respectSpeedLimits = true;

private:
    void Say(const std::string& what);
    void Begin();
    void Finish(bool complete, const std::string& reason);
    void SayWhyBoardingStalls(const game::StopController& stops);
    void Drive();
    // The pump's refill offer: pay and wait for the fill (true while it has the player).
    bool AnswerFuelOffer(game::ReferenceManager& refs);
    // Coin levels show no path: the street with coins to drive down next.
    std::string CoinStreet(const engine::GameObject& vehicle, bool arrived);
    // The brakes have failed: steer into the clear lane beside whatever is
    // in the lane ahead (true when it changed lane).
    bool SteerRoundWhatIsAhead(packages::Autopilot& pilot, engine::GameObject& vehicle);

    engine::Engine& engine_;
    std::ostream* progress_;
    std::string said_;
    int loads_ = -1;  // the scene load being watched
    bool started_ = false;
    float levelTime_ = 0;
    float panelShownFor_ = 0;
    float stuckFor_ = 0;
    float boardingFor_ = 0;  // how long the stop has been boarding
    float clockStart_ = 0;   // the most the level's clock showed: where it started
    int cashBefore_ = 0;
    int trafficPeak_ = 0;
    float startGameTime_ = 0;
    std::chrono::steady_clock::time_point startWall_;
    std::string target_;
    bool coinRun_ = false;  // driving down a street of coins, not along a path
    std::set<std::string> coinRunsDriven_;
    float swerve_ = 0;  // the lane it swerved into: -1 left, 1 right, 0 its own
    std::optional<LevelResult> result_;
};

}  // namespace app
