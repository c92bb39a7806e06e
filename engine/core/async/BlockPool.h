// Recycled memory blocks for coroutine frames and wait states: tasks start and wait every frame, so a
// warm game reuses the blocks of tasks that ended instead of asking the heap each time.
#pragma once
#include <cstddef>

namespace eng::BlockPool {

// A block of at least `size` bytes, aligned for any object; sizes above the largest class go to the
// heap directly. Safe from any thread.
void* Allocate(std::size_t size);
// Gives back a block from Allocate with the same `size`.
void Free(void* block, std::size_t size) noexcept;
// Blocks waiting for reuse (for tests and leak checks).
std::size_t FreeBlockCount();

}  // namespace eng::BlockPool
