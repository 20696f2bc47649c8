// The mounted volumes and the few facts of a file the file selector asks the system for.
#pragma once

#include <vector>

#include "vcl/System.h"

// The mount points of the machine's ready volumes, "/" first, the others in the system's order.
std::vector<AnsiString> MountedVolumes();
// Whether this user may write the file (false when it is missing).
bool UserCanWrite(const AnsiString& Path);
// Whether Path is a program: a regular file this user may run whose content starts with an ELF
// header or "#!".
bool IsProgramFile(const AnsiString& Path);
