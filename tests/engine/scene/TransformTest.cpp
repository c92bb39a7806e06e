// Placing a node in world space under a turned, scaled parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// Places nodes under turned and scaled parents through the world-space setters, then reads the
// world pose back and compares it with one worked out another way. The first two tests check
// single setters and how they follow a moved parent. The last runs a list of moves over one small
// tree and compares it with a plain recomputation from local values and parent links. Stamps are
// compared only as equal or different, before and after a move.
class TransformTest : public testing_support::EngineTest {};

// Both nodes hang under the same parent, so any gap between them comes from the setter used. The
// parent is scaled evenly, which leaves the children's world rotation free of shear.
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
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so this bound allows about 0.16
    // degrees.
    EXPECT_GT(std::abs(glm::dot(together->transform().rotation(), apart->transform().rotation())),
              1.0f - 1e-6f);

    // The same place again moves nothing: the stamps that tell code moves from physics ones stay.
    auto* root = GameObject::Create("root");
    // The stamp has to be read after this call, since the first placement is itself a move away
    // from the defaults.
    root->transform().SetPositionAndRotation(where, turn);
    const unsigned stamp = root->transform().worldStamp();
    root->transform().SetPositionAndRotation(where, turn);
    EXPECT_EQ(root->transform().worldStamp(), stamp);
    // Only y changes, from -1 to -0.999, while the turn is the same. A "nothing moved" test loose
    // enough to swallow a thousandth of a unit would fail here.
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
    // The step is in world axes and units, whatever the parent's turn and scale: (1, 2, 3) plus
    // (0, -2.5, 0.5) gives (1, -0.5, 3.5).
    child->transform().Translate({0, -2.5f, 0.5f});
    EXPECT_LT(glm::distance(child->transform().position(), Vec3(1, -0.5f, 3.5f)), 1e-4f);

    // The kept inverse follows the parent's moves.
    parent->transform().SetLocalPosition({-4, 0, 1});
    // The parent has moved since its inverse was last needed, so this step goes wrong if an
    // inverse from before the move is used.
    child->transform().Translate({1, 0, 0});
    const Vec3 now = child->transform().position();
    // The world position comes down through the parent's matrix and goes back through its inverse.
    // It returns to the stored local position only if both describe the same parent placement.
    EXPECT_LT(
        glm::distance(parent->transform().InverseTransformPoint(now), child->transform().localPosition()),
        1e-4f);
    child->transform().SetPosition({7, 7, 7});
    EXPECT_LT(glm::distance(child->transform().position(), Vec3(7, 7, 7)), 1e-4f);
}

}  // namespace

namespace {
// The plain way: each node's local matrix translate × rotate × scale, multiplied down from the root.
Mat4 ReferenceWorld(const Transform& t) {
    // With column vectors the rightmost factor acts first, so a point is scaled, then turned, then
    // moved. Another order would give a different matrix as soon as the scale is uneven or the
    // position is not zero.
    const Mat4 local = glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                       glm::scale(Mat4(1), t.localScale());
    return t.parent() ? ReferenceWorld(*t.parent()) * local : local;
}

// Multiplies the local rotations alone and leaves scale out. Under uneven scale a world matrix can
// hold shear, so its axes could not serve as the expected rotation.
Quat ReferenceRotation(const Transform& t) {
    return t.parent() ? ReferenceRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// Returns the largest difference in any one of the sixteen elements, so a single wrong element is
// not averaged away. Equal matrices give 0.
float Gap(const Mat4& a, const Mat4& b) {
    float worst = 0;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) worst = std::max(worst, std::abs(a[c][r] - b[c][r]));
    return worst;
}
}  // namespace

TEST_F(TransformTest, WorldMatricesMatchTheChainOfLocalMatricesAfterMixedMoves) {
    // A chain of four with a side branch; each step moves one node and the whole tree is checked, read
    // in a changing order so some subtrees go unread across several moves.
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", &a->transform());
    auto* c = GameObject::Create("c", &b->transform());
    auto* d = GameObject::Create("d", &c->transform());
    auto* side = GameObject::Create("side", &b->transform());
    // The position in this list is the number readOnly refers to: 0 is the root, 3 the leaf and 4
    // the side branch.
    std::vector<Transform*> all = {&a->transform(), &b->transform(), &c->transform(), &d->transform(),
                                   &side->transform()};
    const Quat turn = glm::angleAxis(glm::radians(35.0f), glm::normalize(Vec3(1, 2, 0.5f)));
    struct Move {
        const char* what;
        std::function<void()> apply;
        int readOnly;  // -1: read every node; else only this one
    };
    // Each move starts from the tree the earlier ones left, so reordering or removing an entry
    // changes what the later ones test.
    const std::vector<Move> moves = {
        {"root placed",
         [&] {
             a->transform().SetLocalPosition({1, 2, 3});
         },
         -1},
        {"root turned, only the leaf read", [&] { a->transform().SetLocalRotation(turn); }, 3},
        {"middle scaled unevenly",
         [&] {
             b->transform().SetLocalScale({2, 0.5f, 1.5f});
         },
         -1},
        {"leaf put in world terms",
         [&] {
             // Only the side branch is read after this move and only the root after the next one,
             // so the leaf's new place is first checked two moves later, with c turned twice in
             // between.
             d->transform().SetPosition({-3, 4, 1});
         },
         4},
        {"middle turned twice unread", [&] { c->transform().SetRotation(turn * turn); }, 0},
        {"again", [&] { c->transform().SetLocalRotation(glm::inverse(turn)); }, -1},
        {"leaf turned, then its grandparent",
         [&] {
             (void)d->transform().rotation();
             // Turning by 35 degrees and back by 70 about the same axis leaves a turn of -35
             // degrees. The reads on either side mean the leaf's world values have just been asked
             // for when its grandparent turns.
             d->transform().SetLocalRotation(turn * glm::inverse(turn * turn));
             (void)d->transform().position();
             b->transform().SetRotation(glm::inverse(turn));
         },
         -1},
        {"branch translated",
         [&] {
             side->transform().Translate({0.5f, -1, 2});
         },
         -1},
        {"root moved under scale",
         [&] {
             a->transform().SetLocalScale({0.5f, 3, 1});
         },
         2},
        {"leaf both at once",
         [&] {
             d->transform().SetPositionAndRotation({2, 2, 2}, turn);
         },
         -1},
        // Only the new parent's turn changes the leaf's world rotation: no setter runs on the leaf.
        {"leaf reparented keeping its local placement",
         [&] { d->transform().SetParent(&b->transform(), false); }, -1},
        {"leaf reparented to the branch", [&] { d->transform().SetParent(&side->transform(), true); }, -1},
        {"root moved last",
         [&] {
             // The leaf now hangs under side, b and a, so the root's move has to reach it through
             // the parents it was given last.
             a->transform().SetLocalPosition({-5, 0, 7});
         },
         -1},
    };
    for (const Move& m : moves) {
        m.apply();
        // A single read leaves the other nodes unasked, so the next full check meets several moves
        // at once.
        if (m.readOnly >= 0) {
            (void)all[static_cast<size_t>(m.readOnly)]->position();
            continue;
        }
        for (Transform* t : all) {
            EXPECT_LT(Gap(t->localToWorldMatrix(), ReferenceWorld(*t)), 1e-4f)
                << m.what << ": " << t->gameObject().name();
            // Column 3 of a glm matrix holds the translation, which is the node's world position.
            EXPECT_LT(glm::distance(t->position(), Vec3(ReferenceWorld(*t)[3])), 1e-4f) << m.what;
            EXPECT_GT(std::abs(glm::dot(t->rotation(), ReferenceRotation(*t))), 1.0f - 1e-5f)
                << m.what << ": " << t->gameObject().name();
        }
    }
    // The leaf kept its world pose when it changed parents; its stamp moves with any ancestor's move.
    EXPECT_LT(glm::distance(d->transform().position(), Vec3(ReferenceWorld(d->transform())[3])), 1e-4f);
    const unsigned leaf = d->transform().worldStamp();
    const unsigned sideStamp = side->transform().worldStamp();
    // b is the parent of side and, since the last reparenting, the grandparent of the leaf, so
    // both stamps have to change though no setter runs on either node.
    b->transform().SetLocalPosition({0, 1, 0});
    EXPECT_NE(d->transform().worldStamp(), leaf);
    EXPECT_NE(side->transform().worldStamp(), sideStamp);
    const unsigned moved = d->transform().worldStamp();
    c->transform().SetLocalPosition({0, 9, 0});  // no longer above the leaf
    EXPECT_EQ(d->transform().worldStamp(), moved);
    // The scale stamp is narrower than the world stamp: an ancestor's change of position leaves it
    // alone, while an ancestor's change of scale moves it.
    const unsigned scaled = d->transform().scaleStamp();
    a->transform().SetLocalPosition({1, 1, 1});
    EXPECT_EQ(d->transform().scaleStamp(), scaled);
    // A real change, because an earlier move left the root's scale at (0.5, 3, 1).
    a->transform().SetLocalScale({1, 1, 1});
    EXPECT_NE(d->transform().scaleStamp(), scaled);
}
