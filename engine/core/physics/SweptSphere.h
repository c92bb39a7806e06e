// Where a moving sphere first touches a sphere or a box: exact closed forms for the two shapes every
// sphere cast of the game meets (tiles, character bodies, bullets, sensing areas).
#pragma once
#include <glm/glm.hpp>
#include <optional>

namespace eng::swept {

// The sphere's centre goes from `from` to `from + move`; `fraction` is how far along (0..1) it first
// touches, `point` the touching point on the shape's surface, `normal` the surface normal there.
struct Contact {
    float fraction = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// A box centred on the origin of its own frame with these half extents; everything in that frame.
std::optional<Contact> SphereAgainstBox(glm::vec3 from, glm::vec3 move, float radius, glm::vec3 halfExtents);
std::optional<Contact> SphereAgainstSphere(glm::vec3 from, glm::vec3 move, float radius, glm::vec3 centre,
                                           float otherRadius);

// Whether a sphere at `centre` already reaches into the shape (touching does not count).
bool SphereInBox(glm::vec3 centre, float radius, glm::vec3 halfExtents);
bool SphereInSphere(glm::vec3 centre, float radius, glm::vec3 otherCentre, float otherRadius);

}  // namespace eng::swept
