// The failure of a load by address: an unknown address, a wrong type, an unreadable or unparsable file.
#pragma once
#include <stdexcept>
#include <string>

namespace eng {

struct AssetLoadError : std::runtime_error {
    AssetLoadError(std::string failedAddress, const std::string& message)
        : std::runtime_error(message), address(std::move(failedAddress)) {}
    std::string address;
};

}  // namespace eng
