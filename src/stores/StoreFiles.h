// What the personal stores share: time-stamped names, the refused-characters warning, safe renames and folder walks.
#pragma once

#include <ctime>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/System.h"

namespace stores {

// The title of the stores' warnings and questions.
extern const char* const kTitle;

// The local time as "yymmddhhnnss".
AnsiString TimeStamp(std::time_t Time);
// The local time as "yyyy/mm/dd hh:nn:ss" (the favourites' Date).
AnsiString DateTimeText(std::time_t Time);
// Folder + "/" + the current local time as "yymmddhhnnss" + Ext, a name that no file or folder
// there has yet: when the second is taken, the next free second is used.
AnsiString FreeTimeStampedPath(const AnsiString& Folder, const AnsiString& Ext);

// Lead, two line breaks, three ideographic spaces and a blank, and the characters that names
// may not hold, separated by blanks.
AnsiString RefusedCharactersWarning(const AnsiString& Lead);

// Gives a file or folder a new name in the same place, never replacing what has that name;
// false when it could not.
bool RenameNoReplace(const AnsiString& OldPath, const AnsiString& NewPath);

// The sub-folders of Folder in the file system's order.
std::vector<AnsiString> SubFolders(const AnsiString& Folder);
// Names sorted without regard to letter case.
void SortNoCase(std::vector<AnsiString>& Names);
// The names of Folder's files and sub-folders with the extension Ext (letter case ignored),
// each sorted without regard to letter case.
void ListSorted(const AnsiString& Folder, const AnsiString& Ext, std::vector<AnsiString>& Files,
                std::vector<AnsiString>& Folders);

// A plain name of a file with the extension Ext (letter case ignored): not empty, no folder
// part ("/"), no backslash that stands as a character of its own (a second byte of a
// double-byte character may be 0x5C), not "." or "..".
bool IsPlainFileName(const AnsiString& Name, const AnsiString& Ext);

// An order list (one file name a line) against the files a folder holds. Names: the entries that
// are plain names (IsPlainFileName) of one of Files, in the entries' order, each file once and
// spelled as the file is (letter case ignored in the comparison); then Added, the files that no
// entry names, in Files' order. Removed: the entries that were left out.
struct TOrder {
    std::vector<AnsiString> Names, Added, Removed;
};
TOrder ReconcileOrder(const TStrings& Files, const TStrings& Stored, const AnsiString& Ext);

// Remembers the folders being walked, so that a link back up the tree ends the walk there.
class TFolderWalk {
public:
    // False when Folder is already being walked (or cannot be read); else it is entered.
    bool Enter(const AnsiString& Folder);
    void Leave(const AnsiString& Folder);

private:
    std::set<std::pair<uint64_t, uint64_t>> FActive;
};

// Appends a named menu item (no name when Name is empty) with its shortcut and click.
TMenuItem* AddMenuItem(TComponent* Owner, TMenuItem* Parent, const char* Name, const char* Caption, TShortCut Key,
                       TNotifyEvent Click);

// The frame of the stores' windows: a status bar of one panel along the bottom, a tool bar with
// captions along the top, and a borderless panel on the left (before its splitter).
TStatusBar* AddStatusBar(TForm* Form, int PanelWidth);
TToolBar* AddCaptionToolBar(TForm* Form);
TPanel* AddLeftPanel(TForm* Form, const char* Name, int Width);

// The folder part of a path (without the last '/') and the last part.
AnsiString FolderOf(const AnsiString& Path);
AnsiString NameOf(const AnsiString& Path);
// The name without its extension (from the last '.').
AnsiString WithoutExt(const AnsiString& Name);

}  // namespace stores
