// Writes 8-bit RGB or RGBA pixels to a PNG file through libpng.
#pragma once
#include <cstdint>
#include <string>

namespace eng {

class PngWriter {
public:
    // `pixels` rows run top to bottom, `channels` is 3 or 4. False with the reason in `error`.
    static bool Write(const std::string& path, const std::uint8_t* pixels, int width, int height,
                      int channels, std::string& error);
};

}  // namespace eng
