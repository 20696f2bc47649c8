// The main window's side of the clip log, the update check and the information store.
#include <memory>

#include "app/UMain.h"
#include "app/Version.h"
#include "editor/VEditor.h"
#include "script/Tkvsscript.h"
#include "stores/Tgethttpthread.h"
#include "stores/UClipLog.h"
#include "stores/UInformationStore.h"
#include "stores/UNewVersionAvailable.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

AnsiString VersionCheckHost = makerweb::Host;

namespace {

const char* const kIni = "Kelvadore.ini";

// A published version counts as newer when its number is greater than ours, or, for the same
// number, when ours is a pre-release (minor number not 0) and it is the release or a later
// pre-release.
bool IsNewer(int Major, int Minor)
{
    const int ours = kvversion::MajorVersion;
    const int ourMinor = kvversion::MinorVersion;
    if (Major != ours) return Major > ours;
    return ourMinor != 0 && (Minor == 0 || Minor > ourMinor);
}

}  // namespace

void TMain::BuildStoreCommands()
{
    BuildIconLists();
    GetLatestInfo = new TMenuItem(this);
    GetLatestInfo->SetName("GetLatestInfo");
    GetLatestInfo->SetCaption("最新情報の表示(&N)");
    GetLatestInfo->OnClick = [this](TObject* s) { GetLatestInfoClick(s); };
    HelpMenu->Insert(HelpMenu->IndexOf(About1), GetLatestInfo);
    if (TMenuItem* show = Item("ShowClipLog")) show->OnClick = [this](TObject* s) { ShowClipLogClick(s); };
}

void TMain::ConnectStoreServices()
{
    Script->Services.Newsbox = [this](const AnsiString& Host, const AnsiString& Path) { OpenNewsbox(Host, Path); };
    Script->Services.AddClip = [](const AnsiString& Text) {
        if (ClipLogForm) ClipLogForm->AddClip(Text);
    };
}

// Clip log ----------------------------------------------------------------------------------------

void TMain::ShowClipLogClick(TObject*)
{
    if (!ClipLogForm) return;
    if (ClipLogForm->Visible()) ClipLogForm->Close();
    else ClipLogForm->Show();
}

void TMain::WriteClipLogSettings()
{
    if (!ClipLogForm) return;
    WriteIniInteger(kIni, "CLIPLOG", "Top", ClipLogForm->Top());
    WriteIniInteger(kIni, "CLIPLOG", "Left", ClipLogForm->Left());
    WriteIniInteger(kIni, "CLIPLOG", "Width", ClipLogForm->Width());
    WriteIniInteger(kIni, "CLIPLOG", "Height", ClipLogForm->Height());
    WriteIniInteger(kIni, "CLIPLOG", "Visible", ClipLogForm->Visible() ? 1 : 0);
}

// Update check ------------------------------------------------------------------------------------

AnsiString TMain::CacheNameOfUrl(const AnsiString& Path)
{
    // By character: the second byte of a double-byte character (表, ソ) may be 0x5C, and such a
    // character is part of the name, not a separator.
    AnsiString name;
    for (size_t i = 0; i < Path.size(); ++i) {
        const char c = Path[i];
        if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < Path.size()) {
            name.append(Path, i, 2);
            ++i;
        } else if (c == '/' || c == '\\') {
            name += '_';
        } else if (c != '.') {
            name += c;
        }
    }
    return name;
}

void TMain::StartVersionCheck()
{
    if (ReadIniInteger(kIni, "NetWork", "VersionCheck", 0) == 0) return;
    // One download at a time: with the information store already fetching, the check is skipped.
    if (TGetHttpThread::Busy()) return;
    VersionCheckRunning = true;
    auto* thread = new TGetHttpThread(true, Handle(), VersionCheckHost, makerweb::VersionFile);
    FVersionCheck = thread;
    thread->OnTerminate = [this](TObject* s) { VersionCheckDone(s); };
    thread->Resume();
}

void TMain::AbandonVersionCheck()
{
    if (!FVersionCheck) return;
    if (FVersionCheck == CurrentDownloadThread) {
        FVersionCheck->OnTerminate = nullptr;
        FVersionCheck->Terminate();
    }
    FVersionCheck = nullptr;
    VersionCheckRunning = false;
}

void TMain::VersionCheckDone(TObject*)
{
    FVersionCheck = nullptr;
    TScopeExit idle([] { VersionCheckRunning = false; });
    TIniFile ini(TGetHttpThread::CacheFileOf(makerweb::VersionFile));
    const int major = ini.ReadInteger("STATE", "majorVersion", 399);
    const int minor = ini.ReadInteger("STATE", "minorVersion", 0);
    if (!IsNewer(major, minor)) return;
    const AnsiString key = IntToStr(major) + " #" + IntToStr(minor);
    if (ReadIniString(kIni, "NetWork", "IgnoreThis", "399#0") == key) return;
    std::unique_ptr<TNewVersionAvailableForm> notice(new TNewVersionAvailableForm(this));
    notice->NameLabel->SetCaption(ini.ReadString("STATE", "Name", "<不明>"));
    notice->Version->SetCaption(key);
    notice->Date->SetCaption(ini.ReadString("STATE", "Date", "--/--/--"));
    notice->Level->SetCaption(ini.ReadString("STATE", "Level", "<不明>"));
    const AnsiString message = ini.ReadString("STATE", "Msg", "");
    if (!message.empty()) notice->Msg->SetText(message);
    notice->Url = ini.ReadString("STATE", "Url", makerweb::HomePage);
    notice->ShowModal();
}

// Information store -------------------------------------------------------------------------------

void TMain::GetLatestInfoClick(TObject*)
{
    OpenNewsbox(ReadIniString(kIni, "NetWork", "ServerName", makerweb::Host),
                ReadIniString(kIni, "NetWork", "StoreName", makerweb::InformationFile));
}

void TMain::OpenNewsbox(const AnsiString& Host, const AnsiString& Path)
{
    InformationStoreForm = new TInformationStoreForm(this);
    InformationStoreForm->Host = Host;
    InformationStoreForm->Path = Path;
    InformationStoreForm->Show();
}
