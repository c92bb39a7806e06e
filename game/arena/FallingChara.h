// What the field's dead area needs of a character that falls into it; the fighters implement it, so the
// field never includes them.
#pragma once

namespace Skirmora {

class FallingChara {
public:
    // The deepest any living character probes below itself for ground (an enemy's downward sphere
    // cast: its distance plus its radius). Below the reach floor derived from it nothing alive reaches.
    static constexpr float DEEPEST_GROUND_PROBE = 10.25f;

    virtual ~FallingChara() = default;
    // Takes the character out; called again while it keeps falling, which changes nothing.
    virtual void Die() = 0;
    // True once the character has a match record and is dead.
    virtual bool IsOut() const = 0;
    // Switches off its colliders and body once it has fallen out of reach.
    virtual void LeaveSimulation() = 0;
};

}  // namespace Skirmora
