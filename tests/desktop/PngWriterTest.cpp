// PNG files written through libpng read back to the same pixels; failures are messages, not crashes.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <vector>

#include "engine/desktop/PngWriter.h"

using namespace eng;

TEST(PngWriter, WritesPixelsThatReadBackTheSame) {
    // A row is 21 bytes, not a multiple of four, so any padding mistake between rows would show.
    const int w = 7, h = 3;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 3));
    // The 63 values wrap past 255 yet all differ, because 11 is odd. A swapped channel or a
    // shifted row therefore cannot go unnoticed.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 11);
    const auto path =
        std::filesystem::temp_directory_path() / ("skirmora-png-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(PngWriter::Write(path.string(), pixels.data(), w, h, 3, error)) << error;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, static_cast<png_uint_32>(w));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(h));
    // Asks for three bytes a pixel, the layout that was written, and must come before the buffer
    // is sized.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> back(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
    EXPECT_EQ(back, pixels);
    std::filesystem::remove(path);
}

TEST(PngWriter, ReportsWhatCouldNotBeWritten) {
    const std::uint8_t pixel[3] = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(PngWriter::Write("/nonexistent-folder/x.png", pixel, 1, 1, 3, error));
    // The message has to name the file, so that a reader can tell which write failed.
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
    // Here it is the zero width that must be refused, not the folder.
    EXPECT_FALSE(PngWriter::Write("/tmp/x.png", pixel, 0, 1, 3, error));
}
