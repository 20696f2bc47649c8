// The clipboard-viewer chain: windows told of every change of the desktop's clipboard, and the text they read from it.
#pragma once

#include <functional>

#include "win/Windows.h"

constexpr UINT WM_DRAWCLIPBOARD = 0x0308;
constexpr UINT WM_CHANGECBCHAIN = 0x030D;

// The chain is a list of windows, the newest first. After every change of the clipboard's
// content (by this program or another one) the first window of the chain gets WM_DRAWCLIPBOARD
// (both parameters 0) on the user-interface thread; each viewer passes the message on to the
// window that followed it when it joined. Joining answers that window (0 when the chain was
// empty).
HWND SetClipboardViewer(HWND Wnd);
// Takes Remove out of the chain, Next being the window that followed it: the first window of
// the chain gets WM_CHANGECBCHAIN (WParam Remove, LParam Next), which each viewer passes on;
// answers the message's result.
LRESULT ChangeClipboardChain(HWND Remove, HWND Next);

// Where the viewers' notifications and text come from: the desktop's clipboard, or a source of
// a test's own while one is set (the desktop's changes are not passed on meanwhile).
class TClipboardSource {
public:
    virtual ~TClipboardSource() = default;
    // The clipboard's text, at most MaxBytes bytes of it; may throw when it cannot be read.
    virtual AnsiString ReadText(size_t MaxBytes) = 0;
};
// Null goes back to the desktop's clipboard.
void SetClipboardSource(TClipboardSource* Source);
// The first MaxBytes bytes of the clipboard's text (code page 932), through the source.
AnsiString ReadClipboardText(size_t MaxBytes);
// A change of the source's content: the chain's first window gets WM_DRAWCLIPBOARD.
void NotifyClipboardChange();
