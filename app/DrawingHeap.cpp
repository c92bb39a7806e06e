// Allocator settings for a window run (glibc's mallopt; elsewhere nothing to set).
#include "app/DrawingHeap.h"

#include <cstdlib>  // defines __GLIBC__ where the library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void KeepDrawingBuffersInTheHeap() {
#if defined(__GLIBC__)
    // The values glibc itself settles on once a block of its largest threshold has been freed.
    constexpr int MMAP_THRESHOLD = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD);
    mallopt(M_TRIM_THRESHOLD, 2 * MMAP_THRESHOLD);
#endif
}

}  // namespace app
