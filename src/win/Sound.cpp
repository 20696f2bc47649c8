// Sounds through Qt Multimedia: one player for wave files and one for the sound theme's files, each new sound replacing the one before.
#include "win/Sound.h"

#include <QApplication>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/qtstr.h"

std::function<bool(const AnsiString& Sound, DWORD Flags)> PlaySoundHandler;

namespace {

// The players live until the application object goes.
struct TPlayers {
    std::unique_ptr<QSoundEffect> Wave;
    std::unique_ptr<QAudioOutput> Output;
    std::unique_ptr<QMediaPlayer> Theme;

    void Stop()
    {
        if (Wave) Wave->stop();
        if (Theme) Theme->stop();
    }
};

TPlayers* Players()
{
    static TPlayers* players = nullptr;
    if (!players) {
        players = new TPlayers;
        TApplication::RegisterUnit([] {}, [] {
            delete players;
            players = nullptr;
        });
    }
    return players;
}

// The system's event sounds by the names of the desktop's sound theme.
struct TAlias {
    const char* Alias;
    const char* Theme;
};
const TAlias Aliases[] = {
    {"SystemAsterisk", "dialog-information"}, {"SystemExclamation", "dialog-warning"},
    {"SystemHand", "dialog-error"},           {"SystemQuestion", "dialog-information"},
    {"SystemDefault", "bell"},                {".Default", "bell"},
    {"SystemStart", "service-login"},         {"SystemExit", "service-logout"},
    {"MailBeep", "message-new-instant"},        {"SystemNotification", "message"},
    {"DeviceConnect", "device-added"},        {"DeviceDisconnect", "device-removed"},
    {"WindowsLogon", "service-login"},        {"WindowsLogoff", "service-logout"},
};

}  // namespace

AnsiString SystemSoundFile(const AnsiString& Alias)
{
    const char* theme = nullptr;
    for (const TAlias& a : Aliases)
        if (AnsiSameText(Alias, a.Alias)) theme = a.Theme;
    if (!theme) return AnsiString();
    for (const char* ext : {".oga", ".ogg", ".wav"}) {
        const QString rel = QStringLiteral("sounds/freedesktop/stereo/") + QString::fromLatin1(theme) + QString::fromLatin1(ext);
        const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, rel);
        if (!found.isEmpty()) return FromQ(found);
    }
    return AnsiString();
}

bool PlaySound(const AnsiString& Sound, DWORD Flags)
{
    if (PlaySoundHandler) return PlaySoundHandler(Sound, Flags);
    if (!QCoreApplication::instance()) return false;
    TPlayers* p = Players();
    if (Flags & SND_FILENAME) {
        if (!FileExists(Sound)) return false;
        p->Stop();
        if (!p->Wave) p->Wave = std::make_unique<QSoundEffect>();
        p->Wave->setSource(QUrl::fromLocalFile(QString::fromStdString(SysPath(Sound))));
        p->Wave->play();
        return true;
    }
    const AnsiString file = SystemSoundFile(Sound);
    if (file.empty()) {
        QApplication::beep();
        return false;
    }
    p->Stop();
    if (!p->Theme) {
        p->Output = std::make_unique<QAudioOutput>();
        p->Theme = std::make_unique<QMediaPlayer>();
        p->Theme->setAudioOutput(p->Output.get());
    }
    p->Theme->setSource(QUrl::fromLocalFile(QString::fromStdString(SysPath(file))));
    p->Theme->play();
    return true;
}
