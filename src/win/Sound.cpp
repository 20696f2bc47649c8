// Sounds through the sound module, loaded with the first one: wave files and the sound theme's files, each new sound replacing the one before.
#include "win/Sound.h"

#include <QApplication>
#include <QStandardPaths>

#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/QtModule.h"
#include "win/modules/SoundModule.h"
#include "win/qtstr.h"

std::function<bool(const AnsiString& Sound, DWORD Flags)> PlaySoundHandler;

namespace {

// The sound module once a sound has been played: nothing of it is loaded before.
const KvSoundApi* Loaded = nullptr;

// Loads the sound module; its player lives until the application object goes. Null when the
// module is missing.
const KvSoundApi* Module()
{
    if (!Loaded) {
        Loaded = static_cast<const KvSoundApi*>(QtModuleInterface(KV_SOUND_MODULE, KV_SOUND_ENTRY, KV_SOUND_VERSION));
        if (Loaded) TApplication::RegisterUnit([] {}, [] { Loaded->Release(); });
    }
    return Loaded;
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
        // Nothing can be playing before the module is loaded.
        if (Loaded) Loaded->Stop();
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
    const KvSoundApi* api = Module();
    if (!api) return false;
    api->Play(SysPath(file).c_str());
    return true;
}
