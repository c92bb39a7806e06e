// Placing a node in world space under a turned, scaled parent.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;

namespace {

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, PositionAndRotationTogetherMatchSettingThemApart) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({3, 1, -2});
    parent->transform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::normalize(Vec3(0, 1, 1))));
    parent->transform().SetLocalScale({2, 2, 2});
    auto* apart = GameObject::Create("apart", &parent->transform());
    auto* together = GameObject::Create("together", &parent->transform());
    const Vec3 where(5, -1, 4);
    const Quat turn = glm::angleAxis(glm::radians(-70.0f), glm::normalize(Vec3(1, 0, 1)));
    apart->transform().SetPosition(where);
    apart->transform().SetRotation(turn);
    together->transform().SetPositionAndRotation(where, turn);
    EXPECT_LT(glm::distance(together->transform().position(), where), 1e-4f);
    EXPECT_LT(glm::distance(together->transform().position(), apart->transform().position()), 1e-5f);
    EXPECT_GT(std::abs(glm::dot(together->transform().rotation(), apart->transform().rotation())),
              1.0f - 1e-6f);

    // The same place again moves nothing: the stamps that tell code moves from physics ones stay.
    auto* root = GameObject::Create("root");
    root->transform().SetPositionAndRotation(where, turn);
    const unsigned stamp = root->transform().worldStamp();
    root->transform().SetPositionAndRotation(where, turn);
    EXPECT_EQ(root->transform().worldStamp(), stamp);
    root->transform().SetPositionAndRotation(where + Vec3(0, 0.001f, 0), turn);
    EXPECT_NE(root->transform().worldStamp(), stamp);
}

TEST_F(TransformTest, TranslateAndWorldToLocalFollowAMovedTurnedScaledParent) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({3, 1, -2});
    parent->transform().SetLocalRotation(glm::angleAxis(glm::radians(50.0f), glm::normalize(Vec3(1, 1, 0))));
    parent->transform().SetLocalScale({2, 0.5f, 1});
    auto* child = GameObject::Create("child", &parent->transform());
    child->transform().SetPosition({1, 2, 3});
    child->transform().Translate({0, -2.5f, 0.5f});
    EXPECT_LT(glm::distance(child->transform().position(), Vec3(1, -0.5f, 3.5f)), 1e-4f);

    // The kept inverse follows the parent's moves.
    parent->transform().SetLocalPosition({-4, 0, 1});
    child->transform().Translate({1, 0, 0});
    const Vec3 now = child->transform().position();
    EXPECT_LT(
        glm::distance(parent->transform().InverseTransformPoint(now), child->transform().localPosition()),
        1e-4f);
    child->transform().SetPosition({7, 7, 7});
    EXPECT_LT(glm::distance(child->transform().position(), Vec3(7, 7, 7)), 1e-4f);
}

}  // namespace
