// The error log keeps what tests read and stays bounded however long a run keeps failing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/Log.h"

namespace {

using eng::Log;

TEST(LogTest, KeepsErrorsInOrderButNotWithoutEnd) {
    Log::SetQuiet(true);
    Log::Clear();
    Log::Warning("only a warning");
    for (int i = 0; i < 5000; ++i) Log::Error("failure " + std::to_string(i));
    ASSERT_EQ(Log::ErrorLines().size(), 1000u);
    EXPECT_EQ(Log::ErrorLines().front(), "failure 0") << "warnings are not kept, the first error is";
    EXPECT_EQ(Log::ErrorLines().back(), "failure 999");
    Log::Clear();
    Log::Error("after clearing");
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    Log::Clear();
    Log::SetQuiet(false);
}

}  // namespace
