// Broken image plug-ins that prove the program survives them; KV_BROKEN_KIND picks the fault at build time.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "win/SpiPlugin.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

// 1 no IsSupported, 2 crashes in GetPicture, 3 hangs in IsSupported, 4 delivers a short pixel block,
// 5 claims every file and lacks GetPicture.
#ifndef KV_BROKEN_KIND
#error KV_BROKEN_KIND must be set
#endif

#if KV_BROKEN_KIND != 1
EXPORT int IsSupported(const char*, uintptr_t)
{
#if KV_BROKEN_KIND == 3
    for (;;) ::pause();
#endif
    return 1;
}
#endif

EXPORT int GetPictureInfo(const char*, intptr_t, unsigned, TSpiPictureInfo* Info)
{
    std::memset(Info, 0, sizeof *Info);
    Info->Width = 100;
    Info->Height = 100;
    return 0;
}

#if KV_BROKEN_KIND != 5
EXPORT int GetPicture(const char*, intptr_t, unsigned, void** Info, void** Bits, TSpiProgress, intptr_t)
{
#if KV_BROKEN_KIND == 2
    ::raise(SIGSEGV);
#endif
    // A header for 100 x 100 at 32 bits, but only 16 bytes of pixels.
    auto* h = static_cast<unsigned char*>(std::calloc(1, 40));
    const uint32_t size = 40, w = 100, hgt = 100;
    const uint16_t planes = 1, bits = 32;
    std::memcpy(h, &size, 4);
    std::memcpy(h + 4, &w, 4);
    std::memcpy(h + 8, &hgt, 4);
    std::memcpy(h + 12, &planes, 2);
    std::memcpy(h + 14, &bits, 2);
    *Info = h;
    *Bits = std::calloc(1, 16);
    return 0;
}
#endif
