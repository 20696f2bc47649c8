// Writing whole files safely: a replacement that is either complete or absent, and a byte-for-byte copy.
#pragma once

#include <functional>
#include <string_view>

#include "vcl/System.h"

// Replaces the file at Path by Bytes. The bytes go to a temporary file beside the target (the
// final target of a symbolic link), are flushed to the disk, and the temporary file takes the
// target's place by a rename, with the target's permissions and owner; the old file stays
// whole until then. Where no temporary file can be made beside it (a folder that lets the file
// be written but nothing be created) or the file has further hard links, it is written in
// place. Raises EFCreateError when the file cannot be created or opened, EWriteError when a
// write, the flush or the replacement fails; a failed replacement leaves the old file and no
// temporary file behind.
void WriteFileReplacing(const AnsiString& Path, std::string_view Bytes);

// Copies the file From to To byte for byte, with WriteFileReplacing. Raises EFOpenError or
// EReadError when From cannot be read.
void CopyFileBytes(const AnsiString& From, const AnsiString& To);

// Every write of the two functions above goes through this hook while it is set (tests: a
// failing disk). It is called like write(2) and answers like it: the bytes written, or -1 with
// errno set.
extern std::function<long(int Fd, const void* Buffer, unsigned long Count)> FileWriteHook;
