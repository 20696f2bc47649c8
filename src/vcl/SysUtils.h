// String and file helpers of the class library layer, double-byte aware under code page 932.
#pragma once

#include "vcl/System.h"

AnsiString AnsiUpperCase(const AnsiString& s);
AnsiString AnsiLowerCase(const AnsiString& s);
int AnsiCompareText(const AnsiString& a, const AnsiString& b);
int AnsiCompareStr(const AnsiString& a, const AnsiString& b);
bool AnsiSameText(const AnsiString& a, const AnsiString& b);

// The class library's lead-byte set of the system code page.
bool IsLeadByte(unsigned char c);

// Paths are code page 932 byte strings with '/' as the separator.
constexpr char PathDelim = '/';
bool FileExists(const AnsiString& path);
bool DirectoryExists(const AnsiString& path);
bool DeleteFile(const AnsiString& path);
AnsiString ExtractFilePath(const AnsiString& path);  // up to and including the last '/'
AnsiString ExtractFileName(const AnsiString& path);
AnsiString ExtractFileExt(const AnsiString& path);   // from the last '.' of the name, or empty
// The system's encoding of a program path, for calls into the operating system.
std::string SysPath(const AnsiString& path);
// A path given by the system (command line, file dialogs) as a program path.
AnsiString FromSystemPath(const std::string& path);
