// Reads the finished frame back from the window and saves it as PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Screenshot {
public:
    // Reads the current back buffer (call before the swap); rows end up top to bottom, RGB.
    void Capture(int width, int height);
    bool Save(const std::string& path, std::string& error) const;
    // RGB of one pixel, (0, 0) the top-left.
    void Pixel(int x, int y, std::uint8_t rgb[3]) const;
    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }

    // FILE with the time worked in before the extension: "shot.png" at 3 s → "shot-3.00s.png".
    static std::string TimedName(const std::string& file, double seconds);

private:
    std::vector<std::uint8_t> pixels, row;
    int width = 0, height = 0;
};

}  // namespace eng
