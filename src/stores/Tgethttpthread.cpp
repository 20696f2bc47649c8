// The download thread: the HTTP fetch on the worker, its progress texts and the cache file.
#include "stores/Tgethttpthread.h"

#include <cstring>

#include "app/UMain.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

// Set by each new download thread's constructor; an older thread's destructor leaves a newer one
// here, because it clears the pointer only while it still points to itself.
TGetHttpThread* CurrentDownloadThread = nullptr;
THttpLimits TGetHttpThread::Limits;

namespace {

int g_live = 0;  // download threads constructed and not yet deleted (user-interface thread)

// A path the request may carry: no line break or blank in it, and not too long.
bool PathSendable(const AnsiString& Path)
{
    if (Path.size() > TGetHttpThread::MaxPathBytes) return false;
    for (unsigned char c : Path)
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') return false;
    return true;
}

}  // namespace

bool IsWebAddress(const AnsiString& Text, bool AllowMail)
{
    auto starts = [&](const char* Prefix) { return AnsiCompareText(Text.substr(0, strlen(Prefix)), Prefix) == 0; };
    return (starts("http://") && Text.size() > 7) || (starts("https://") && Text.size() > 8) ||
           (AllowMail && starts("mailto:") && Text.size() > 7);
}

TGetHttpThread::TGetHttpThread(bool CreateSuspended, HWND ANotifyWindow, const AnsiString& AHost,
                               const AnsiString& APath)
    : TThread(CreateSuspended), Host(AHost), Path(APath), Reply(std::make_unique<TMemoryStream>()),
      NotifyWindow(ANotifyWindow), FCacheFile(CacheFileOf(APath))
{
    // Counting from construction rather than from the start of Execute keeps Busy() true for a
    // thread that is still suspended. With FreeOnTerminate the count drops only when the thread
    // deletes itself after OnTerminate.
    ++g_live;
    CurrentDownloadThread = this;
    SetPriority(tpNormal);
    SetFreeOnTerminate(true);
}

TGetHttpThread::~TGetHttpThread()
{
    --g_live;
    if (CurrentDownloadThread == this) CurrentDownloadThread = nullptr;
}

bool TGetHttpThread::Busy() { return g_live > 0; }

AnsiString TGetHttpThread::CacheFileOf(const AnsiString& APath)
{
    return ProgramFolder() + "/newsbox/" + TMain::CacheNameOfUrl(APath) + ".dat";
}

void TGetHttpThread::Report(const AnsiString& Text)
{
    LastMessage = Text;
    // SendMessage blocks the worker until the window has handled the message, so LastMessage's
    // buffer stays unchanged while the window reads it.
    SendMessage(NotifyWindow, WM_GETHTTPPROGRESS, 0, reinterpret_cast<LPARAM>(LastMessage.c_str()));
}

void TGetHttpThread::Execute()
{
    Reply->Clear();
    // Fetch writes into Reply only for a 200 reply, so every other outcome leaves the cache file
    // as it was.
    FSucceeded = Fetch(Host, Path);
    if (!FSucceeded) return;
    // The old cache stays whole until the new one has been written completely.
    try {
        ForceDirectory(ExtractFilePath(FCacheFile));
        WriteFileReplacing(FCacheFile, std::string_view(Reply->Memory(), static_cast<size_t>(Reply->Size())));
    } catch (const Exception& e) {
        // A failed write turns a good download into a failure, and its text follows "完了。" as the
        // last message shown.
        FSucceeded = false;
        Report(e.Message());
    }
}

bool TGetHttpThread::Fetch(const AnsiString& AHost, const AnsiString& APath)
{
    Report(AHost + " に接続しています...");
    if (AHost.empty()) {
        Report(AHost + " が見つかりませんでした。");
        return false;
    }
    if (!PathSendable(APath)) {
        Report("パスが長すぎるか、改行や空白を含んでいるため取得できません。");
        return false;
    }
    // Ensures a leading slash: "news/a.dat" becomes "/news/a.dat", while an empty path stays
    // empty.
    const AnsiString path = APath.empty() || APath[0] == '/' ? APath : "/" + APath;
    const AnsiString url = AHost.find("://") != AnsiString::npos ? AHost + path : "http://" + AHost + path;
    AnsiString body;
    const THttpResult r =
        HttpGet(url, Limits, body, [&] { Report(AHost + APath + " を取得中..."); }, &TerminatedFlag());
    switch (r.Kind) {
    case THttpResult::hrBadAddress:
    case THttpResult::hrHostNotFound:
        Report(AHost + " が見つかりませんでした。");
        return false;
    case THttpResult::hrConnectFailed:
        Report(AHost + " に接続できません。");
        return false;
    case THttpResult::hrCancelled:
        // Reports nothing, so an abandoned download stays silent.
        return false;
    case THttpResult::hrOk:
        Reply->WriteBuffer(body.data(), static_cast<long>(body.size()));
        Report("完了。");
        return true;
    case THttpResult::hrStatus:
        Report(Format("受信中にエラーが発生しました(HTTP %d)", r.Code));
        break;
    case THttpResult::hrTimeout:
        Report("受信中にエラーが発生しました(応答がありません)");
        break;
    case THttpResult::hrTooSlow:
        Report("受信中にエラーが発生しました(時間がかかりすぎています)");
        break;
    case THttpResult::hrTooLarge:
        Report("受信中にエラーが発生しました(1 MB を超えています)");
        break;
    case THttpResult::hrReceiveError:
        Report(Format("受信中にエラーが発生しました(%d)", r.Code));
        break;
    }
    // The error stays the last word: a "完了。" after it would hide it from the window.
    return false;
}
