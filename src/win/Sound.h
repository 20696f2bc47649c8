// Sounds through the desktop's audio: wave files and the system's event sounds, played without waiting.
#pragma once

#include <functional>

#include "vcl/System.h"
#include "win/Windows.h"

// Flags of PlaySound.
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_ALIAS = 0x10000;
constexpr DWORD SND_FILENAME = 0x20000;

// An empty Sound stops the one playing. Otherwise plays Sound and returns at once: with SND_FILENAME the wave file of that path, with SND_ALIAS
// the system sound of that name ("SystemAsterisk", "SystemHand", ...), taken from the desktop's
// sound theme, or a beep when the theme has none. A new sound replaces one still playing. False
// when nothing could be started (a missing file, an unknown alias that gave only the beep);
// a file that turns out not to be playable fails later and silently.
bool PlaySound(const AnsiString& Sound, DWORD Flags);

// The sound theme's file for a system sound alias; empty when the alias has no counterpart or
// the theme is not installed.
AnsiString SystemSoundFile(const AnsiString& Alias);

// Tests replace the player: it gets the sound and the flags PlaySound was given and answers
// for it.
extern std::function<bool(const AnsiString& Sound, DWORD Flags)> PlaySoundHandler;
