// The document file format and the names around saving: lines with CR LF, trimmed line ends, backup names, proposed names.
#pragma once

#include "vcl/Classes.h"

namespace docfile {

// The bytes of a document file: Text split at CR LF, a lone CR and a lone LF, every line
// followed by CR LF (an empty text gives no bytes). With Trim, every line first loses its
// trailing bytes up to 0x20; a Shift-JIS trail byte is never in that range.
AnsiString DocumentBytes(const AnsiString& Text, bool Trim);
// Line less its trailing bytes up to 0x20.
AnsiString TrimLineEnd(const AnsiString& Line);
// Trims every line of List in place.
void TrimLineEnds(TStrings* List);
// Text with every line trimmed; its line ends as they were.
AnsiString TrimTextLines(const AnsiString& Text);

// The backup copy beside Base: "~" after the dot of the extension (index.htm -> index.~htm),
// appended when the name has none (README -> README~).
AnsiString BackupFileName(const AnsiString& Base);
// Folder + "/newfile." + Ext, or "/newfile(n)." + Ext with the smallest n whose file does not
// exist when that one does.
AnsiString ProposedFileName(const AnsiString& Folder, const AnsiString& Ext);
// Path with "." + Ext appended when its file name (the folders do not count) has no dot.
AnsiString WithDefaultExtension(const AnsiString& Path, const AnsiString& Ext);
// The folder part of a path without its trailing '/' (the root keeps it); empty for a name
// without folder.
AnsiString FolderOf(const AnsiString& Path);

// Writes Text as a document file at Path (replacing it as one step, see WriteFileReplacing).
// Raises an EStreamError when it cannot.
void WriteDocument(const AnsiString& Path, const AnsiString& Text, bool Trim = false);

}  // namespace docfile
