// The clipboard-viewer chain over the clipboard object's change notifications.
#include "win/ClipboardViewer.h"

#include <algorithm>
#include <vector>

#include "vcl/Clipbrd.h"

namespace {

std::vector<HWND> g_chain;  // the newest viewer first
TClipboardSource* g_source = nullptr;
int g_watchKey;  // the chain's key among the clipboard's change handlers

void DeliverChange()
{
    if (g_chain.empty()) return;
    SendMessage(g_chain.front(), WM_DRAWCLIPBOARD, 0, 0);
}

void Watch(bool On)
{
    if (On)
        Clipboard()->AddChangeHandler(&g_watchKey, [] {
            if (!g_source) DeliverChange();
        });
    else
        Clipboard()->RemoveChangeHandler(&g_watchKey);
}

}  // namespace

HWND SetClipboardViewer(HWND Wnd)
{
    if (!Wnd) return 0;
    const HWND next = g_chain.empty() ? 0 : g_chain.front();
    g_chain.erase(std::remove(g_chain.begin(), g_chain.end(), Wnd), g_chain.end());
    g_chain.insert(g_chain.begin(), Wnd);
    if (g_chain.size() == 1) Watch(true);
    return next;
}

LRESULT ChangeClipboardChain(HWND Remove, HWND Next)
{
    const auto at = std::find(g_chain.begin(), g_chain.end(), Remove);
    if (at == g_chain.end()) return 0;
    const bool first = at == g_chain.begin();
    g_chain.erase(at);
    if (g_chain.empty()) Watch(false);
    // The viewers hold their successor themselves: the one that held Remove learns of Next.
    if (first || g_chain.empty()) return 0;
    return SendMessage(g_chain.front(), WM_CHANGECBCHAIN, Remove, static_cast<LPARAM>(Next));
}

void SetClipboardSource(TClipboardSource* Source) { g_source = Source; }

AnsiString ReadClipboardText(size_t MaxBytes)
{
    return g_source ? g_source->ReadText(MaxBytes) : Clipboard()->AsTextPrefix(MaxBytes);
}

void NotifyClipboardChange() { DeliverChange(); }
