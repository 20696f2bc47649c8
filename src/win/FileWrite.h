// Writing whole files safely: a replacement that is either complete or absent, and a byte-for-byte copy.
#pragma once

#include <functional>
#include <string_view>

#include "vcl/System.h"

// A write that failed, and whether the file on disk still holds what it held before.
class EFileReplaceError : public EWriteError {
public:
    EFileReplaceError(const AnsiString& Message, bool AOldKept) : EWriteError(Message), OldKept(AOldKept) {}
    bool OldKept;
};

// True when the failure E of WriteFileReplacing left the old file as it was: everything but an
// EFileReplaceError that says otherwise (a file that could not even be opened is untouched).
bool OldFileKept(const Exception& E);

// Replaces the file at Path by Bytes; the old content is never lost before the new content is
// safe. The bytes go to a temporary file beside the target (the final target of a symbolic
// link), flushed to the disk when Flush is set, and the temporary file takes the target's
// place by a rename, with the target's permissions and owner; the old file stays whole until
// then. Where no temporary file can be made beside it (a folder that lets the file be written
// but nothing be created, a file system without a free inode) or the file has further hard
// links, it is written in place: room for the new size is reserved first without changing the
// file (a file system without the room refuses before anything is touched), the old bytes are
// kept in memory, and the new ones are written, flushed and read back; on any failure the old
// bytes are put back. A process killed during such a write leaves a file that is neither: so
// BeforeInPlace, when set, runs once the file is known to be written in place and before any
// of its bytes change (the caller keeps the new text where a later start finds it); an
// exception from it leaves the file as it was and goes on to the caller.
// A file that is read-only (no write permission for anyone, or none for this process) is
// refused, never replaced.
// Raises EFCreateError when the file cannot be created or opened (nothing changed), and
// EFileReplaceError when a write, the flush or the replacement fails.
void WriteFileReplacing(const AnsiString& Path, std::string_view Bytes, bool Flush = true,
                        const std::function<void()>& BeforeInPlace = {});

// Sends the file at Path and its folder's entry for it to the disk, so that they outlive a
// crash of the system too. False when that fails.
bool FlushToDisk(const AnsiString& Path);

// Copies the file From to To byte for byte, with WriteFileReplacing. Raises EFOpenError or
// EReadError when From cannot be read.
void CopyFileBytes(const AnsiString& From, const AnsiString& To);

// Every write of the functions above goes through this hook while it is set (tests: a failing
// disk, a process killed in the middle of a write). It is called like write(2) and answers like
// it: the bytes written, or -1 with errno set.
extern std::function<long(int Fd, const void* Buffer, unsigned long Count)> FileWriteHook;
