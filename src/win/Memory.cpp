// Memory services of the operating system.
#include "win/Memory.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdint>
#include <thread>
#include <utility>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

std::uintptr_t Page()
{
    static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

// The whole pages inside [Address, Address + Size): begin and end, end <= begin where there are none.
struct TPageRange {
    std::uintptr_t Begin, End;
};
TPageRange WholePages(void* Address, std::size_t Size)
{
    const std::uintptr_t page = Page();
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(Address);
    return {(a + page - 1) & ~(page - 1), (a + Size) & ~(page - 1)};
}

// The leak check looks for heap blocks from other heap blocks and from the regions it is told
// of: mapped pages are one of those while they lie where they lie.
#if defined(__SANITIZE_ADDRESS__)
void Rooted(const void* P, std::size_t Bytes) { __lsan_register_root_region(P, Bytes); }
void Unrooted(const void* P, std::size_t Bytes) { __lsan_unregister_root_region(P, Bytes); }
#else
void Rooted(const void*, std::size_t) {}
void Unrooted(const void*, std::size_t) {}
#endif

}  // namespace

void PrefaultMemory(void* Address, std::size_t Size)
{
    constexpr std::size_t kMin = 1 << 20;  // below this the faults cost less than the call
    if (!Address || Size < kMin) return;
    const TPageRange r = WholePages(Address, Size);
    if (r.End <= r.Begin) return;
    // Huge pages pay off for the one-piece buffers of a whole text, not for blocks that grow.
    if (Size >= (std::size_t{32} << 20)) ::madvise(reinterpret_cast<void*>(r.Begin), r.End - r.Begin, MADV_HUGEPAGE);
    ::madvise(reinterpret_cast<void*>(r.Begin), r.End - r.Begin, MADV_POPULATE_WRITE);
}

void AdviseHugePages(void* Address, std::size_t Size)
{
    constexpr std::size_t kMin = 4 << 20;  // smaller buffers would not fill a huge page or two
    if (!Address || Size < kMin) return;
    const TPageRange r = WholePages(Address, Size);
    if (r.End > r.Begin) ::madvise(reinterpret_cast<void*>(r.Begin), r.End - r.Begin, MADV_HUGEPAGE);
}

std::size_t PageBytes(std::size_t Size)
{
    const std::size_t page = Page();
    return (Size + page - 1) & ~(page - 1);
}

void* MapPages(std::size_t Size)
{
    const std::size_t bytes = PageBytes(Size);
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    Rooted(p, bytes);
    return p;
}

void* RemapPages(void* Address, std::size_t OldSize, std::size_t NewSize)
{
    const std::size_t from = PageBytes(OldSize), to = PageBytes(NewSize);
    // The mapping moves whole where its pages are all of one kind; else the caller copies.
    Unrooted(Address, from);
    void* p = ::mremap(Address, from, to, MREMAP_MAYMOVE);
    if (p == MAP_FAILED) {
        Rooted(Address, from);
        return nullptr;
    }
    Rooted(p, to);
    return p;
}

void UnmapPages(void* Address, std::size_t Size)
{
    if (!Address) return;
    const std::size_t bytes = PageBytes(Size);
    Unrooted(Address, bytes);
    ::munmap(Address, bytes);
}

void ReleaseAside(std::shared_ptr<void> Owner)
{
    try {
        std::thread([owner = std::move(Owner)]() mutable {
            // The lowest priority gives way to the key typed where the process has one processor,
            // yet gets a share of it while the editor is busy: a thread of the idle class would
            // wait for an idle moment, and a key that needs the memory map would then wait for
            // it, as it frees holding the map's lock.
            ::setpriority(PRIO_PROCESS, 0, 19);  // on this system, the calling thread
            owner.reset();
        }).detach();
    } catch (...) {
        // No thread (or no memory for one): the lambda that was not started lets go here.
    }
}
