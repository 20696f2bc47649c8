// Streams as hexadecimal text lines, and such lines kept under one key name of an INI file.
#pragma once

#include "vcl/Classes.h"

// Replaces the lines of Strings by the bytes of Stream from its position to its end, two
// upper-case hexadecimal digits a byte, 32 bytes (64 digits) a line; the last line may be shorter.
void StreamToStrings(TStream* Stream, TStrings* Strings);
// Writes the bytes that the lines spell; a malformed pair gives 0 and an odd last digit is read
// alone.
void StringsToStream(TStrings* Strings, TStream* Stream);

// In section Section of the INI file FileName: key Ident + "_c" holds the number of lines,
// keys Ident + "_d0", "_d1" ... the lines. Keys of surplus old lines are deleted; an empty stream
// deletes the count key too.
void IniWriteStream(TStream* Stream, const AnsiString& FileName, const AnsiString& Section, const AnsiString& Ident);
// Appends the stored bytes to Stream; nothing when the count key is missing or 0.
void IniReadStream(TStream* Stream, const AnsiString& FileName, const AnsiString& Section, const AnsiString& Ident);
