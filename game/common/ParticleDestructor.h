// Removes a finished particle effect: once the particle systems on its object have stopped, it destroys
// its target (its own object when none is set), once.
#pragma once
#include <string>
#include <vector>

#include "engine/core/render/ParticleSystem.h"
#include "engine/core/scene/Component.h"
#include "engine/core/scene/GameObject.h"

namespace CommonLibrary {

class ParticleDestructor : public eng::Component {
public:
    // Optional: what to destroy; the component's own object when empty.
    eng::Ref<eng::GameObject> destructorTarget;

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "CommonLibrary::ParticleDestructor"; }

protected:
    // What happens once the particles have stopped; an effect that goes back to a pool does that instead.
    virtual void OnParticlesFinished();
    // Watches again (an effect handed out again).
    void Rearm() { finished = false; }
    // Our effects layer several emitters on one object, so the effect has finished when all of them have.
    std::vector<eng::Ref<eng::ParticleSystem>> particles;
    bool particlesFound = false;

private:
    bool finished = false;
};

}  // namespace CommonLibrary
