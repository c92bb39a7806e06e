// A sphere swept against a box is a point swept against the box grown by the radius with rounded
// edges: the grown box's slabs give the first touch on a face, and where the entry point lies beyond two
// or three faces the edges' capsules decide.
#include "engine/core/physics/SweptSphere.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::swept {

namespace {

constexpr float NONE = std::numeric_limits<float>::infinity();

// First time in [0, 1] the point `from + t × move` is within `radius` of `centre`.
float PointAgainstSphere(glm::vec3 from, glm::vec3 move, glm::vec3 centre, float radius) {
    const glm::vec3 w = from - centre;
    const float c = glm::dot(w, w) - radius * radius;
    if (c <= 0.0f) return 0.0f;
    const float a = glm::dot(move, move);
    const float b = glm::dot(w, move);
    if (a <= 0.0f || b >= 0.0f) return NONE;  // standing still, or moving away
    const float disc = b * b - a * c;
    if (disc < 0.0f) return NONE;
    const float t = (-b - std::sqrt(disc)) / a;
    return t <= 1.0f ? std::max(t, 0.0f) : NONE;
}

// First time in [0, 1] the point is within `radius` of the edge from `a` to `b`, which runs along `axis`.
float PointAgainstEdge(glm::vec3 from, glm::vec3 move, glm::vec3 a, glm::vec3 b, int axis, float radius) {
    float best =
        std::min(PointAgainstSphere(from, move, a, radius), PointAgainstSphere(from, move, b, radius));
    // The side of the capsule: the infinite cylinder round the edge, seen across the edge's axis.
    glm::vec3 w = from - a, m = move;
    w[axis] = 0.0f;
    m[axis] = 0.0f;
    const float qa = glm::dot(m, m);
    const float qb = glm::dot(w, m);
    const float qc = glm::dot(w, w) - radius * radius;
    if (qa > 0.0f) {
        const float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            const float t = (-qb - std::sqrt(disc)) / qa;
            const float along = from[axis] + t * move[axis];
            const float lo = std::min(a[axis], b[axis]), hi = std::max(a[axis], b[axis]);
            if (t >= 0.0f && t <= 1.0f && along >= lo && along <= hi) best = std::min(best, t);
        }
    }
    return best;
}

// The box's corner on the sides given by the signs.
glm::vec3 Corner(glm::vec3 half, glm::vec3 signs) { return half * signs; }

}  // namespace

std::optional<Contact> SphereAgainstBox(glm::vec3 from, glm::vec3 move, float radius, glm::vec3 halfExtents) {
    // The point against the box grown by the radius on every side.
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float grown = halfExtents[i] + radius;
        if (std::abs(move[i]) < 1e-12f) {
            if (std::abs(from[i]) > grown) return std::nullopt;
            continue;
        }
        float t0 = (-grown - from[i]) / move[i];
        float t1 = (grown - from[i]) / move[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    const glm::vec3 entry = from + enter * move;
    glm::vec3 signs(0.0f);
    int outside = 0;
    for (int i = 0; i < 3; ++i)
        if (std::abs(entry[i]) > halfExtents[i]) {
            signs[i] = entry[i] > 0.0f ? 1.0f : -1.0f;
            ++outside;
        }
    float t = enter;
    if (outside == 2) {
        // Beyond two faces: the edge between them, running along the third axis.
        int axis = 0;
        while (signs[axis] != 0.0f) ++axis;
        glm::vec3 lo = signs, hi = signs;
        lo[axis] = -1.0f;
        hi[axis] = 1.0f;
        t = PointAgainstEdge(from, move, Corner(halfExtents, lo), Corner(halfExtents, hi), axis, radius);
    } else if (outside == 3) {
        // Beyond three faces: the three edges meeting at that corner.
        t = NONE;
        const glm::vec3 corner = Corner(halfExtents, signs);
        for (int axis = 0; axis < 3; ++axis) {
            glm::vec3 other = signs;
            other[axis] = -other[axis];
            t = std::min(t, PointAgainstEdge(from, move, corner, Corner(halfExtents, other), axis, radius));
        }
    }
    if (t == NONE) return std::nullopt;
    const glm::vec3 centre = from + t * move;
    Contact contact;
    contact.fraction = t;
    contact.point = glm::clamp(centre, -halfExtents, halfExtents);
    const glm::vec3 away = centre - contact.point;
    const float gap = glm::length(away);
    if (gap > 1e-6f) {
        contact.normal = away / gap;
    } else {
        // Touching from the start: face the way the sphere came from.
        const float length = glm::length(move);
        contact.normal = length > 0.0f ? -move / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    return contact;
}

std::optional<Contact> SphereAgainstSphere(glm::vec3 from, glm::vec3 move, float radius, glm::vec3 centre,
                                           float otherRadius) {
    const float t = PointAgainstSphere(from, move, centre, radius + otherRadius);
    if (t == NONE) return std::nullopt;
    Contact contact;
    contact.fraction = t;
    const glm::vec3 away = from + t * move - centre;
    const float gap = glm::length(away);
    contact.normal = gap > 1e-6f ? away / gap : glm::vec3(0.0f, 1.0f, 0.0f);
    contact.point = centre + contact.normal * otherRadius;
    return contact;
}

bool SphereInBox(glm::vec3 centre, float radius, glm::vec3 halfExtents) {
    const glm::vec3 nearest = glm::clamp(centre, -halfExtents, halfExtents);
    const glm::vec3 away = centre - nearest;
    return glm::dot(away, away) < radius * radius;
}

bool SphereInSphere(glm::vec3 centre, float radius, glm::vec3 otherCentre, float otherRadius) {
    const glm::vec3 away = centre - otherCentre;
    const float reach = radius + otherRadius;
    return glm::dot(away, away) < reach * reach;
}

}  // namespace eng::swept
