// The C interface of the sound module (kvsound.so): one player over the toolkit's media player.
#pragma once

#define KV_SOUND_MODULE "kvsound.so"
#define KV_SOUND_ENTRY "KvSoundModule"
#define KV_SOUND_VERSION 1u

extern "C" {
struct KvSoundApi {
    unsigned Version;
    // Plays the file at Path (UTF-8) without waiting, replacing the sound still playing; the
    // player is made on first use.
    void (*Play)(const char* Path);
    void (*Stop)(void);
    // Ends the player; it must go before the application object does.
    void (*Release)(void);
};
}
