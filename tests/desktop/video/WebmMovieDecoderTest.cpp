// The movie decoder on its worker thread: a small counting clip (frame n is grey level 16 + 32 n, made
// by tools/make_movies.py --test-clip) comes out in order and starts over when it loops; a missing or
// broken file is a failure to report, never a picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/desktop/video/WebmMovieDecoder.h"

using namespace eng;

namespace {
const std::string CLIP = std::string(SKIRMORA_SOURCE_DIR) + "/tests/desktop/video/Counting.webm";
constexpr double FRAME = 0.1;  // the clip runs at 10 pictures a second, 8 of them

// The picture due at `seconds`, waiting for the worker to catch up (it never blocks the caller itself).
bool WaitFrame(WebmMovieDecoder& decoder, double seconds, VideoImage& out) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        if (decoder.FrameAt(seconds, out)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

int CountShown(const VideoImage& image) {
    const std::size_t centre =
        (static_cast<std::size_t>(image.height / 2) * image.width + image.width / 2) * 4;
    return static_cast<int>(std::lround((image.rgba[centre] - 16) / 32.0));
}
}  // namespace

TEST(WebmMovieDecoder, PicturesComeInOrderAndTheLoopStartsOver) {
    WebmMovieDecoder decoder;
    decoder.Start(CLIP, true);
    VideoImage image;
    for (int step = 0; step < 20; ++step) {
        SCOPED_TRACE("picture " + std::to_string(step));
        ASSERT_TRUE(WaitFrame(decoder, step * FRAME + FRAME / 2, image)) << decoder.Failure();
        ASSERT_EQ(image.width, 32);
        ASSERT_EQ(image.height, 32);
        ASSERT_EQ(image.rgba.size(), 32u * 32u * 4u);
        EXPECT_EQ(CountShown(image), step % 8);
    }
    // Asking again at the same time hands out nothing new.
    EXPECT_FALSE(decoder.FrameAt(19 * FRAME + FRAME / 2, image));
    EXPECT_EQ(decoder.Failure(), "");
}

TEST(WebmMovieDecoder, APlayThatDoesNotLoopEndsOnItsLastPicture) {
    WebmMovieDecoder decoder;
    decoder.Start(CLIP, false);
    VideoImage image;
    // Far past the end: each call takes what the worker has queued since, up to the last picture.
    ASSERT_TRUE(WaitFrame(decoder, 100.0, image));
    for (int i = 0; i < 100 && CountShown(image) != 7; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        decoder.FrameAt(100.0, image);
    }
    EXPECT_EQ(CountShown(image), 7);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(decoder.FrameAt(200.0, image));
}

TEST(WebmMovieDecoder, AMissingOrBrokenFileIsReportedAndShowsNothing) {
    const auto broken =
        std::filesystem::temp_directory_path() / ("skirmora-broken-" + std::to_string(::getpid()) + ".webm");
    std::ofstream(broken) << "this is not a movie";
    for (const std::string& path : {std::string("/nonexistent/skirmora/none.webm"), broken.string()}) {
        SCOPED_TRACE(path);
        WebmMovieDecoder decoder;
        decoder.Start(path, true);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (decoder.Failure().empty() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_NE(decoder.Failure(), "");
        VideoImage image;
        EXPECT_FALSE(decoder.FrameAt(10.0, image));
    }
    std::filesystem::remove(broken);
}
