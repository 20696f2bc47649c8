// The operating system's memory services that the row lists and the undo history rely on.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "win/Memory.h"

namespace {

// Pages that move when they grow keep their bytes, and a heap block whose only pointer lies in
// them is no leak to the address sanitizer's leak check, before and after the move.
TEST(Memory, MappedPagesKeepTheirBytesAndTheBlocksTheyPointTo)
{
    const std::size_t size = (std::size_t{1} << 20) + 1;
    EXPECT_EQ(PageBytes(size) % PageBytes(1), 0u);
    EXPECT_GE(PageBytes(size), size);
    auto* pages = static_cast<char**>(MapPages(size));
    ASSERT_NE(pages, nullptr);
    // The block's address is kept elsewhere only in a form the leak check does not read.
    constexpr std::uintptr_t kHide = 0x5a5a5a5a5a5a5a5aull;
    const std::uintptr_t hidden = reinterpret_cast<std::uintptr_t>(std::malloc(64)) ^ kHide;
    pages[size / sizeof(char*) - 1] = reinterpret_cast<char*>(hidden ^ kHide);
    std::strcpy(pages[size / sizeof(char*) - 1], "kept");
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
    pages = static_cast<char**>(RemapPages(pages, size, 8 * size));
    ASSERT_NE(pages, nullptr);
    EXPECT_STREQ(pages[size / sizeof(char*) - 1], "kept");
    EXPECT_EQ(pages[8 * size / sizeof(char*) - 1], nullptr);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
    std::free(pages[size / sizeof(char*) - 1]);
    UnmapPages(pages, 8 * size);
}

// What is released aside goes on a thread of its own at the lowest priority.
TEST(Memory, ReleasedAsideOnAThreadOfTheLowestPriority)
{
    std::promise<std::pair<std::thread::id, int>> released;
    auto owner = std::shared_ptr<int>(new int(1), [&](int* P) {
        delete P;
        released.set_value({std::this_thread::get_id(), ::getpriority(PRIO_PROCESS, 0)});
    });
    ReleaseAside(std::move(owner));
    const auto [thread, priority] = released.get_future().get();
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(priority, 19);
}

}  // namespace
