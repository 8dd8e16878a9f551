/*
 * Turns pointer drags round a wheel picture into a steering value for the vehicle. The pointer
 * events only change wheelAngle and the held flag, while Update springs the wheel back, draws it
 * and sends the value. A press has to come before a drag, because it sets the centre and the
 * previous angle that the drag is measured against.
 */
#include "game/vehicle/Steeringwheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/EventTrigger.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "packages/vehicle/VehicleInput.h"

namespace game {

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
// Closer to 0 than this counts as back in the middle.
constexpr float kAngleEpsilon = 1e-4f;
}  // namespace

void Steeringwheel::Start() {
    if (!UI_Element) UI_Element = gameObject();
    rectT = UI_Element->GetComponent<engine::RectTransform>();
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
    }
    FetchVehicle();
    // The limit is the divisor in GetClampedValue and both bounds of the clamp in DragEvent, so
    // zero or a negative value cannot be kept.
    if (maximumSteeringAngle <= 0) {
        engine::Log::Error("Steeringwheel on '" + gameObject()->name +
                           "': maximumSteeringAngle must be above 0; using 200");
        maximumSteeringAngle = 200;
    }
    InitEventsSystem();
}

void Steeringwheel::FetchVehicle() {
    // The orchestrator's vehicle; without an orchestrator, the one already set.
    if (game::GameManager* gm = GameManager.Get()) CurrentBus = gm->CurrentVehicle;
    engine::GameObject* bus = CurrentBus.Get();
    if (bus) CurrentBusInput = bus->GetComponentInChildren<packages::VehicleInput>(true);
}

// The wheel picture's press, drag and release reach this wheel through an
// event trigger on the picture (added when the scene has none).
void Steeringwheel::InitEventsSystem() {
    // Used without a null test: Start has filled UI_Element before it calls this.
    engine::GameObject* element = UI_Element.Get();
    auto* trigger = element->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = element->AddComponent<engine::EventTrigger>();
    // The listeners hold a Ref, not the raw pointer, so they can tell when the trigger is gone.
    engine::Ref<engine::EventTrigger> source(trigger);
    trigger->onPointerDown.AddListener(
        [this, source] {
            if (auto* s = source.Get()) PressEvent(s->lastEvent());
        },
        this);
    trigger->onDrag.AddListener(
        [this, source] {
            if (auto* s = source.Get()) DragEvent(s->lastEvent());
        },
        this);
    trigger->onPointerUp.AddListener(
        [this, source] {
            if (auto* s = source.Get()) ReleaseEvent(s->lastEvent());
        },
        this);
}

engine::Vector2 Steeringwheel::ScreenCenter() const {
    // The middle of the picture on the screen, wherever its pivot is.
    if (engine::RectTransform* rt = rectT.Get()) {
        auto corners = rt->ScreenCorners();
        engine::Vector2 sum;
        for (const auto& c : corners) sum += c;
        // The average of the corners stays the middle when the picture is rotated: (0,0), (200,0),
        // (200,200) and (0,200) give (100,100).
        return sum / 4.0f;
    }
    return centerPoint;
}

float Steeringwheel::AngleFromUp(engine::Vector2 pointer) const {
    engine::Vector2 d = pointer - centerPoint;
    float len = d.Magnitude();
    // A pointer exactly on the centre has no direction, and dividing by its length would fail.
    if (len <= 0) return 0;
    // Rounding could push the ratio just past 1, where acos gives NaN. Offsets (100,0) and
    // (-100,0) both give 90 degrees; DragEvent tells the sides apart.
    float cosine = std::clamp(d.y / len, -1.0f, 1.0f);  // against (0, 1)
    return std::acos(cosine) * kRadToDeg;
}

void Steeringwheel::PressEvent(const engine::PointerEventData& e) {
    wheelBeingHeld = true;
    centerPoint = ScreenCenter();
    wheelPrevAngle = AngleFromUp(e.position);
}

void Steeringwheel::DragEvent(const engine::PointerEventData& e) {
    engine::Vector2 pointer = e.position;
    float a = AngleFromUp(pointer);
    // Clockwise adds on both sides: on the right, going from 30 to 50 degrees adds 20; on the
    // left, going from 50 to 30 is a change of -20, which is subtracted and adds 20 too.
    if ((pointer - centerPoint).Magnitude() > kDeadZone) {
        if (pointer.x > centerPoint.x)
            wheelAngle += a - wheelPrevAngle;
        else
            wheelAngle -= a - wheelPrevAngle;
    }
    // Clamping at each drag means that turning past the stop is not stored up, so turning back
    // acts at once.
    wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Updated inside the dead zone too, so the wheel does not jump when the pointer leaves it.
    wheelPrevAngle = a;
}

void Steeringwheel::ReleaseEvent(const engine::PointerEventData& e) {
    // The release may be at a point no drag reported, so that last move is applied first.
    DragEvent(e);
    wheelBeingHeld = false;
}

void Steeringwheel::Update() {
    if (!wheelBeingHeld && std::fabs(wheelAngle) > kAngleEpsilon) {
        float step = wheelReleasedSpeed * engine::Time::deltaTime();
        // Stopping at 0 keeps the wheel from swinging past the middle and back. At 200 degrees per
        // second and 0.02 s a frame the step is 4, so 10 goes to 6, 2, then 0.
        if (std::fabs(wheelAngle) <= step)
            wheelAngle = 0;
        else
            wheelAngle -= wheelAngle > 0 ? step : -step;
    }
    // Clockwise on the screen for a turn to the right.
    if (engine::GameObject* element = UI_Element.Get())
        element->transform().SetLocalEulerAngles({0, 0, -wheelAngle});
    // A vehicle that was replaced is picked up here. The value sent lies between -1 and 1; 100
    // degrees of 200 gives 0.5.
    if (!CurrentBusInput) FetchVehicle();
    if (packages::VehicleInput* input = CurrentBusInput.Get()) input->SteerInput(GetClampedValue());
}

}  // namespace game

using game::Steeringwheel;

KERBSIDE_COMPONENT(Steeringwheel, "Steeringwheel") {
    type.Field("UI_Element", &Steeringwheel::UI_Element)
        .Field("maximumSteeringAngle", &Steeringwheel::maximumSteeringAngle)
        .Field("wheelReleasedSpeed", &Steeringwheel::wheelReleasedSpeed);
}
