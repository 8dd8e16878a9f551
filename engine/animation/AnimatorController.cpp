/*
 * Turns a controller's JSON into the read-only data an Animator plays. FromJson checks each part
 * as it reads it and throws at the first mistake it finds, with the place in the message, so a
 * caller gets either finished data or none. The order matters: states are read first because the
 * default state and the transitions refer to them by name, and parameters come before the
 * transitions whose conditions use them. State names become indexes on the way, so that playback
 * compares numbers. name and FindState also answer for an empty handle.
 */
#include "engine/animation/AnimatorController.h"

#include <stdexcept>

#include "engine/animation/AnimationLibrary.h"
#include "engine/reflect/NamedAsset.h"

namespace engine {

namespace {
// Being noreturn lets the stateIndex lambda end in a call to Fail without a return value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}
}  // namespace

AnimatorController AnimatorController::Load(const std::string& name) {
    return AnimationLibrary::Current().Controller(name);
}

const std::string& AnimatorController::name() const {
    // A static string, because the method returns a reference that has to outlive the call.
    static const std::string none;
    return data_ ? data_->name : none;
}

int AnimatorController::FindState(const std::string& state) const {
    // Callers such as Animator::Play rely on -1 for an empty handle as well as for an unknown
    // name.
    if (!data_) return -1;
    for (size_t k = 0; k < data_->states.size(); ++k)
        if (data_->states[k].name == state) return static_cast<int>(k);
    return -1;
}

std::shared_ptr<const AnimatorController::Data> AnimatorController::FromJson(
    const nlohmann::json& data, const std::string& name,
    const std::function<std::shared_ptr<const AnimationClip>(const std::string&)>& clipByName) {
    if (!data.is_object()) Fail(name, "a controller is an object");
    // A misspelt section, say "transition", would otherwise be ignored and leave the controller
    // without its transitions.
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        if (key != "defaultState" && key != "parameters" && key != "states" && key != "transitions")
            Fail(name, "unknown field \"" + key + "\"");
    }
    auto out = std::make_shared<Data>();
    out->name = name;

    // contains comes first since operator[] on a const json object requires the key to exist. At
    // least one state is needed so that the default index 0 is valid when no defaultState is
    // given.
    if (!data.contains("states") || !data["states"].is_array() || data["states"].empty())
        Fail("states", "expected a list of at least one state");
    const auto& states = data["states"];
    for (size_t k = 0; k < states.size(); ++k) {
        const std::string at = "states[" + std::to_string(k) + "]";
        const auto& s = states[k];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            Fail(at + ".name", "expected text");
        State st;
        st.name = s["name"].get<std::string>();
        // Lookups by name stop at the first match, so a second state of the same name could not be
        // reached.
        for (const State& other : out->states)
            if (other.name == st.name) Fail(at + ".name", "a second state \"" + st.name + "\"");
        if (!s.contains("clip") || !s["clip"].is_string()) Fail(at + ".clip", "expected text");
        const std::string clipName = s["clip"].get<std::string>();
        // The clip lookup's error is wrapped to add where the clip was asked for, as in
        // "states[2].clip: ...".
        try {
            st.clip = clipByName(clipName);
        } catch (const std::exception& e) {
            Fail(at + ".clip", e.what());
        }
        if (s.contains("speed")) {
            if (!s["speed"].is_number()) Fail(at + ".speed", "expected a number");
            st.speed = s["speed"].get<float>();
        }
        out->states.push_back(std::move(st));
    }
    auto stateIndex = [&](const nlohmann::json& j, const std::string& at, bool allowAny) {
        if (!j.is_string()) Fail(at, "expected a state name");
        const std::string n = j.get<std::string>();
        // "any" is tested before the state names, so a state called "any" can be a target or the
        // default but cannot be named as a source.
        if (allowAny && n == "any") return -1;
        for (size_t k = 0; k < out->states.size(); ++k)
            if (out->states[k].name == n) return static_cast<int>(k);
        Fail(at, "no state named \"" + n + "\"");
    };
    if (data.contains("defaultState"))
        out->defaultState = stateIndex(data["defaultState"], "defaultState", false);

    if (data.contains("parameters")) {
        const auto& p = data["parameters"];
        if (!p.is_object()) Fail("parameters", "expected {\"Name\": false, ...}");
        for (auto it = p.begin(); it != p.end(); ++it) {
            if (!it.value().is_boolean())
                Fail("parameters." + it.key(), "only bool parameters are supported");
            out->parameters.emplace_back(it.key(), it.value().get<bool>());
        }
    }
    auto hasParameter = [&](const std::string& n) {
        for (const auto& [pn, v] : out->parameters)
            if (pn == n) return true;
        return false;
    };
    if (data.contains("transitions")) {
        const auto& ts = data["transitions"];
        if (!ts.is_array()) Fail("transitions", "expected a list");
        for (size_t k = 0; k < ts.size(); ++k) {
            const std::string at = "transitions[" + std::to_string(k) + "]";
            const auto& t = ts[k];
            if (!t.is_object()) Fail(at, "expected an object");
            Transition tr;
            if (!t.contains("from")) Fail(at + ".from", "missing");
            if (!t.contains("to")) Fail(at + ".to", "missing");
            tr.from = stateIndex(t["from"], at + ".from", true);
            tr.to = stateIndex(t["to"], at + ".to", false);
            if (t.contains("duration")) {
                if (!t["duration"].is_number()) Fail(at + ".duration", "expected seconds");
                tr.duration = t["duration"].get<float>();
            }
            if (t.contains("exitTime")) {
                if (!t["exitTime"].is_number()) Fail(at + ".exitTime", "expected a number");
                tr.exitTime = t["exitTime"].get<float>();
            }
            if (t.contains("when")) {
                const auto& w = t["when"];
                if (!w.is_object()) Fail(at + ".when", "expected {\"Parameter\": true, ...}");
                for (auto it = w.begin(); it != w.end(); ++it) {
                    if (!hasParameter(it.key()))
                        Fail(at + ".when", "no parameter named \"" + it.key() + "\"");
                    if (!it.value().is_boolean())
                        Fail(at + ".when." + it.key(), "expected true or false");
                    tr.conditions.push_back({it.key(), it.value().get<bool>()});
                }
            }
            // With neither, the transition would fire on the first check after its source state is
            // entered. An exitTime below 0 counts as absent here, just as it does in
            // Animator::CheckTransitions.
            if (tr.conditions.empty() && tr.exitTime < 0)
                Fail(at, "needs \"when\" values or an \"exitTime\"");
            out->transitions.push_back(std::move(tr));
        }
    }
    return out;
}

AnimatorController FieldCodec<AnimatorController>::Read(const nlohmann::json& j, LoadContext&) {
    return ReadAssetByName<AnimatorController>(j, "an animator controller name");
}

nlohmann::json FieldCodec<AnimatorController>::Write(const AnimatorController& v, SaveContext&) {
    return WriteAssetName(v);
}

}  // namespace engine
