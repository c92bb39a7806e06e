// Generated meshes: closed, outward, sized; merging, the blink, coarser levels, freeing drawn arrays.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/core/render/MeshFactory.h"

using namespace eng;

namespace {
struct Shape {
    const char* name;
    std::function<MeshData()> make;
    glm::vec3 extent;  // expected bounds size
};

const Shape SHAPES[] = {
    {"box",
     [] {
         return MeshFactory::Box({1.0f, 2.0f, 3.0f});
     },
     {1.0f, 2.0f, 3.0f}},
    {"sphere", [] { return MeshFactory::Sphere(0.5f); }, {1.0f, 1.0f, 1.0f}},
    {"capsule", [] { return MeshFactory::Capsule(0.5f, 2.0f); }, {1.0f, 2.0f, 1.0f}},
    {"short capsule", [] { return MeshFactory::Capsule(0.5f, 0.2f); }, {1.0f, 1.0f, 1.0f}},
    {"cylinder", [] { return MeshFactory::Cylinder(0.5f, 1.0f); }, {1.0f, 1.0f, 1.0f}},
    {"hexagonal prism", [] { return MeshFactory::HexPrism(1.0f, 0.5f); }, {2.0f, 0.5f, 1.7320508f}},
};

// Every triangle of a convex mesh around the origin must face away from it, agree with its vertex
// normals, and every normal must be of unit length: culling and lighting both depend on it.
void ExpectClosedAndOutward(const MeshData& m, const char* name) {
    ASSERT_FALSE(m.indices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
    for (const MeshVertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const MeshVertex& a = m.vertices[m.indices[t]];
        const MeshVertex& b = m.vertices[m.indices[t + 1]];
        const MeshVertex& c = m.vertices[m.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) continue;  // the zero-area slivers at the poles
        const glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        ASSERT_GT(glm::dot(face, centroid), 0.0f) << name << " triangle " << t / 3 << " faces inward";
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << name << " triangle " << t / 3;
    }
}
}  // namespace

TEST(MeshFactory, ShapesAreClosedOutwardAndSized) {
    for (const Shape& shape : SHAPES) {
        const MeshData m = shape.make();
        ExpectClosedAndOutward(m, shape.name);
        const glm::vec3 size = m.BoundsMax() - m.BoundsMin();
        EXPECT_NEAR(size.x, shape.extent.x, 1e-3f) << shape.name;
        EXPECT_NEAR(size.y, shape.extent.y, 1e-3f) << shape.name;
        EXPECT_NEAR(size.z, shape.extent.z, 1e-2f) << shape.name;
        const glm::vec3 middle = (m.BoundsMax() + m.BoundsMin()) * 0.5f;
        EXPECT_NEAR(glm::length(middle), 0.0f, 1e-2f) << shape.name << " is not centred";
    }
}

TEST(MeshFactory, AppendMovesPartsAndKeepsMirroredPartsOutward) {
    MeshData merged;
    merged.Append(MeshFactory::Box({1, 1, 1}), glm::translate(glm::mat4(1.0f), {2, 0, 0}));
    const std::size_t firstPart = merged.vertices.size();
    // A mirrored copy: without fixing the winding it would be drawn inside out.
    merged.Append(MeshFactory::Box({1, 1, 1}), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    EXPECT_NEAR(merged.BoundsMax().x, 2.5f, 1e-5f);
    for (std::size_t t = 0; t < merged.indices.size(); t += 3) {
        if (merged.indices[t] < firstPart) continue;
        const glm::vec3 a = merged.vertices[merged.indices[t]].position;
        const glm::vec3 b = merged.vertices[merged.indices[t + 1]].position;
        const glm::vec3 c = merged.vertices[merged.indices[t + 2]].position;
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f);
    }
}

TEST(MeshFactory, BlinkFlattensEachEyeTowardItsOwnMiddle) {
    const MeshData eyes = MeshFactory::Eyes(0.1f, 0.3f);
    ASSERT_EQ(eyes.BlendShapeIndex("Blink"), 0);
    const BlendShape& blink = eyes.blendShapes[0];
    ASSERT_EQ(blink.deltas.size(), eyes.vertices.size());
    // Split by side: each eye's height shrinks to a tenth, its width and middle stay.
    for (int side : {-1, 1}) {
        float open0 = 1e9f, open1 = -1e9f, shut0 = 1e9f, shut1 = -1e9f, x0 = 1e9f, x1 = -1e9f, sx0 = 1e9f,
              sx1 = -1e9f;
        for (std::size_t i = 0; i < eyes.vertices.size(); ++i) {
            const glm::vec3 p = eyes.vertices[i].position;
            if ((p.x < 0) != (side < 0)) continue;
            const glm::vec3 q = p + blink.deltas[i];
            open0 = std::min(open0, p.y), open1 = std::max(open1, p.y);
            shut0 = std::min(shut0, q.y), shut1 = std::max(shut1, q.y);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            sx0 = std::min(sx0, q.x), sx1 = std::max(sx1, q.x);
        }
        EXPECT_NEAR(shut1 - shut0, (open1 - open0) * 0.1f, 1e-4f) << "side " << side;
        EXPECT_NEAR((shut0 + shut1) * 0.5f, 0.0f, 0.02f) << "side " << side;
        EXPECT_FLOAT_EQ(sx1 - sx0, x1 - x0) << "side " << side;
    }
}

TEST(MeshFactory, FlattenShapeKeepsTheGivenShareOfTheHeight) {
    MeshData m = MeshFactory::Box({1, 2, 1});
    const int shape = m.AddFlattenBlendShape("Squash", {0, 1, 0}, 0.25f);
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        const float y = m.vertices[i].position.y + m.blendShapes[static_cast<std::size_t>(shape)].deltas[i].y;
        EXPECT_NEAR(y, 1.0f + (m.vertices[i].position.y - 1.0f) * 0.25f, 1e-6f);
    }
}

TEST(MeshData, VersionTellsChangedMeshesApartAndCopiesAlike) {
    MeshData a = MeshFactory::Box({1, 1, 1});
    const MeshData copy = a;
    const MeshData other = MeshFactory::Box({1, 1, 1});
    EXPECT_EQ(copy.Version(), a.Version());
    EXPECT_NE(other.Version(), a.Version());
    const auto before = a.Version();
    a.PaintTopAndSides(Color::FromRgb(0xF4E3C1), Color::FromRgb(0xC9A97A));
    EXPECT_NE(a.Version(), before);
    for (const MeshVertex& v : a.vertices)
        EXPECT_FLOAT_EQ(v.color.r,
                        v.normal.y > 0.7f ? Color::FromRgb(0xF4E3C1).r : Color::FromRgb(0xC9A97A).r);
}

TEST(MeshData, ReleaseFreesTheArraysOnlyWhenAllowedAndKeepsWhatDrawingReads) {
    MeshData kept = MeshFactory::Eyes(0.1f, 0.3f);
    EXPECT_FALSE(kept.ReleaseArrays());  // no promise from the owner: a painter may still change it
    EXPECT_FALSE(kept.vertices.empty());

    MeshData eyes = MeshFactory::Eyes(0.1f, 0.3f);
    eyes.AllowRelease();
    const MeshData copy = eyes;  // a copy is its owner's own and carries no promise
    EXPECT_FALSE(copy.Releasable());
    const glm::vec3 min = eyes.BoundsMin(), max = eyes.BoundsMax();
    const std::size_t indexCount = eyes.indices.size();
    const auto version = eyes.Version();
    const MeshData* coarser = eyes.Coarser();
    ASSERT_TRUE(eyes.ReleaseArrays());
    EXPECT_FALSE(eyes.ReleaseArrays());  // once
    EXPECT_TRUE(eyes.Released());
    EXPECT_TRUE(eyes.vertices.empty());
    EXPECT_TRUE(eyes.indices.empty());
    EXPECT_TRUE(eyes.blendShapes[0].deltas.empty());
    // Culling, the level choice, the GPU copy's stamp and the blink's lookup stay as they were.
    EXPECT_EQ(eyes.BoundsMin(), min);
    EXPECT_EQ(eyes.BoundsMax(), max);
    EXPECT_EQ(eyes.IndexCount(), indexCount);
    EXPECT_EQ(eyes.Version(), version);
    EXPECT_EQ(eyes.Coarser(), coarser);
    EXPECT_EQ(eyes.BlendShapeIndex("Blink"), 0);
    EXPECT_EQ(copy.vertices.size(), kept.vertices.size());

    std::weak_ptr<const void> life;
    {
        MeshData gone = MeshFactory::Box({1, 1, 1});
        gone.AllowRelease();
        ASSERT_TRUE(gone.ReleaseArrays());
        life = gone.Lifetime();
        EXPECT_FALSE(life.expired());
    }
    EXPECT_TRUE(life.expired());
}

TEST(MeshFactory, RoundMeshesCarryCoarserLevelsForFewerPixels) {
    const struct {
        const char* name;
        MeshData mesh;
    } cases[] = {{"sphere", MeshFactory::Sphere(0.5f)},
                 {"capsule", MeshFactory::Capsule(0.4f, 1.0f)},
                 {"cylinder", MeshFactory::Cylinder(0.3f, 0.2f)},
                 {"eyes", MeshFactory::Eyes(0.1f, 0.3f)}};
    for (const auto& c : cases) {
        ASSERT_NE(c.mesh.Coarser(), nullptr) << c.name;
        // Large on screen: the mesh itself; a pixel or two: its coarsest level.
        EXPECT_EQ(&c.mesh.LevelFor(500.0f), &c.mesh) << c.name;
        const MeshData* level = &c.mesh;
        float below = 1e9f;
        int levels = 0;
        for (const MeshData* m = &c.mesh; m->Coarser() != nullptr; m = m->Coarser(), ++levels) {
            const MeshData& next = *m->Coarser();
            EXPECT_LT(next.indices.size(), m->indices.size()) << c.name << " level " << levels;
            EXPECT_LT(m->CoarserBelowPixels(), below) << c.name << " level " << levels;
            below = m->CoarserBelowPixels();
            level = &next;
            // The same shape: closed, outward, the same size and the same blink.
            if (std::string(c.name) != "eyes") ExpectClosedAndOutward(next, c.name);
            const glm::vec3 size = next.BoundsMax() - next.BoundsMin();
            const glm::vec3 full = c.mesh.BoundsMax() - c.mesh.BoundsMin();
            EXPECT_NEAR(size.y, full.y, 1e-4f) << c.name;
            EXPECT_GT(size.x, full.x * 0.85f) << c.name;
            EXPECT_EQ(next.blendShapes.size(), c.mesh.blendShapes.size()) << c.name;
            // Each level is picked between its own threshold and the finer one's.
            EXPECT_EQ(&c.mesh.LevelFor(below * 0.99f), &next) << c.name << " level " << levels;
        }
        EXPECT_GE(levels, 2) << c.name;
        EXPECT_EQ(&c.mesh.LevelFor(0.5f), level) << c.name;
    }
}

TEST(MeshFactory, LevelsAreSharedByEqualMeshesAndDroppedByAChange) {
    const MeshData a = MeshFactory::Sphere(0.25f), b = MeshFactory::Sphere(0.25f);
    EXPECT_EQ(a.Coarser(), b.Coarser());
    EXPECT_NE(MeshFactory::Sphere(0.3f).Coarser(), a.Coarser());
    // A painted mesh no longer matches its levels: drawing them would lose the paint.
    MeshData painted = a;
    painted.SetColor(Color::FromRgb(0xFF0000));
    EXPECT_EQ(painted.Coarser(), nullptr);
    EXPECT_EQ(&painted.LevelFor(0.1f), &painted);
}

TEST(MeshFactory, LevelsTheWindowHasFreedAreNotHandedToANewMesh) {
    // Each level of a drawn mesh freed as the window frees it after upload.
    const MeshData drawn = MeshFactory::Sphere(0.35f);
    for (const MeshData* level = drawn.Coarser(); level != nullptr; level = level->Coarser())
        EXPECT_TRUE(level->ReleaseArrays());
    // The drawn mesh keeps drawing its levels; a new one gets levels whose arrays it can read.
    const MeshData fresh = MeshFactory::Sphere(0.35f);
    ASSERT_NE(fresh.Coarser(), nullptr);
    EXPECT_NE(fresh.Coarser(), drawn.Coarser());
    for (const MeshData* level = fresh.Coarser(); level != nullptr; level = level->Coarser())
        EXPECT_FALSE(level->vertices.empty());
    EXPECT_EQ(MeshFactory::Sphere(0.35f).Coarser(), fresh.Coarser());  // shared again from now on
}
