// Memory services of the operating system.
#pragma once

#include <cstddef>

// Asks the system to back a freshly allocated range with pages now, in one call, instead of
// one page fault per page when it is first written. Large text buffers are filled at once, so
// this is cheaper; it is only a hint and does nothing where the system cannot do it.
void PrefaultMemory(void* Address, std::size_t Size);

// Asks for huge pages behind a large buffer (an array that may still grow), without backing it
// now: pages are faulted in as the buffer is written, 2 MB at a time where the system can.
void AdviseHugePages(void* Address, std::size_t Size);
