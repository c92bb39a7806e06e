// GameObject::As remembers per dynamic type whether a component is a T: over many types and targets,
// sharing one table, asked in any order, it answers what dynamic_cast answers.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;

namespace {

struct Marked : Component {};  // a base some kinds have
struct Other {                 // an interface beside Component, reached by a cross cast
    virtual ~Other() = default;
    int value = 7;
};
template <int N>
struct Kind : std::conditional_t<N % 3 == 0, Marked, Component> {};
template <int N>
struct Both : Kind<N>, Other {};

template <int... N>
void AddAll(GameObject& o, std::integer_sequence<int, N...>) {
    (o.AddComponent<Kind<N>>(), ...);
    (o.AddComponent<Both<N>>(), ...);
}

using ComponentCast = testing_support::EngineTest;

TEST_F(ComponentCast, AnswersAsDynamicCastOverManyTypesInAnyOrder) {
    auto* o = GameObject::Create("o");
    // 2 × 90 types, each asked three questions: hundreds of answers, many of them next to each other.
    AddAll(*o, std::make_integer_sequence<int, 90>{});
    std::vector<Component*> all;
    for (const auto& c : o->components()) all.push_back(c.get());
    for (int round = 0; round < 3; ++round) {
        for (std::size_t k = 0; k < all.size(); ++k) {
            Component* c = all[(k * 37 + static_cast<std::size_t>(round) * 11) % all.size()];
            SCOPED_TRACE(c->TypeName());
            EXPECT_EQ(GameObject::As<Marked>(c), dynamic_cast<Marked*>(c));
            Other* other = GameObject::As<Other>(c);
            EXPECT_EQ(other, dynamic_cast<Other*>(c));
            if (other) {
                EXPECT_EQ(other->value, 7);
            }
            EXPECT_EQ(GameObject::As<Kind<4>>(c), dynamic_cast<Kind<4>*>(c));
        }
    }
}

}  // namespace
