// Handing things to the desktop: starting programs with argument lists, the desktop's opener, the trash and moving files.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "vcl/System.h"

// One request to the desktop: a program started with its arguments, or (Program empty) a
// document, folder or address given to the desktop's opener.
struct TShellRequest {
    AnsiString Program;
    std::vector<AnsiString> Arguments;
    AnsiString Document;
};

// Starts Program with Arguments, each handed over as it is: never through a shell command
// line. False when it cannot be started.
bool StartProgram(const AnsiString& Program, const std::vector<AnsiString>& Arguments);
// Opens a file or folder (an absolute path) or an address ("scheme:...") with the desktop's
// opener. False when there is none for it.
bool OpenWithDesktop(const AnsiString& PathOrAddress);
// Whether Path is a file this user may run as a program.
bool IsExecutableFile(const AnsiString& Path);
// Tests answer both of the above here instead of the desktop.
extern std::function<bool(const TShellRequest& Request)> ShellRequestHandler;

// Splits a parameter text into arguments the way a program's command line is read: blanks
// separate, double quotation marks group (a doubled one inside stands for itself).
std::vector<AnsiString> SplitArguments(const AnsiString& Parameters);

// Moves a file or folder to the desktop's trash; false when it could not.
bool MoveToTrash(const AnsiString& Path);
// Moves a file or folder to Target (across file systems by copying and removing); an existing
// Target is never replaced. False when it could not; nothing is lost then.
bool MovePath(const AnsiString& Source, const AnsiString& Target);
// Tests answer the two moves above here instead of the file system (a trash of their own, a
// move that fails).
extern std::function<bool(const AnsiString& Path)> TrashHandler;
extern std::function<bool(const AnsiString& Source, const AnsiString& Target)> MovePathHandler;

// What the file properties window shows of a path (links followed; Link says whether the path
// itself is one).
struct TFileDetails {
    bool Directory = false;
    bool Link = false;
    int64_t Size = 0;          // bytes
    int64_t WriteTime = 0;     // seconds since 1970-01-01 UTC
    int64_t AccessTime = 0;
    int64_t ChangeTime = 0;    // of the file's state
    unsigned Mode = 0;         // permission bits (07777)
    AnsiString Owner, Group;   // names, or the numbers when the system has no name
};
bool ReadFileDetails(const AnsiString& Path, TFileDetails& Details);
