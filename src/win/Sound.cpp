// Sounds through Qt Multimedia: one player for wave files and the sound theme's files, each new sound replacing the one before.
#include "win/Sound.h"

#include <QApplication>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QStandardPaths>
#include <QUrl>

#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/qtstr.h"

std::function<bool(const AnsiString& Sound, DWORD Flags)> PlaySoundHandler;

namespace {

// One player for every sound, so that a new one replaces the one still playing; it lives until
// the application object goes.
struct TPlayer {
    TPlayer()
    {
        Player.setAudioOutput(&Output);
    }
    QAudioOutput Output;
    QMediaPlayer Player;
};

TPlayer* Player()
{
    static TPlayer* player = nullptr;
    if (!player) {
        player = new TPlayer;
        TApplication::RegisterUnit([] {}, [] {
            delete player;
            player = nullptr;
        });
    }
    return player;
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
    if (Sound.empty()) {
        Player()->Player.stop();
        return true;
    }
    AnsiString file = Sound;
    if (!(Flags & SND_FILENAME)) {
        file = SystemSoundFile(Sound);
        if (file.empty()) {
            QApplication::beep();
            return false;
        }
    }
    if (!FileExists(file)) return false;
    QMediaPlayer& p = Player()->Player;
    p.stop();
    p.setSource(QUrl::fromLocalFile(QString::fromStdString(SysPath(file))));
    p.play();
    return true;
}
