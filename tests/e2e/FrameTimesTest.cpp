// The run's frame-time record gives the percentiles a sorted list of the same times would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/FrameTimes.h"

namespace {

double SortedPercentile(std::vector<double> values, double percent) {
    std::sort(values.begin(), values.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

TEST(FrameTimesTest, PercentilesMatchASortedListToTheMicrosecond) {
    std::vector<double> times;
    for (int i = 0; i < 997; ++i) times.push_back(0.2 + 0.001 * ((i * 7919) % 1300));  // 0.2 .. 1.5 ms
    times.push_back(12.345);
    times.push_back(30.0);
    app::FrameTimes record;
    for (double t : times) record.Record(t);
    ASSERT_EQ(record.Count(), times.size());
    for (double p : {0.0, 1.0, 50.0, 95.0, 99.0, 99.9, 100.0})
        EXPECT_NEAR(record.Percentile(p), SortedPercentile(times, p), 0.0005 + 1e-9) << "percentile " << p;
}

TEST(FrameTimesTest, LongFramesLandInMillisecondBucketsAndNothingIsLost) {
    app::FrameTimes record;
    EXPECT_EQ(record.Percentile(50), 0.0);  // nothing recorded yet
    record.Record(0.5);
    record.Record(70.6);     // a hitch: 70 ms, to the millisecond
    record.Record(99999.0);  // beyond the last bucket: kept in it, still counted
    EXPECT_EQ(record.Count(), 3u);
    EXPECT_DOUBLE_EQ(record.Percentile(0), 0.5);
    EXPECT_DOUBLE_EQ(record.Percentile(60), 70.0);
    EXPECT_GE(record.Percentile(100), 9999.0);
}

}  // namespace
