/*
 * Keeps one bit per named key and folds them into driving actions when keys() is called. SetKey
 * and ReleaseAll change the stored bits, while an installed source is asked afresh on each read
 * and merged in.
 */
#include "packages/vehicle/DrivingKeyboard.h"

#include "engine/Engine.h"

namespace packages {

DrivingKeyboard* DrivingKeyboard::Current() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->FindSubsystem<DrivingKeyboard>() : nullptr;
}

DrivingKeyboard& DrivingKeyboard::Get() {
    return engine::Engine::Current().Subsystem<DrivingKeyboard>();
}

void DrivingKeyboard::SetKey(std::string_view name, bool down) {
    unsigned bit = 0;
    if (name == "Up")
        bit = kUp;
    else if (name == "Down")
        bit = kDown;
    else if (name == "Left")
        bit = kLeft;
    else if (name == "Right")
        bit = kRight;
    else if (name == "W")
        bit = kW;
    else if (name == "A")
        bit = kA;
    else if (name == "S")
        bit = kS;
    else if (name == "D")
        bit = kD;
    else if (name == "Space")
        bit = kSpace;
    // An unknown name leaves bit at 0, and then neither branch changes held_.
    if (down)
        held_ |= bit;
    else
        held_ &= ~bit;
}

void DrivingKeyboard::ReleaseAll() {
    // Clears the stored bits only; keys reported by a source still count.
    held_ = 0;
}

DrivingKeyboard::Keys DrivingKeyboard::keys() const {
    Keys k;
    k.accelerate = held_ & (kUp | kW);
    k.brake = held_ & (kDown | kS);
    k.left = held_ & (kLeft | kA);
    k.right = held_ & (kRight | kD);
    k.handbrake = held_ & kSpace;
    if (source_) {
        Keys s = source_();
        // Merged with "or", so a source can add a key but not release one held through SetKey.
        k.accelerate |= s.accelerate;
        k.brake |= s.brake;
        k.left |= s.left;
        k.right |= s.right;
        k.handbrake |= s.handbrake;
    }
    return k;
}

}  // namespace packages
