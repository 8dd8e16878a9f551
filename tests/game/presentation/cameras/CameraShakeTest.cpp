#include "game/presentation/cameras/CameraShake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "game/presentation/cameras/CameraFollow.h"
#include "support/GameFixture.h"

namespace {

class CameraShakeTest : public testing_support::GameFixture {
protected:
    // The camera's local position after each frame, from the moment a shake
    // with the defaults (but a short wait) is switched on, for two seconds;
    // `placed` marks the frames in which the shake set the position.
    std::vector<engine::Vector3> Record(float step, std::vector<bool>* placed = nullptr) {
        auto* cam = engine::GameObject::Create("Cam");
        cam->transform().SetLocalPosition(kOrigin);
        cam->SetActive(false);
        shake = cam->AddComponent<game::CameraShake>();
        shake->initialWait = kWait;
        cam->SetActive(true);
        std::vector<engine::Vector3> out;
        for (float t = 0; t < 2.0f; t += step) {
            const uint64_t before = cam->transform().version();
            eng().Frame(step);
            out.push_back(cam->transform().localPosition());
            if (placed) placed->push_back(cam->transform().version() != before);
        }
        return out;
    }
    static constexpr engine::Vector3 kOrigin{1, 2, 3};
    static constexpr float kWait = 0.2f;
    game::CameraShake* shake = nullptr;
};

// Frame times whose frames fall differently on a jolt's 0.1 s: 1/16 s ends
// each jolt on its second frame; 0.02 s sums to a hair under 1 after five
// frames, so each jolt ends on its sixth.
struct FrameTimeCase {
    float step;
    int framesPerJolt;
    float seconds;  // from the first moving frame to the last, inclusive
};
constexpr FrameTimeCase kFrameTimes[] = {{1.0f / 16.0f, 2, 0.75f}, {0.02f, 6, 0.72f}};

// First and last frame in which the shake set the camera's position.
std::pair<size_t, size_t> PlacedSpan(const std::vector<bool>& placed) {
    size_t first = placed.size(), last = 0;
    for (size_t k = 0; k < placed.size(); ++k) {
        if (!placed[k]) continue;
        first = std::min(first, k);
        last = k;
    }
    return {first, last};
}

TEST_F(CameraShakeTest, SixTenthSecondJoltsWithinTheAmountThenItStops) {
    for (const auto& c : kFrameTimes) {
        SCOPED_TRACE(c.step);
        std::vector<bool> placed;
        std::vector<engine::Vector3> p = Record(c.step, &placed);
        auto [first, last] = PlacedSpan(placed);
        ASSERT_LT(first, p.size()) << "the camera never moved";
        // Nothing moves during the wait; the first jolt starts with the frame
        // that reaches it (or the next, as the summed frame times round).
        const float reached = static_cast<float>(first + 1) * c.step;
        EXPECT_GE(reached, kWait - 1e-4f);
        EXPECT_LE(reached, kWait + c.step + 1e-4f);
        const size_t frames = last - first + 1;
        EXPECT_EQ(std::count(placed.begin(), placed.end(), true), 6 * c.framesPerJolt);
        EXPECT_EQ(frames, static_cast<size_t>(6 * c.framesPerJolt));
        EXPECT_NEAR(static_cast<float>(frames) * c.step, c.seconds, 1e-4f);
        for (const auto& now : p) EXPECT_LE(engine::Vector3::Distance(now, kOrigin), 0.7f + 1e-4f);
        EXPECT_FLOAT_EQ(shake->decreaseFactor, 0.1f);
        // Then still, left at the last offset rather than moved back.
        ASSERT_LT(last + 1, p.size());
        EXPECT_EQ(p.back(), p[last]);
        EXPECT_FALSE(p.back() == kOrigin);
    }
}

// Every jolt heads out from the starting position and is shown at its own
// end before the next one begins.
TEST_F(CameraShakeTest, EveryJoltShowsWhereItEnds) {
    for (const auto& c : kFrameTimes) {
        SCOPED_TRACE(c.step);
        std::vector<bool> placed;
        std::vector<engine::Vector3> p = Record(c.step, &placed);
        const size_t first = PlacedSpan(placed).first;
        const size_t n = static_cast<size_t>(c.framesPerJolt);
        ASSERT_LE(first + 6 * n, p.size());
        for (size_t jolt = 0; jolt < 6; ++jolt) {
            SCOPED_TRACE(jolt);
            const size_t begin = first + jolt * n;
            const engine::Vector3 end = p[begin + n - 1] - kOrigin;
            EXPECT_GT(end.Magnitude(), 0.0f);
            for (size_t j = 0; j + 1 < n; ++j) {
                const float share = std::min(1.0f, static_cast<float>(j + 1) * c.step / 0.1f);
                const engine::Vector3 want = end * share;
                const engine::Vector3 got = p[begin + j] - kOrigin;
                EXPECT_LT(engine::Vector3::Distance(got, want), 1e-4f)
                    << "frame " << j << " of the jolt is not on its way to the jolt's end";
            }
        }
    }
}

TEST_F(CameraShakeTest, DepthFollowKeepsItsOwnHeightAndSide) {
    auto* player = engine::GameObject::Create("Player");
    auto* cam = engine::GameObject::Create("Cam");
    cam->transform().SetPosition({4, 10, -6});
    cam->AddComponent<game::CameraFollow>()->Player = player;
    Frames(1);
    player->transform().SetPosition({30, 1, 50});
    Frames(1);
    EXPECT_EQ(cam->transform().position(), engine::Vector3(4, 10, 44));
}

}  // namespace
