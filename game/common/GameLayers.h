// The game's physics layers and which of them meet. Each kind of collider meets only what its handlers
// react to, so the wide detection areas and the many bullets in flight never cost contact tests that
// every handler would ignore.
#pragma once

namespace Skirmora::GameLayers {

// Each returns the layer's number and makes sure the current physics world knows which layers meet.
int Field();         // tiles: characters stand on them, feet sense them
int Character();     // the character bodies: they meet everything that reacts to a character
int GroundSensor();  // a character's feet: tiles only
int Bullet();        // characters and other bullets
int TargetDetect();  // a computer character's detection area: characters only
int DeadArea();      // the fall-out volume below the field: characters only

}  // namespace Skirmora::GameLayers
