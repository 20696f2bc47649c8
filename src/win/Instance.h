// Single instance: the first process claims a name; a later one asks it to handle a window message and raise its main window.
#pragma once

#include <functional>
#include <memory>

#include "vcl/System.h"
#include "win/Windows.h"

// The channel's name for a mutex name and a program folder: one instance per user and program
// folder, so that a second start hands over to the process that reads the same settings file.
AnsiString InstanceChannelName(const AnsiString& MutexName, const AnsiString& ProgramFolder);

// The first instance's side. Holding the object is holding the name (like owning the mutex);
// the name goes with the object or the process. Requests are served on the user-interface
// thread while the event loop runs.
class TInstanceServer {
public:
    // Claims Name; null when another live process holds it.
    static std::unique_ptr<TInstanceServer> Claim(const AnsiString& Name);
    ~TInstanceServer();
    TInstanceServer(const TInstanceServer&) = delete;
    TInstanceServer& operator=(const TInstanceServer&) = delete;

    // Whether the main window exists to take requests; without it a second instance gives up.
    std::function<bool()> HasWindow;
    // A second instance's request: Msg is the window message to handle (0 for none); Raise asks
    // to show the main window normally and bring it to the front. Runs before the answer goes back.
    std::function<void(UINT Msg, bool Raise)> OnRequest;
    // Gives the name up before the object goes (an ending program): a later start claims it.
    // Safe from within OnRequest.
    void Release();

private:
    struct Impl;
    explicit TInstanceServer(std::unique_ptr<Impl> D);
    std::unique_ptr<Impl> FImpl;
};

enum class TInstanceAnswer {
    NoInstance,  // nobody holds the name
    NoWindow,    // the first instance has no main window (still starting or closing)
    Done,        // handled
};

// The second instance's side: finds the holder of Name; when it has a main window, runs
// BeforeSend (which writes what the message refers to), sends Msg and waits until the first
// instance has handled it. TimeoutMs bounds each wait for an answer.
TInstanceAnswer SendToFirstInstance(const AnsiString& Name, UINT Msg, bool Raise,
                                    const std::function<void()>& BeforeSend, int TimeoutMs = 30000);
