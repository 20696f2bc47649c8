// Fuzz target: any menu-definition file built into a pop-up menu, whole or level by level as its submenus open: the build ends, never crashes, and every item it makes refers to a command it stored.
#include <fstream>

#include "fuzz/FuzzScriptHost.h"
#include "vcl/Menus.h"

namespace {

// The engine's host with a pop-up menu of the window to build into.
struct THost : TFuzzScriptHost {
    THost() : TFuzzScriptHost("menu-host", IDOK)
    {
        if (!Kvs) return;
        Target = new TPopupMenu(Main);
        Target->SetName("Target");
        Kvs->MaxMenuItems = 2000;
    }
    TPopupMenu* Target = nullptr;
};

THost& Host()
{
    static THost* host = new THost;  // lives until the process ends
    return *host;
}

// Opens the submenus that wait for their first opening, as a user walking the menu would,
// and checks that every item's command is one the engine stored.
void Walk(THost& H, TMenuItem* Item, int Depth, int& Opened)
{
    for (int i = 0; i < Item->Count(); ++i) {
        TMenuItem* child = Item->Items(i);
        FUZZ_CHECK(child->Tag <= 0);
        FUZZ_CHECK(static_cast<size_t>(-child->Tag) < H.Kvs->MenuCommands.size() || (child->Tag == 0 && H.Kvs->MenuCommands.empty()));
        if (child->Count() > 0 && child->OnClick && Opened < 64 && Depth < 8) {
            ++Opened;
            H.Kvs->SubMenuClick(child);
        }
        if (Depth < 8) Walk(H, child, Depth + 1, Opened);
    }
}

}  // namespace

// The input: one byte of switches (bit 0: submenus built at once), the editor's text up to a NUL
// byte (it feeds the caret variables the definitions read), then the definition file; its
// section "A" is built.
void FuzzOne(const uint8_t* Data, size_t Size)
{
    THost& h = Host();
    if (!h.Kvs) return;
    TFuzzInput in(Data, Size);
    const bool full = in.Byte() & 1;
    const std::string rest = in.Rest();
    const size_t nul = rest.find('\0');
    const std::string text = nul == std::string::npos ? std::string() : rest.substr(0, nul);
    const std::string menu = nul == std::string::npos ? rest : rest.substr(nul + 1);
    h.SetText(text);
    std::ofstream(h.Folder + "/Kelvadore.ini", std::ios::trunc) << "[KVS]\nMenuInitFull=" << (full ? 1 : 0) << "\n";
    std::ofstream(h.Folder + "/kvs/menu.kvm", std::ios::binary | std::ios::trunc) << menu;
    h.Kvs->RenewCaretInfo(h.Memo);
    h.Target->Items()->Clear();
    h.Kvs->CreateMenu(h.Target, "menu.kvm", "A");
    int opened = 0;
    Walk(h, h.Target->Items(), 0, opened);
}
