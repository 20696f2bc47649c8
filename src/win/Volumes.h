// The mounted volumes and the few facts of a file the file selector asks the system for.
#pragma once

#include <vector>

#include "vcl/SysUtils.h"
#include "vcl/System.h"

// The mount points of the machine's ready volumes, "/" first, the others in the system's order.
std::vector<AnsiString> MountedVolumes();
// Whether this user may write the file (false when it is missing).
bool UserCanWrite(const AnsiString& Path);
// The entries of Folder as ListDirectory gives them, for a listing of names and kinds: the kind
// comes from the folder's own record where the file system keeps it, and only links and
// entries of unknown kind are asked for their status. Size, WriteTime, Device and Inode are
// known for those alone (0 for the others).
std::vector<TDirEntry> ListFolderKinds(const AnsiString& Folder);
// UserCanWrite for many entries of one folder, asked relative to the folder opened once: a
// listing asks it of every file, and a whole path costs the system a walk each time.
class TWritableCheck {
public:
    explicit TWritableCheck(const AnsiString& Folder);
    ~TWritableCheck();
    TWritableCheck(const TWritableCheck&) = delete;
    TWritableCheck& operator=(const TWritableCheck&) = delete;
    // As UserCanWrite of the folder's entry Name.
    bool CanWrite(const AnsiString& Name) const;

private:
    AnsiString FFolder;
    int FHandle = -1;
};
// Whether Path is a program: a regular file this user may run whose content starts with an ELF
// header or "#!".
bool IsProgramFile(const AnsiString& Path);
