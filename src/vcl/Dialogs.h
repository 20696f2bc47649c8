// Common dialogs of the class library that tests can answer: folder choice.
#pragma once

#include <functional>

#include "vcl/System.h"

// Lets the user choose a folder, starting at Initial (may be empty); true with the folder in
// Directory, false when cancelled. Tests replace SelectDirectoryHandler to answer it.
bool SelectDirectory(const AnsiString& Caption, const AnsiString& Initial, AnsiString& Directory);
extern std::function<bool(const AnsiString& Caption, const AnsiString& Initial, AnsiString& Directory)>
    SelectDirectoryHandler;
