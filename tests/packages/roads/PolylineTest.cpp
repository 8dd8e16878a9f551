#include "packages/roads/Polyline.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using packages::Polyline;

TEST(PolylineTest, FlatDistanceLooksFromAbove) {
    EXPECT_FLOAT_EQ(Polyline::FlatDistance({0, 0, 0}, {3, 50, 4}), 5.0f);
    EXPECT_FLOAT_EQ(Polyline::FlatDistance({-1, 2, -1}, {-1, -7, -1}), 0.0f);
}

TEST(PolylineTest, TurnBetweenIsPositiveTurningRight) {
    struct Case {
        float fromYaw, toYaw, turn;
    };
    // North to east is a right turn, north to west a left one; across south
    // it turns the short way round; nearly straight back it keeps its side.
    const Case cases[] = {{0, 90, 90}, {0, -90, -90}, {170, -170, 20}, {-170, 170, -20},
                          {45, 45, 0}, {0, 179, 179}, {0, -179, -179}};
    for (const Case& c : cases)
        EXPECT_NEAR(Polyline::TurnBetween(Polyline::DirectionOfYaw(c.fromYaw),
                                          Polyline::DirectionOfYaw(c.toYaw)),
                    c.turn, 1e-3f)
            << c.fromYaw << " to " << c.toYaw;
}

}  // namespace
