// Memory services of the operating system.
#pragma once

#include <cstddef>
#include <memory>

// Asks the system to back a freshly allocated range with pages now, in one call, instead of
// one page fault per page when it is first written. Large text buffers are filled at once, so
// this is cheaper; it is only a hint and does nothing where the system cannot do it.
void PrefaultMemory(void* Address, std::size_t Size);

// Asks for huge pages behind a large buffer (an array that may still grow), without backing it
// now: pages are faulted in as the buffer is written, 2 MB at a time where the system can.
void AdviseHugePages(void* Address, std::size_t Size);

// Pages of their own, for an array that grows and lives: growing it moves its pages instead of
// copying its bytes. Sizes are in bytes and count whole pages (PageBytes rounds them up), so a
// range is unmapped with the size it was mapped or remapped with. The pages are zero until
// written and are not touched here. Pointers kept in them count for the leak check of the
// address sanitizer, as pointers kept in heap blocks do.
std::size_t PageBytes(std::size_t Size);
// Fresh pages for Size bytes; null where the system has none.
void* MapPages(std::size_t Size);
// The pages of Address (mapped with OldSize) resized to NewSize, moved where they must be; null
// where the system cannot, and then the old pages stay as they were.
void* RemapPages(void* Address, std::size_t OldSize, std::size_t NewSize);
void UnmapPages(void* Address, std::size_t Size);

// Lets go of Owner on a thread of its own, at the lowest priority: giving megabytes back to the
// system takes milliseconds that the caller, a key typed, should not wait for, nor share its
// processor with. Where no thread can be had, Owner goes here.
void ReleaseAside(std::shared_ptr<void> Owner);
