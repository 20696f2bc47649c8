// Image plug-ins run in an image host process of ours: one plug-in tried on one picture, a fault or a hang in it caught.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "vcl/Dib.h"
#include "vcl/System.h"

// What one attempt of one plug-in on one picture came to.
enum class TPluginOutcome {
    NotLibrary,      // the file does not load as a plug-in
    NoIsSupported,   // it lacks IsSupported
    NotSupported,    // IsSupported answered 0 (or the picture could not be opened for it)
    NoGetPictureInfo,
    NoGetPicture,
    Failed,          // GetPicture delivered nothing, or what it delivered does not fit its own header
    Faulted,         // the plug-in crashed, or was silent for the time limit
    Busy,            // another attempt of this thread is running (a message handled while waiting started one)
    Delivered,
};

struct TPluginResult {
    TPluginOutcome Outcome = TPluginOutcome::NotLibrary;
    int Width = 0;   // from the picture-information record
    int Height = 0;
    TDibImage Picture;  // when Delivered
};

// Tries the plug-in library PluginPath on the picture PicturePath in the calling thread's image
// host process, which is started on first need and kept (a worker thread's ends with the
// thread). On the user-interface thread window messages are let through while it waits, so
// any window may close meanwhile: a caller working for a form checks afterwards that the form
// still exists (TAlive) before it touches it.
TPluginResult TryImagePlugin(const AnsiString& PluginPath, const AnsiString& PicturePath);

// Makes the calling thread's attempts give up, as faulted and without a host left running, once
// *Stop turns true (a worker whose work was dropped); null: never.
void SetImagePluginStop(const std::atomic<bool>* Stop);

// How long a plug-in may stay silent before it counts as faulted (10 s); a picture still coming
// in pieces may take six times as long in all. Tests shorten it.
void SetImagePluginTimeout(int Milliseconds);
// The calling thread's host's process id, 0 while none runs (tests see that a fault restarted it).
int ImageHostProcessId();

// The host's check of what GetPicture delivered: the header must be a readable DIB header and
// both blocks as long as it says (InfoSize and BitsSize: the blocks' allocated sizes). On
// success the bytes to pass on are InfoBytes and BitsBytes.
bool CheckPluginPicture(const uint8_t* Info, size_t InfoSize, const uint8_t* Bits, size_t BitsSize,
                        size_t& InfoBytes, size_t& BitsBytes);
