// The closed forms of a moving sphere against a box and a sphere: faces, edges, corners, misses, and
// spheres that start inside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/physics/SweptSphere.h"

namespace eng::swept {
namespace {

struct BoxCase {
    std::string name;
    glm::vec3 from, move;
    bool hits;
    float fraction;
    glm::vec3 normal;
    glm::vec3 point;
};

// A 2 × 1 × 2 box round the origin; the moving sphere's radius is 0.5.
TEST(SweptSphere, FirstTouchOfABoxOnFacesEdgesAndCorners) {
    const glm::vec3 half(1.0f, 0.5f, 1.0f);
    const float r = 0.5f;
    const BoxCase cases[] = {
        {"straight down on the top face",
         {0.3f, 3, -0.2f},
         {0, -4, 0},
         true,
         2.0f / 4.0f,
         {0, 1, 0},
         {0.3f, 0.5f, -0.2f}},
        {"sideways on a side face", {-4, 0, 0}, {8, 0, 0}, true, 2.5f / 8.0f, {-1, 0, 0}, {-1, 0, 0}},
        {"too short to reach", {0, 3, 0}, {0, -1.9f, 0}, false, 0, {}, {}},
        {"passing beside", {1.6f, 3, 0}, {0, -6, 0}, false, 0, {}, {}},
        // Over the edge x = 1, y = 0.5 along z: down onto it, 0.2 past the top face's end.
        {"down onto an edge",
         {1.2f, 3, 0},
         {0, -4, 0},
         true,
         (3.0f - 0.5f - std::sqrt(0.25f - 0.04f)) / 4.0f,
         {0.4f, std::sqrt(0.21f) / 0.5f, 0},
         {1, 0.5f, 0}},
        // Diagonally at the vertical edge x = 1, z = 1.
        {"diagonally at a vertical edge",
         {3, 0, 3},
         {-4, 0, -4},
         true,
         (std::sqrt(8.0f) - r) / std::sqrt(32.0f),
         {std::sqrt(0.5f), 0, std::sqrt(0.5f)},
         {1, 0, 1}},
        // Along the diagonal of the three axes onto the corner (1, 0.5, 1).
        {"onto a corner",
         glm::vec3(1, 0.5f, 1) + glm::vec3(2),
         glm::vec3(-4),
         true,
         (std::sqrt(12.0f) - r) / std::sqrt(48.0f),
         glm::normalize(glm::vec3(1)),
         {1, 0.5f, 1}},
        // Beyond the corner but wide of the rounding: inside the grown box, outside the rounded one.
        {"past a corner's rounding", {1.45f, 3, 1.45f}, {0, -6, 0}, false, 0, {}, {}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = SphereAgainstBox(c.from, c.move, r, half);
        ASSERT_EQ(hit.has_value(), c.hits);
        if (!hit) continue;
        EXPECT_NEAR(hit->fraction, c.fraction, 1e-4f);
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(hit->point, c.point), 0.0f, 1e-3f);
        // Where it stops, the sphere just touches the box.
        const glm::vec3 centre = c.from + c.move * hit->fraction;
        EXPECT_NEAR(glm::distance(centre, glm::clamp(centre, -half, half)), r, 1e-3f);
    }
}

TEST(SweptSphere, FirstTouchOfASphere) {
    // Head on, off centre and wide of it.
    auto hit = SphereAgainstSphere({-5, 0, 0}, {10, 0, 0}, 0.5f, {0, 0, 0}, 1.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->fraction, 3.5f / 10.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit->point, glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);
    hit = SphereAgainstSphere({-5, 0.9f, 0}, {10, 0, 0}, 0.5f, {0, 0, 0}, 1.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->fraction, (5.0f - std::sqrt(2.25f - 0.81f)) / 10.0f, 1e-5f);
    EXPECT_FALSE(SphereAgainstSphere({-5, 1.6f, 0}, {10, 0, 0}, 0.5f, {0, 0, 0}, 1.0f));
    EXPECT_FALSE(SphereAgainstSphere({-5, 0, 0}, {-10, 0, 0}, 0.5f, {0, 0, 0}, 1.0f));  // moving away
    EXPECT_FALSE(SphereAgainstSphere({-5, 0, 0}, {3, 0, 0}, 0.5f, {0, 0, 0}, 1.0f));    // stops short
}

TEST(SweptSphere, InsideMeansReachingIntoTheShapeNotTouchingIt) {
    const glm::vec3 half(1.0f, 0.5f, 1.0f);
    EXPECT_TRUE(SphereInBox({0, 0, 0}, 0.1f, half));
    EXPECT_TRUE(SphereInBox({0, 0.7f, 0}, 0.25f, half));
    EXPECT_FALSE(SphereInBox({0, 0.75f, 0}, 0.25f, half));
    EXPECT_TRUE(SphereInBox({1.2f, 0.7f, 0}, 0.3f, half));  // reaching round the edge
    EXPECT_FALSE(SphereInBox({1.2f, 0.7f, 0}, 0.28f, half));
    EXPECT_TRUE(SphereInSphere({1.4f, 0, 0}, 0.5f, {0, 0, 0}, 1.0f));
    EXPECT_FALSE(SphereInSphere({1.5f, 0, 0}, 0.5f, {0, 0, 0}, 1.0f));
}

}  // namespace
}  // namespace eng::swept
