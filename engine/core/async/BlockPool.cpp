#include "engine/core/async/BlockPool.h"

#include <array>
#include <mutex>
#include <new>

namespace eng::BlockPool {
namespace {

constexpr std::size_t GRAIN = 64;
constexpr std::size_t CLASSES = 64;  // blocks of 64, 128, … 4096 bytes

struct FreeBlock {
    FreeBlock* next;
};

// The free lists live as long as the program: blocks on them stay reachable, never reported as leaked.
struct Lists {
    std::mutex mutex;
    std::array<FreeBlock*, CLASSES> heads{};
    std::size_t count = 0;
};

Lists& TheLists() {
    static Lists* lists = new Lists();  // never destroyed: tasks may end during static destruction
    return *lists;
}

// Under AddressSanitizer every block goes back to the heap, so a use after the end is still caught.
#ifdef __SANITIZE_ADDRESS__
constexpr bool RECYCLE = false;
#else
constexpr bool RECYCLE = true;
#endif

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / GRAIN; }

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!RECYCLE || c >= CLASSES) return ::operator new(size);
    Lists& lists = TheLists();
    {
        std::lock_guard lock(lists.mutex);
        if (FreeBlock* block = lists.heads[c]) {
            lists.heads[c] = block->next;
            --lists.count;
            return block;
        }
    }
    return ::operator new((c + 1) * GRAIN);
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (!RECYCLE || c >= CLASSES) {
        ::operator delete(block);
        return;
    }
    Lists& lists = TheLists();
    std::lock_guard lock(lists.mutex);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = lists.heads[c];
    lists.heads[c] = free;
    ++lists.count;
}

std::size_t FreeBlockCount() {
    Lists& lists = TheLists();
    std::lock_guard lock(lists.mutex);
    return lists.count;
}

}  // namespace eng::BlockPool
