// String and file helpers of the class library layer, double-byte aware under code page 932.
#pragma once

#include <ctime>

#include <cstdint>
#include <string_view>
#include <vector>

#include "vcl/System.h"

AnsiString AnsiUpperCase(const AnsiString& s);
AnsiString AnsiLowerCase(const AnsiString& s);
int AnsiCompareText(const AnsiString& a, const AnsiString& b);
int AnsiCompareStr(const AnsiString& a, const AnsiString& b);
bool AnsiSameText(const AnsiString& a, const AnsiString& b);

// The class library's lead-byte set of the system code page.
bool IsLeadByte(unsigned char c);
// S without its leading and trailing bytes up to 0x20 (blanks and control characters).
AnsiString Trim(std::string_view S);
// 0-based index of the first occurrence of Sub in S at or after From that begins on a character
// start (never on a trail byte), or npos; From must be a character start. An empty Sub is never
// found.
size_t AnsiFind(std::string_view S, std::string_view Sub, size_t From = 0);

// Character-aware searching. A trail byte of code page 932 may equal any byte from 0x40 to 0x7E
// ('@', letters, '[', '\\', ']', '^', '_', '`', '{', '|', '}', '~'), so every search for such a
// character or a text steps by character. S is taken to begin on a character start; a From or
// Before given must be a character start too. Results are 0-based byte offsets or npos.
//
// The byte length of the character that starts at I of S: 2 for a lead byte followed by another
// byte, else 1.
size_t AnsiCharLen(std::string_view S, size_t I);
// The first single-byte character C at or after From.
size_t AnsiFindChar(std::string_view S, char C, size_t From = 0);
// The first single-byte character at or after From that is one of Chars (single-byte characters).
size_t AnsiFindFirstOf(std::string_view S, std::string_view Chars, size_t From = 0);
// The last occurrence of Sub (of C) that begins at or before Before; an empty Sub is never found.
size_t AnsiRFind(std::string_view S, std::string_view Sub, size_t Before = std::string_view::npos);
size_t AnsiRFindChar(std::string_view S, char C, size_t Before = std::string_view::npos);
// The last single-byte character that is one of Chars.
size_t AnsiFindLastOf(std::string_view S, std::string_view Chars);
// True when S ends with Suffix and the suffix begins on a character start.
bool AnsiEndsWith(std::string_view S, std::string_view Suffix);
// The pieces of S between the separators Sep: n separators give n + 1 pieces (an empty S gives
// one empty piece).
std::vector<AnsiString> AnsiSplit(std::string_view S, char Sep);
// Every occurrence of Find in S, left to right, replaced by Replacement; the search goes on after
// the inserted text, so a replacement is never searched again. An empty Find changes nothing.
AnsiString AnsiReplace(std::string_view S, std::string_view Find, std::string_view Replacement);

// Paths are code page 932 byte strings with '/' as the separator.
constexpr char PathDelim = '/';
bool FileExists(const AnsiString& path);
bool DirectoryExists(const AnsiString& path);
// Creates one folder level; false when it could not, also when the folder already exists.
bool CreateDir(const AnsiString& path);
bool DeleteFile(const AnsiString& path);
// Gives a file or folder a new name (replacing a file of that name); true when it did.
bool RenameFile(const AnsiString& OldName, const AnsiString& NewName);
AnsiString ExtractFilePath(const AnsiString& path);  // up to and including the last '/'
AnsiString ExtractFileName(const AnsiString& path);
AnsiString ExtractFileExt(const AnsiString& path);   // from the last '.' of the name, or empty
// One entry of a folder, or the state of one path.
struct TDirEntry {
    AnsiString Name;
    bool Directory = false;
    bool Special = false;     // neither a folder nor a regular file: a pipe, a device, a socket
    bool Link = false;        // the entry itself is a symbolic link
    bool ExactName = true;    // Name is the entry's own name (it has a code page 932 form)
    int64_t Size = 0;         // bytes
    int64_t WriteTime = 0;    // last write, seconds since 1970-01-01 UTC
    uint64_t Device = 0, Inode = 0;  // the file's identity, links followed
};
// The entries of a folder ("." and ".." left out), in the file system's order, links followed
// for Directory and Size; empty when the folder cannot be read.
std::vector<TDirEntry> ListDirectory(const AnsiString& Folder);
// The state of Path, links followed; false when it does not exist.
bool FileStatus(const AnsiString& Path, TDirEntry& Entry);

// Formats a date and time by the class library's date-time format: yyyy and yy the year, mm and m
// the month (the minutes right after h or hh), dd and d the day, hh and h the hour of 24, nn and
// n the minutes, ss and s the seconds (the doubled letters with a leading zero), "/" and ":"
// the date and time separators, text in single or double quotes copied as it stands, anything
// else copied.
AnsiString FormatDateTime(const AnsiString& Format, const struct tm& Time);

// Path made absolute against the working folder, with "." and ".." steps resolved.
AnsiString ExpandFileName(const AnsiString& path);
bool ForceDirectory(const AnsiString& path);  // creates one folder level; true when it exists afterwards
// The system's encoding of a program path, for calls into the operating system.
std::string SysPath(const AnsiString& path);
// A path given by the system (command line, file dialogs) as a program path.
AnsiString FromSystemPath(const std::string& path);
