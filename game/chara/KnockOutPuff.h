// The puff of smoke where a knocked-out fighter left the field.
#pragma once
#include <memory>

#include "engine/core/assets/ObjectTemplate.h"

namespace Skirmora {

class KnockOutPuff {
public:
    // Puffs made ready while the match loads; two fighters rarely go out within the same second.
    static constexpr int PREWARM = 2;

    // The pooled effect's template (one for the run). Its emitters have their own seeds, so showing a
    // puff draws nothing from the game's generator.
    static const eng::ObjectTemplate& Template();
};

}  // namespace Skirmora
