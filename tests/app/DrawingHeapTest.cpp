// The window's heap keeps mid-sized blocks (the rasteriser's per-frame buffers) instead of mapping them.
#include <gtest/gtest.h>

#include "app/DrawingHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

// Whether a block of `bytes` is handed out as its own mapping rather than from the heap.
bool MappedOnItsOwn(std::size_t bytes) {
    const std::size_t before = mallinfo2().hblks;
    void* block = std::malloc(bytes);
    std::memset(block, 1, bytes);
    asm volatile("" : : "g"(block) : "memory");  // the block must really exist
    const bool mapped = mallinfo2().hblks > before;
    std::free(block);
    return mapped;
}

}  // namespace

TEST(DrawingHeapTest, BlocksOfAFewMegabytesComeFromTheHeapAndHugeOnesAreStillMapped) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator stands in for glibc's here";
#endif
    app::KeepDrawingBuffersInTheHeap();
    EXPECT_FALSE(MappedOnItsOwn(512 * 1024));
    EXPECT_FALSE(MappedOnItsOwn(8 * 1024 * 1024));
    EXPECT_TRUE(MappedOnItsOwn(48 * 1024 * 1024));
}
#endif
