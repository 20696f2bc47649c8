// The download thread: fetches one file from a web server, reports its progress to a window and keeps the reply in the download cache.
#pragma once

#include <memory>

#include "vcl/Classes.h"
#include "vcl/Threads.h"
#include "win/HttpGet.h"
#include "win/Windows.h"

// The maker's web server: the update check's fixed address, the information store's default one
// and the page the new-version notice opens.
namespace makerweb {
constexpr const char* Host = "www.kelvadore.invalid";
constexpr const char* VersionFile = "/news/version.dat";
constexpr const char* InformationFile = "/news/newsbox.dat";
constexpr const char* HomePage = "https://kelvadore.example/";
}  // namespace makerweb

// Whether Text is an http:// or https:// address (with AllowMail also a mailto: one): the only
// texts from the network that the program hands to the desktop to open.
bool IsWebAddress(const AnsiString& Text, bool AllowMail = false);

// The progress message: LParam is the address of the zero-terminated progress text, valid
// while the message is handled; WParam is 0.
constexpr UINT WM_GETHTTPPROGRESS = WM_USER + 300;

// Downloads http://Host + Path (Host may carry a port, or be a whole "https://host" prefix).
// Every caller creates it suspended, sets OnTerminate and resumes it; the thread deletes itself
// after its termination handler has run. At most one download runs at a time: a caller asks
// Busy() first and refuses or skips its request while one runs.
//
// Only a 200 reply counts: its body (never its headers) replaces the cache file
// newsbox/<TMain::CacheNameOfUrl(Path)>.dat of the program folder; any failure keeps the
// cache file as it was. Each step is reported to NotifyWindow by a synchronous
// WM_GETHTTPPROGRESS; "完了。" ends a good download only, so that a failure's text stays the
// last one shown. An abandoned download (Terminate) reports nothing more once it has seen it.
class TGetHttpThread : public TThread {
public:
    TGetHttpThread(bool CreateSuspended, HWND NotifyWindow, const AnsiString& AHost, const AnsiString& APath);
    ~TGetHttpThread() override;

    AnsiString Host;
    AnsiString Path;
    AnsiString LastMessage;  // the progress text most recently reported
    // The bytes of a good reply; owned by the thread and freed with it.
    std::unique_ptr<TMemoryStream> Reply;
    HWND NotifyWindow = 0;
    // Whether the reply was good and went into the cache file.
    bool Succeeded() const { return FSucceeded; }

    // A download has been constructed and has not yet ended (through its termination handler).
    static bool Busy();
    // How long connecting and silence may last and how large a reply may be; tests shorten them.
    static THttpLimits Limits;
    // The longest path sent.
    static constexpr size_t MaxPathBytes = 1018;
    // The full path of the cache file of a server path.
    static AnsiString CacheFileOf(const AnsiString& APath);

protected:
    void Execute() override;

private:
    void Report(const AnsiString& Text);
    // The download itself; true for a good reply in Reply.
    bool Fetch(const AnsiString& AHost, const AnsiString& APath);
    bool FSucceeded = false;
    AnsiString FCacheFile;  // taken on the user-interface thread
};

// The download thread constructed last; cleared when it goes.
extern TGetHttpThread* CurrentDownloadThread;
