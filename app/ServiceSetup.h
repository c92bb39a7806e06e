// Tells the local service layers where the data folder is, what --ads and --no-analytics say, and (in the
// window) which notification service stands behind the platform calls.
#pragma once
#include <string>

#include "Options.h"

namespace app {

// False with `error` set when an --ads file cannot be read or parsed; a bad ads.json in the data folder
// is logged and the defaults serve.
bool SetUpServices(const Options& options, const std::string& dataDir, std::string& error);

}  // namespace app
