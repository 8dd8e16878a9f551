#pragma once

namespace game {

// How one level script departs from the shared level sequence: its row of
// the family table. Every script passes its row to the shared sequence; the
// script's own code is left for its mechanic.
struct LevelRow {
    // When the computer-driven traffic starts.
    enum class Traffic { AtCreation, AtIntroEnd, Never };
    enum class Completion {
        Plain,          // stop the vehicle, show the complete panel
        Celebration,    // completion cut-scene around the vehicle, then the panel
        FinishRoutine,  // fade, finish animation, fade, panel
    };
    // The reason the script shows when the shared fail cut-scene ends.
    enum class FailReason {
        None,
        VehicleDamaged,
        RaceLost,
        OutOfFuel,
        OutOfTime,
        HurdleHit,
        PoliceAlert,
        LeftConvoy,
        CheckPointMissed,
        OverSpeed,
    };
    // Camera and delay of the celebration (the shared numbers by default).
    struct CelebrationShot {
        float distance = 6;
        float height = 3;
        float heightDamping = 2;
        float rotationDamping = 2;
        float delay = 1;  // from the level's end to the completion cut-scene
    };

    Traffic traffic = Traffic::AtCreation;
    // The level's waiting passengers appear when the intro ends.
    bool levelPassengersAtIntroEnd = false;
    // The pick-up trigger is off from the start until the intro ends.
    bool holdPickUpTrigger = false;
    // Both stop triggers are off from the start; the template switches them on.
    bool holdStopTriggers = false;
    // The passengers sit in the vehicle from the start and there is no
    // pick-up: the pick-up stop is off and the way leads to the drop; the
    // engine runs from the start (held still through the intro, handed over
    // at its end), the pumps and the vehicle's ordinary contact handler are
    // off and the intro cannot be skipped.
    bool seatedPassengers = false;
    // Check points to collect on the way: counted from the start, the drop
    // trigger held until the pick-up, and a drop with one missing fails.
    bool checkPoints = false;
    // Hurdle hits counted against the script's allowed number: the counter on
    // the HUD from the start, or only from the first hit on.
    enum class HitCounter { None, Shown, FromFirstHit };
    HitCounter hitCounter = HitCounter::None;
    Completion completion = Completion::Plain;
    FailReason failReason = FailReason::None;
    bool star3AtCompletion = false;
    // Achievement earned by completing the level (-1: none).
    int achievement = -1;
    // The creation step runs on the first activation only instead of on every enabling.
    bool createOnFirstActivationOnly = false;
    CelebrationShot celebration{};
};

}  // namespace game
