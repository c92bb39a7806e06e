// libpng writer with errors turned into messages instead of long jumps across C++ frames.
#include "engine/desktop/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {
namespace {
// Write checks its arguments, opens the file and hands it to WriteRows, which drives libpng. When
// libpng fails, OnError copies the message into the ErrorSlot owned by Write and jumps back into
// WriteRows, which frees the png structs and returns false. Write then closes the file, deletes it
// and builds the caller's error from the slot's text.
struct ErrorSlot {
    char message[256] = {0};
};

// libpng requires that an error handler never returns, hence the jump to the setjmp in WriteRows.
// Messages over 255 characters are cut to fit the slot.
void OnError(png_structp png, png_const_charp message) {
    auto* slot = static_cast<ErrorSlot*>(png_get_error_ptr(png));
    std::snprintf(slot->message, sizeof(slot->message), "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Kept apart from C++ objects with destructors, since libpng leaves through longjmp.
bool WriteRows(std::FILE* file, const std::uint8_t* pixels, int width, int height, int channels,
               ErrorSlot& slot) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &slot, OnError, OnWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 on the direct call and 1 when OnError jumps back, so a libpng error in any
    // call below ends up in this branch.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * stride));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool PngWriter::Write(const std::string& path, const std::uint8_t* pixels, int width, int height,
                      int channels, std::string& error) {
    if (pixels == nullptr || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) {
        error = "nothing to write to " + path;
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    ErrorSlot slot;
    const bool ok = WriteRows(file, pixels, width, height, channels, slot);
    // fclose flushes buffered bytes, so a full disk may show only here. The slot is then empty and
    // the error reads "write failed".
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed) {
        error = "cannot write " + path + ": " + (slot.message[0] ? slot.message : "write failed");
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
