// One decoded movie picture: tightly packed RGBA rows, top row first.
#pragma once
#include <cstdint>
#include <vector>

namespace eng {

struct VideoImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

}  // namespace eng
