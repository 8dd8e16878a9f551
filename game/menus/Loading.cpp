#include "game/menus/Loading.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "sdk/analytics/ProgressionAnalyticsSdk.h"

namespace game {

void Loading::Start() {
    sdk::ProgressionAnalyticsSdk::Initialize();
}

void Loading::OnEnable() {
    engine::Time::SetTimeScale(1);
    nLerp = 0;
    fill = 0;
    StartRoutine(LoadRoutine());
}

engine::Routine Loading::LoadRoutine() {
    co_await engine::NextFrame();
    op_ = engine::SceneManager::LoadSceneAsync(SceneName);
    op_->allowSceneActivation = false;
    AllowLerp = true;
    // Ready once read; the bar is not waited for, so a quick load is not padded.
    co_await engine::WaitUntil([this] { return op_->isDone() || op_->progress() >= 0.9f; });
    if (op_->isDone()) co_return;  // it failed; the error is on the operation
    AllowLerp = false;
    fill = 1;
    engine::SetTextIfAlive(percetageTxt, "100 %");
    // The full bar is drawn once, then the scene comes in.
    co_await engine::NextFrame();
    op_->allowSceneActivation = true;
}

void Loading::Update() {
    if (!op_ || op_->isDone() || !AllowLerp) return;
    // The bar follows the real progress, eased so it does not jump.
    float dt = engine::Time::deltaTime();
    nLerp = nLerp + (op_->progress() - nLerp) * std::fmin(1.0f, dt * speedFactor);
    fill = fill + (nLerp - fill) * std::fmin(1.0f, dt * speedFactor / 1.5f);
    if (engine::Text* t = percetageTxt.Get())
        t->text = std::to_string(static_cast<int>(std::ceil(fill * 100.0f))) + " %";
}

}  // namespace game

using game::Loading;

KERBSIDE_COMPONENT(Loading, "Loading") {
    type.Field("SceneName", &Loading::SceneName)
        .Field("percetageTxt", &Loading::percetageTxt)
        .Field("fillRate", &Loading::fillRate)
        .Field("speedFactor", &Loading::speedFactor);
}
