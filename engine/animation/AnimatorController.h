#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

// A named state machine an Animator runs: states that each play a clip,
// bool parameters, and transitions between states. Shared and read-only;
// this class is a cheap handle (an empty one names no controller).
//
// File form (assets/animation/controllers/<name>.json):
//   {"defaultState": "Closed",
//    "parameters": {"Open": false, "Close": false},
//    "states": [{"name": "Closed", "clip": "barrier/Closed"},
//               {"name": "Opening", "clip": "barrier/Open", "speed": 1}],
//    "transitions": [{"from": "Closed", "to": "Opening", "when": {"Open": true},
//                     "duration": 0.2},
//                    {"from": "GetIn", "to": "Sitting", "exitTime": 1.0}]}
// "from": "any" means from every state other than the target. A transition
// fires when all its "when" values hold and, with "exitTime", once the state
// has played that many times its clip length (1.0 = to the end). Durations
// are cross-fade seconds.
class AnimatorController {
public:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
    };
    struct Condition {
        std::string parameter;
        bool value = true;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        float duration = 0.25f;
        float exitTime = -1.0f;  // below 0: none
    };
    struct Data {
        std::string name;
        std::vector<State> states;
        std::vector<std::pair<std::string, bool>> parameters;
        std::vector<Transition> transitions;
        int defaultState = 0;
    };

    AnimatorController() = default;
    explicit AnimatorController(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

    // The running engine's controller of that name, loaded on first use.
    // Throws std::runtime_error (naming the file and field) when it is
    // missing or malformed.
    static AnimatorController Load(const std::string& name);

    // Reads the file form; clips are found through `clipByName`.
    static std::shared_ptr<const Data> FromJson(
        const nlohmann::json& data, const std::string& name,
        const std::function<std::shared_ptr<const AnimationClip>(const std::string&)>& clipByName);

    bool valid() const { return data_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& name() const;
    const Data* data() const { return data_.get(); }
    int FindState(const std::string& state) const;
    bool operator==(const AnimatorController& o) const { return data_ == o.data_; }

private:
    std::shared_ptr<const Data> data_;
};

// In data: the controller's name as text, or null for none. A name that does
// not load is a load error.
template <>
struct FieldCodec<AnimatorController> {
    static constexpr const char* Name = "animator controller";
    static AnimatorController Read(const nlohmann::json& j, LoadContext& c);
    static nlohmann::json Write(const AnimatorController& v, SaveContext& c);
};

}  // namespace engine
