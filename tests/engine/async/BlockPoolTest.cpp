// Finished tasks and waits give their memory back for the next ones.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/async/Await.h"
#include "engine/core/async/BlockPool.h"
#include "support/Harness.h"

using namespace eng;

namespace {

TEST(BlockPoolTest, AFreedBlockIsReusedForTheSameSizeClass) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "blocks go straight back to the heap under AddressSanitizer";
#endif
    void* a = BlockPool::Allocate(100);
    std::memset(a, 0xAB, 100);  // the whole requested size is usable
    const std::size_t before = BlockPool::FreeBlockCount();
    BlockPool::Free(a, 100);
    EXPECT_EQ(BlockPool::FreeBlockCount(), before + 1);
    void* b = BlockPool::Allocate(120);  // same 128-byte class
    EXPECT_EQ(b, a);
    EXPECT_EQ(BlockPool::FreeBlockCount(), before);
    void* c = BlockPool::Allocate(20);  // another class: not the block just handed out
    EXPECT_NE(c, b);
    BlockPool::Free(b, 120);
    BlockPool::Free(c, 20);
    void* big = BlockPool::Allocate(1 << 20);  // beyond the classes: the heap's own
    std::memset(big, 0, 1 << 20);
    BlockPool::Free(big, 1 << 20);
    EXPECT_EQ(BlockPool::FreeBlockCount(), before + 2);
}

Task<> WaitTwoFrames(int& steps) {
    auto first = NextFrame();
    co_await first;
    ++steps;
    auto second = NextFrame();
    co_await second;
    ++steps;
}

class BlockPoolTasks : public testing_support::EngineTest {};

TEST_F(BlockPoolTasks, RepeatedTasksRunOnRecycledFrames) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "blocks go straight back to the heap under AddressSanitizer";
#endif
    int steps = 0;
    WaitTwoFrames(steps).Forget();
    testing_support::StepFrames(3);
    ASSERT_EQ(steps, 2);
    const std::size_t warm = BlockPool::FreeBlockCount();
    ASSERT_GT(warm, 0u);
    for (int round = 0; round < 5; ++round) {
        WaitTwoFrames(steps).Forget();
        testing_support::StepFrames(3);
        EXPECT_EQ(BlockPool::FreeBlockCount(), warm) << "round " << round;  // nothing kept, nothing new
    }
    EXPECT_EQ(steps, 12);
}

}  // namespace
