// Frame-time and pass-time percentiles and the screenshot names of a window run.
#include <gtest/gtest.h>

#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/FrameStats.h"

using namespace eng;

TEST(FrameStats, NearestRankPercentilesOfEachPart) {
    FrameStats stats;
    EXPECT_EQ(stats.Percentile(FrameStats::Part::Total, 50), 0.0);
    // Shuffled 1..100 ms of simulation, a steady 2 ms of rendering.
    for (int i = 0; i < 100; ++i) stats.Record(static_cast<double>((i * 37) % 100 + 1), 2.0);
    EXPECT_EQ(stats.Count(), 100u);
    EXPECT_EQ(stats.Percentile(FrameStats::Part::Simulation, 50), 50.0);
    EXPECT_EQ(stats.Percentile(FrameStats::Part::Simulation, 95), 95.0);
    EXPECT_EQ(stats.Percentile(FrameStats::Part::Simulation, 99), 99.0);
    EXPECT_EQ(stats.Percentile(FrameStats::Part::Render, 99), 2.0);
    EXPECT_EQ(stats.Percentile(FrameStats::Part::Total, 100), 102.0);
    EXPECT_EQ(stats.Report(),
              "frames 100; frame CPU ms median 52.00 p95 97.00 p99 101.00; simulation median 50.00 p95 95.00 "
              "p99 99.00; render median 2.00 p95 2.00 p99 2.00");
}

TEST(FrameStats, PassTimesGoToTheirOwnSeries) {
    FrameStats stats;
    EXPECT_EQ(stats.PassReport(), "");
    // Three plain frames, one waited frame; GPU times arrive for two frames only.
    for (int i = 0; i < 4; ++i) {
        PassSample s;
        s.gpu.fill(-1.0f);
        s.cpu[static_cast<std::size_t>(RenderPass::Opaque)] = static_cast<float>(i + 1);
        s.cpu[static_cast<std::size_t>(RenderPass::Present)] = 0.5f;
        s.waited = i == 3;
        if (i < 2) s.gpu[static_cast<std::size_t>(RenderPass::Ui)] = 0.25f;
        stats.RecordPasses(s);
    }
    // Passes never above zero (sky, text, …) are left out; the waited frame's 4 ms is not a plain one.
    EXPECT_EQ(stats.PassReport(),
              "passes cpu ms median/p99 over 3 frames: opaque 2.00/3.00, present 0.50/0.50\n"
              "passes waited ms median/p99 over 1 frames: opaque 4.00/4.00, present 0.50/0.50\n"
              "passes gpu ms median/p99 over 2 frames: ui 0.25/0.25");
}

TEST(ScreenshotName, OneTimeKeepsTheNameSeveralAddTheTime) {
    EXPECT_EQ(DesktopBackend::ScreenshotName("out/shot.png", 3.0, false), "out/shot.png");
    EXPECT_EQ(DesktopBackend::ScreenshotName("out/shot.png", 3.0, true), "out/shot-3.00s.png");
    EXPECT_EQ(DesktopBackend::ScreenshotName("out.d/shot", 0.5, true), "out.d/shot-0.50s.png");
}
