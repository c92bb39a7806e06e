// glReadPixels of the back buffer, flipped to top-down rows for the PNG.
#include "engine/desktop/Screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/desktop/PngWriter.h"

namespace eng {

// Capture fills the pixel buffer that Save and Pixel later read, so it has to run first, with the
// window's GL context current. Negative sizes become 0, which leaves the buffer empty and skips
// GL; Save then fails with PngWriter's error.
void Screenshot::Capture(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    pixels.resize(stride * static_cast<std::size_t>(height));
    row.resize(stride);
    if (pixels.empty()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding: at width 5 a row takes 15 bytes, while GL's default
    // alignment of 4 would write 16 and overrun the buffer. The default is put back after the
    // read.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL delivers the bottom row first, so rows swap in pairs from the outside in. At height 5,
    // rows 0 and 1 trade with 4 and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

bool Screenshot::Save(const std::string& path, std::string& error) const {
    return PngWriter::Write(path, pixels.data(), width, height, 3, error);
}

// The caller keeps x and y inside the captured size. At width 4, pixel (1, 2) starts at byte (2 *
// 4 + 1) * 3 = 27.
void Screenshot::Pixel(int x, int y, std::uint8_t rgb[3]) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    rgb[0] = pixels[i];
    rgb[1] = pixels[i + 1];
    rgb[2] = pixels[i + 2];
}

std::string Screenshot::TimedName(const std::string& file, double seconds) {
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "-%.2fs", seconds);
    const std::size_t slash = file.find_last_of('/');
    const std::size_t dot = file.find_last_of('.');
    // A dot before the last slash belongs to a folder: "out.d/shot" at 3 s becomes
    // "out.d/shot-3.00s.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + stamp + ".png";
    return file.substr(0, dot) + stamp + file.substr(dot);
}

}  // namespace eng
