// The puff of smoke where a knocked-out fighter left the field.
#pragma once
#include <memory>

#include "engine/core/assets/ObjectTemplate.h"

namespace Skirmora {

class KnockOutPuff {
public:
    // Puffs made ready while the match loads: a puff lasts about a second, and late in a match a few
    // fighters may go over the side within one.
    static constexpr int PREWARM = 4;

    // The pooled effect's template (one for the run). Its emitters have their own seeds, so showing a
    // puff draws nothing from the game's generator.
    static const eng::ObjectTemplate& Template();
};

}  // namespace Skirmora
