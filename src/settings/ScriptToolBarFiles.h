// The files behind the script tool bar: the scripts in kvs/user, their order user.lst and their data user.dat.
#pragma once

#include <vector>

#include "vcl/System.h"

// The user folder (kvs/user) holds one .kvs file per button; user.lst (one file name a line,
// CR LF) orders them; user.dat keeps per file name the button's Title, Comment and Icon. Only
// plain names of .kvs files lying in the user folder count as scripts: nothing here reaches
// a file elsewhere.
namespace scripttoolbar {

constexpr int kDefaultIcon = 57;

// A plain .kvs file name: no folder part, no "..", not empty.
bool IsScriptName(const AnsiString& Name);
// The scripts in button order: user.lst's entries that name scripts of the folder, then the
// scripts it does not name, in the folder's order. Without user.lst the folder is made when
// missing and its listing becomes the order, saved as user.lst (a failed save changes nothing
// else).
std::vector<AnsiString> LoadOrder(const AnsiString& UserFolder);
// Writes user.lst; raises EFCreateError or EWriteError when it cannot.
void SaveOrder(const AnsiString& UserFolder, const std::vector<AnsiString>& Names);

}  // namespace scripttoolbar
