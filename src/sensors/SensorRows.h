// What every sensor does with the shared result list and the editor's left bar: the view set-up, message rows and the row marks.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "vcl/System.h"

class TEditor;
class TListItem;
class TListView;
class TPopupMenu;

namespace sensorrows {

// A message row's picture: the row carries a message in its caption instead of a finding.
constexpr int kMessageImage = -2;

// Prepares the list for a sensor: its pop-up menu, the captions of its first columns, the view
// style of Section's ViewStyle key (report unless it is 0), the small pictures; no rows.
void SetupView(TListView* View, TPopupMenu* Menu, std::initializer_list<const char*> Captions, const char* Section);
// Empties the list and shows Text as its only row, in grey, with those sub-items.
void ShowMessage(TListView* View, const AnsiString& Text, std::initializer_list<AnsiString> SubItems = {});
// The list's text colour while it shows findings.
void ShowFindings(TListView* View);
// The text of a row's sub-item; empty when the row or the sub-item is not there.
AnsiString SubItem(const TListItem* Row, int Index);
// Removes the sensors' marks 10 to 14 from every screen row of the editor.
void ClearRowMarks(TEditor* Editor);
// Selects in the editor the value of the list's selected row: its caption on the screen row of
// its third sub-item (or on the rows that continue its line), the k-th occurrence there when k rows above list the same value on that
// row. False after the message box GoneMessage when the value is no longer there.
bool SelectValue(TEditor* Editor, TListView* View, const char* GoneMessage);
// A screen row and the rows that continue its line (a wrapped line's later rows), joined: a tag
// or value that the wrap cuts is read whole. Starts receives each row's offset in the result.
AnsiString LineFromRow(const TEditor* Editor, int Row, std::vector<size_t>* Starts = nullptr);
// Whether a sensor's left-bar filter VisibleType (0 errors, 1 errors and normal values, 2 all)
// lets a mark of Kind (0 to 4: error, warning, normal, notice, other) through.
bool MarkAdmitted(int VisibleType, int Kind);
// Puts mark 10 + Kind on screen row Row (counted from 1) when UseLeftBar is on and the filter
// admits it; rows outside the text are passed over.
void SetRowMark(TEditor* Editor, bool UseLeftBar, int VisibleType, int Row, int Kind);

// The documents whose automatic check runs while a sensor's AutoRecheckLimited is set.
constexpr const char* kTargetExtensions = "*.htm;*.html;*.shtm;*.shtml;*.css;";
// Whether Path's extension, lower-cased and with its dot, is one of kTargetExtensions; a path
// without an extension never is.
bool IsCheckTarget(const AnsiString& Path);
// The message of an automatic check declined for the document's extension, and the note on
// the target list that goes with it.
constexpr const char* kSkipped = "検査処理をスキップしました。";
AnsiString TargetNote();
// Plays the sensor's alert without waiting, when it is on and its file exists.
void PlayAlert(bool SoundNotify, const AnsiString& SoundFilePath);

// One value found by a row scanner. At: the byte offset in the row where the attribute's or
// property's name begins; Value: as written, quotes and blanks as the scanner leaves them;
// Quoted: the value stood in its own quotes, which Value leaves out.
struct THit {
    size_t At;
    AnsiString Value;
    bool Quoted = false;
};
// Every value of Attribute (upper case, with its "=") written behind a blank (a tab counts as
// one) in the row, in any letter case; a quoted value comes without its quotes. The scan stops
// at the first value that does not end in the row.
void ScanAttribute(std::string_view Row, std::string_view Attribute, std::vector<THit>& Hits);
// Every value of the CSS Property written right after one of the characters of Before; the
// value runs from the name's ":" to the first ";" or "}" after the name and is trimmed. Each
// occurrence is taken in turn, so a property written twice in a rule lists both values. AnyCase:
// the name matches in any letter case, else only as written. Strict: an occurrence not directly
// followed by ":" (an HTML attribute of the same name, "color : red") is passed over; otherwise
// it is taken when a ":" follows the name anywhere later in the row, and ends the scan when none
// does.
void ScanProperty(std::string_view Row, std::string_view Property, std::string_view Before, bool AnyCase, bool Strict,
                  std::vector<THit>& Hits);
// The quote clean-ups every sensor applies to a value: escaped quotes (\") when ClearEscape,
// single quotes when ClearSingleQuote, and every double quote.
AnsiString CleanValue(AnsiString Value, bool ClearEscape, bool ClearSingleQuote);
// The value of an attribute hit. One that stood in its own quotes keeps the quotes of the other
// kind, which are part of the name ("it's.html"), unless the user's own clean-ups remove them;
// any other value gets CleanValue, which is there for values written inside script strings.
AnsiString HitValue(THit&& Hit, bool ClearEscape, bool ClearSingleQuote);

}  // namespace sensorrows
