// The messages between the program and its image host process: one request per plug-in attempt, one reply.
#pragma once

#include <cstdint>

constexpr uint32_t ImageHostMagic = 0x4B564948;  // "KVIH"

// Followed by PluginBytes bytes of the plug-in's path and PathBytes of the picture's (system encoding).
struct TImageHostRequest {
    uint32_t Magic;
    uint32_t PluginBytes;
    uint32_t PathBytes;
};

// Followed by InfoBytes bytes of DIB header and BitsBytes of pixel rows when Outcome is Delivered.
struct TImageHostReply {
    uint32_t Magic;
    int32_t Outcome;  // a TPluginOutcome
    int32_t Width;
    int32_t Height;
    uint64_t InfoBytes;
    uint64_t BitsBytes;
};

constexpr uint32_t ImageHostMaxPath = 64 * 1024;
