// One world offset turned into the parent's terms once must move nodes bit for bit as Translate does,
// through parents that move, turn, scale or change, offsets that change, and nodes without a parent.
#include <gtest/gtest.h>

#include <cstring>

#include "common/ParentTranslation.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;
using CommonLibrary::ParentTranslation;

namespace {

class ParentTranslationTest : public testing_support::EngineTest {};

bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two copies of one hierarchy (a root over parents A and B, two nodes under A): copy 0 moves by Translate,
// copy 1 through one shared step.
struct Twin {
    GameObject* root[2];
    GameObject* parentA[2];
    GameObject* parentB[2];
    GameObject* node[2][2];  // [copy][which]: two siblings under A
    Twin() {
        for (int copy = 0; copy < 2; ++copy) {
            root[copy] = GameObject::Create("Root");
            parentA[copy] = GameObject::Create("A", &root[copy]->transform());
            parentA[copy]->transform().SetLocalPosition({3, 1, -2});
            parentA[copy]->transform().SetLocalRotation(QuatFromEulerDegrees(0, 33, 0));
            parentA[copy]->transform().SetLocalScale({1.5f, 0.75f, 2});
            parentB[copy] = GameObject::Create("B", &root[copy]->transform());
            parentB[copy]->transform().SetLocalRotation(QuatFromEulerDegrees(10, -70, 5));
            for (int which = 0; which < 2; ++which) {
                node[copy][which] = GameObject::Create("N", &parentA[copy]->transform());
                node[copy][which]->transform().SetLocalPosition({0.1f * static_cast<float>(which), 0, 7});
            }
        }
    }
};

}  // namespace

TEST_F(ParentTranslationTest, MovesNodesAsTranslateDoesBitForBit) {
    Twin t;
    ParentTranslation step;
    for (int frame = 0; frame < 200; ++frame) {
        // The offset changes now and then (a new frame time, a new heading).
        const float dt = frame < 50 ? 1.0f / 60.0f : (frame < 120 ? 1.0f / 61.0f : 0.1f);
        const Vec3 delta = Vec3(0.6f, frame >= 150 ? -1.0f : 0.0f, -0.8f) * 7.5f * dt;
        for (int copy = 0; copy < 2; ++copy) {
            if (frame == 60) t.parentA[copy]->transform().Translate({0, -0.5f, 0.25f});
            if (frame == 80) t.parentA[copy]->transform().SetLocalRotation(QuatFromEulerDegrees(0, 12, 3));
            if (frame == 100) t.parentA[copy]->transform().SetLocalScale({0.5f, 3, 1});
            // Both parents now carry the root's stamp: only which parent it is tells them apart.
            if (frame == 120) t.root[copy]->transform().Translate({1, 0, 0});
            if (frame == 130) t.node[copy][1]->transform().SetParent(&t.parentB[copy]->transform());
            if (frame == 170) t.node[copy][0]->transform().SetParent(nullptr);
        }
        for (int which = 0; which < 2; ++which) {
            t.node[0][which]->transform().Translate(delta);
            step.Apply(t.node[1][which]->transform(), delta);
            ASSERT_TRUE(SameBits(t.node[0][which]->transform().localPosition(),
                                 t.node[1][which]->transform().localPosition()))
                << "frame " << frame << " node " << which;
        }
    }
}
