// The one set of service settings of the run.
#include "engine/core/services/ServiceSettings.h"

namespace eng {

ServiceSettings& ServiceSettings::Current() {
    static ServiceSettings settings;
    return settings;
}

}  // namespace eng
