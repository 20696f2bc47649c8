// The sound module: one media player for wave files and the sound theme's files, each new sound replacing the one before.
#include "win/modules/SoundModule.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QString>
#include <QUrl>

namespace {

struct TPlayer {
    TPlayer() { Player.setAudioOutput(&Output); }
    QAudioOutput Output;
    QMediaPlayer Player;
};

TPlayer* ThePlayer = nullptr;

void Play(const char* Path)
{
    if (!ThePlayer) ThePlayer = new TPlayer;
    QMediaPlayer& p = ThePlayer->Player;
    p.stop();
    p.setSource(QUrl::fromLocalFile(QString::fromUtf8(Path)));
    p.play();
}

void Stop()
{
    if (ThePlayer) ThePlayer->Player.stop();
}

void Release()
{
    delete ThePlayer;
    ThePlayer = nullptr;
}

const KvSoundApi Api = {KV_SOUND_VERSION, Play, Stop, Release};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* KvSoundModule() { return &Api; }
