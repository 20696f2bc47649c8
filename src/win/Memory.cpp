// Memory services of the operating system.
#include "win/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

void PrefaultMemory(void* Address, std::size_t Size)
{
    constexpr std::size_t kMin = 1 << 20;  // below this the faults cost less than the call
    if (!Address || Size < kMin) return;
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(Address) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(Address) + Size) & ~(page - 1);
    if (end <= begin) return;
    // Huge pages pay off for the one-piece buffers of a whole text, not for blocks that grow.
    if (Size >= (std::size_t{32} << 20)) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

void AdviseHugePages(void* Address, std::size_t Size)
{
    constexpr std::size_t kMin = 4 << 20;  // smaller buffers would not fill a huge page or two
    if (!Address || Size < kMin) return;
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(Address) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(Address) + Size) & ~(page - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
