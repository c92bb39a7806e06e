#include "common/GameLayers.h"

#include <array>

#include "engine/core/physics/Physics.h"
#include "engine/core/physics/PhysicsWorld.h"

namespace Skirmora::GameLayers {
namespace {

enum Kind { FIELD, CHARACTER, GROUND_SENSOR, BULLET, TARGET_DETECT, DEAD_AREA, KIND_COUNT };

constexpr std::array<const char*, KIND_COUNT> NAMES = {"Field",  "Character",    "GroundSensor",
                                                       "Bullet", "TargetDetect", "DeadArea"};

// Which kinds meet (symmetric; only the upper triangle is read).
constexpr bool MEETS[KIND_COUNT][KIND_COUNT] = {
    //            Field  Chara  Sensor Bullet Detect Dead
    /* Field  */ {false, true, true, false, false, false},
    /* Chara  */ {false, true, false, true, true, true},
    /* Sensor */ {false, false, false, false, false, false},
    /* Bullet */ {false, false, false, true, false, false},
    /* Detect */ {false, false, false, false, false, false},
    /* Dead   */ {false, false, false, false, false, false},
};

// Setting an unchanged pair costs a comparison, so the matrix is simply applied on every lookup: the
// world may have been made anew since the last one.
int Layer(Kind kind) {
    std::array<int, KIND_COUNT> layers{};
    for (int k = 0; k < KIND_COUNT; ++k) layers[k] = eng::Physics::NameToLayer(NAMES[k]);
    eng::PhysicsWorld& world = eng::Physics::World();
    for (int a = 0; a < KIND_COUNT; ++a)
        for (int b = a; b < KIND_COUNT; ++b) world.SetLayerCollision(layers[a], layers[b], MEETS[a][b]);
    return layers[kind];
}

}  // namespace

int Field() { return Layer(FIELD); }
int Character() { return Layer(CHARACTER); }
int GroundSensor() { return Layer(GROUND_SENSOR); }
int Bullet() { return Layer(BULLET); }
int TargetDetect() { return Layer(TARGET_DETECT); }
int DeadArea() { return Layer(DEAD_AREA); }

}  // namespace Skirmora::GameLayers
