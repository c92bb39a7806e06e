// Frame-time percentiles and the screenshot names of a window run.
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

TEST(ScreenshotName, OneTimeKeepsTheNameSeveralAddTheTime) {
    EXPECT_EQ(DesktopBackend::ScreenshotName("out/shot.png", 3.0, false), "out/shot.png");
    EXPECT_EQ(DesktopBackend::ScreenshotName("out/shot.png", 3.0, true), "out/shot-3.00s.png");
    EXPECT_EQ(DesktopBackend::ScreenshotName("out.d/shot", 0.5, true), "out.d/shot-0.50s.png");
}
