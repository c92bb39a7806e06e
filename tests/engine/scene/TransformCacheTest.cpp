// Cached world placement (columns kept while nothing above turns, rotations and inverses kept until the
// chain changes) reads bit for bit what working every node out afresh from its parents gives, through
// moves, turns, scale changes and changes of parent.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// The placement worked out from scratch with glm's own operators: translation × rotation × scale on the
// parent's world matrix.
Mat4 Plain(const Transform& t) {
    // Starts from the local values alone and recurses up to the root, so no cached world value
    // takes part.
    const glm::mat3 r = glm::mat3_cast(t.localRotation());
    const Vec3 s = t.localScale(), p = t.localPosition();
    const Vec4 c0(r[0] * s.x, 0), c1(r[1] * s.y, 0), c2(r[2] * s.z, 0);
    if (!t.parent()) return Mat4(c0, c1, c2, Vec4(p, 1));
    const Mat4 w = Plain(*t.parent());
    // The product with the parent, written out. The three axis columns have a fourth component of
    // 0, so w[3] drops out; the position has 1, so w[3] is added whole. The order of the
    // operations decides how the last bits round, so changing it can break the comparison by bits.
    return Mat4(w[0] * c0.x + w[1] * c0.y + w[2] * c0.z, w[0] * c1.x + w[1] * c1.y + w[2] * c1.z,
                w[0] * c2.x + w[1] * c2.y + w[2] * c2.z, w[0] * p.x + w[1] * p.y + w[2] * p.z + w[3]);
}
// Multiplies the local rotations from the root down, parent on the left. Scale takes no part, so
// the result is not read back from the matrix.
Quat PlainRotation(const Transform& t) {
    return t.parent() ? PlainRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
// Stricter than ==: there is no tolerance, and 0 and -0 count as different. T must have no padding
// bytes, since memcmp would compare those too.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class TransformCache : public testing_support::EngineTest {};

// Runs a list of changes on one small hierarchy and, after each, compares the cached reads of all
// five nodes with the values worked out afresh. The steps build on each other, so their order is
// part of the test.
TEST_F(TransformCache, CachedPlacementMatchesThePlainOneAfterEveryChange) {
    // root → arm → hand → finger, and a second root to move things under.
    auto* root = GameObject::Create("root");
    auto* arm = GameObject::Create("arm", &root->transform());
    auto* hand = GameObject::Create("hand", &arm->transform());
    auto* finger = GameObject::Create("finger", &hand->transform());
    auto* other = GameObject::Create("other");
    std::vector<Transform*> nodes = {&root->transform(), &arm->transform(), &hand->transform(),
                                     &finger->transform(), &other->transform()};
    root->transform().SetLocalPosition({1, 2, 3});
    // Turns and uneven scales above other nodes give matrices that are more than a shift, so a
    // shortcut that holds for plain moves alone would show up in the comparison.
    arm->transform().SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 0))));
    arm->transform().SetLocalScale({1.5f, 0.5f, 2});
    hand->transform().SetLocalPosition({0.3f, -1, 0.25f});
    finger->transform().SetLocalPosition({0, 0.1f, 0.7f});
    other->transform().SetLocalRotation(glm::angleAxis(-1.1f, Vec3(0, 1, 0)));
    other->transform().SetLocalScale({2, 2, 2});

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Quat turn = glm::angleAxis(0.4f, glm::normalize(Vec3(0, 1, 1)));
    // Changes near the root check that cached values further down are dropped; the changes of
    // parent check that a node follows its new chain and no longer its old one.
    const std::vector<Step> steps = {
        {"root moves",
         [&] {
             root->transform().Translate({0.5f, 0, -0.25f});
         }},
        {"root moves again",
         [&] {
             root->transform().SetPosition({-2, 1, 0.5f});
         }},
        {"hand moves in world terms",
         [&] {
             hand->transform().Translate({0.1f, 0.2f, 0.3f});
         }},
        {"arm turns", [&] { arm->transform().SetLocalRotation(turn); }},
        {"root moves after the turn",
         [&] {
             // The checks after the turn have read every node, so this move meets freshly filled
             // caches: the positions below root must follow although nothing has turned since.
             root->transform().Translate({0, -1, 0});
         }},
        {"hand scales",
         [&] {
             hand->transform().SetLocalScale({1, 3, 1});
         }},
        {"root scales",
         [&] {
             root->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
         }},
        {"finger placed and turned in world terms",
         [&] {
             finger->transform().SetPositionAndRotation({4, 5, 6}, turn);
         }},
        {"hand goes under the other root, keeping its world pose",
         [&] { hand->transform().SetParent(&other->transform(), true); }},
        {"the other root moves",
         [&] {
             // hand and finger now hang below other, so both must follow this move, while arm must
             // not.
             other->transform().Translate({1, 1, 1});
         }},
        {"hand goes back, keeping its local placement",
         [&] { hand->transform().SetParent(&arm->transform(), false); }},
        {"arm becomes a root, keeping its local placement",
         [&] { arm->transform().SetParent(nullptr, false); }},
        {"arm moves as a root",
         [&] {
             // arm has no parent now, so its world and local placement are the same; hand and
             // finger are below it again and must move along.
             arm->transform().Translate({0, 0, 2});
         }},
        {"arm under the other root again", [&] { arm->transform().SetParent(&other->transform(), false); }},
        {"the other root turns in world terms", [&] { other->transform().SetRotation(turn); }},
    };
    for (const Step& step : steps) {
        step.change();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Transform& t = *nodes[i];
            SCOPED_TRACE(std::string(step.what) + ", node " + t.gameObject().name());
            // Read in a varying order, so parents are sometimes refreshed by their children's reads.
            const Transform& read = *nodes[(i * 3 + 1) % nodes.size()];
            (void)read.position();
            // Built from the local values the step left behind. For steps in world terms it
            // therefore checks that the reads agree with those values, not that the requested
            // place was reached.
            const Mat4 plain = Plain(t);
            EXPECT_TRUE(SameBits(t.localToWorldMatrix(), plain));
            EXPECT_TRUE(SameBits(t.position(), Vec3(plain[3])));
            EXPECT_TRUE(SameBits(t.rotation(), PlainRotation(t)));
            // Equal bits require the cached inverse to come from the same arithmetic on the same
            // matrix; an inverse put together from the inverted parts could round differently.
            EXPECT_TRUE(SameBits(t.worldToLocalMatrix(), glm::inverse(plain)));
            const Vec3 local(0.25f, -0.5f, 2);
            // The fourth component 1 makes this a point, so the translation counts.
            EXPECT_TRUE(SameBits(t.TransformPoint(local), Vec3(plain * Vec4(local, 1))));
            EXPECT_TRUE(SameBits(t.InverseTransformPoint(local), Vec3(glm::inverse(plain) * Vec4(local, 1))));
        }
    }
}

// The parent moves on each round after its inverse was used in the round before, so an inverse
// kept from then would be out of date. By the last round the parent stands at (2.5, 2.5, 0).
TEST_F(TransformCache, MovesInWorldTermsUnderAMovedParentUseItsCurrentInverse) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetLocalRotation(glm::angleAxis(0.9f, Vec3(0, 0, 1)));
    parent->transform().SetLocalScale({2, 1, 1});
    auto* child = GameObject::Create("child", &parent->transform());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        parent->transform().Translate({0.5f, 0.25f * static_cast<float>(i), 0});
        // Read before the move, since Translate adds to whatever the last round's SetPosition
        // left.
        const Vec3 before = child->transform().localPosition();
        const Vec3 delta(0.1f, -0.3f, 0.2f * static_cast<float>(i));
        child->transform().Translate(delta);
        // One inverse serves both checks, because the parent stays put between the child's two
        // moves.
        const Mat4 inverse = glm::inverse(Plain(parent->transform()));
        // The delta is a direction, so its fourth component is 0 and the parent's translation does
        // not enter.
        EXPECT_TRUE(SameBits(child->transform().localPosition(), before + Vec3(inverse * Vec4(delta, 0))));
        const Vec3 at(3, -1, 0.5f * static_cast<float>(i));
        child->transform().SetPosition(at);
        // A position has 1 there and takes in the inverse's translation, the part that the
        // parent's moves change, so this check is the one that shows an outdated inverse.
        EXPECT_TRUE(SameBits(child->transform().localPosition(), Vec3(inverse * Vec4(at, 1))));
    }
}

}  // namespace
