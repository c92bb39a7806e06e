// The window's allocator settings: the software rasteriser's per-frame buffers stay in the heap.
#pragma once

namespace app {

// Allocations up to 32 MB come from the heap and up to 64 MB of free heap is kept, instead of glibc's
// starting point of mapping every block over 128 kB afresh. Mesa streams vertex and particle data through
// blocks of a few hundred kB every frame; mapped afresh, each of their pages faults again every frame,
// which doubled the busiest frames' draw time. glibc only raises its threshold by itself after a large
// mapped block is freed, which a start that decodes nothing big never does. Call before the GL context.
void KeepDrawingBuffersInTheHeap();

}  // namespace app
