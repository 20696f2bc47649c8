// What every sensor does with the shared result list and the editor's left bar: the view set-up, message rows, the row marks, the reading of the values a sensor lists and the selection of a row's value.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "html/HtmlText.h"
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
// What a fix selects for a finding: the bytes of the text its value came from (At, Length: an
// offset in the text and a byte count), with the caption and the kind (the attribute or the
// property) that its row lists.
struct TSpot {
    AnsiString Caption, Kind;
    int At = 0, Length = 0;
};
// The findings of one screen row (counted from 0), read afresh, in the order the list gives them.
using TRowSpots = std::function<void(int Row, std::vector<TSpot>& Spots)>;
// Selects in the editor the spot of the list's selected row among the findings of its screen row
// (its third sub-item): the k-th of its caption and kind, k being the number of rows above it
// that list the same row, caption and kind. KindOf tells a list row's kind. A message row selects
// nothing; false after the message box GoneMessage when the row's value is no longer there.
bool SelectSpot(TEditor* Editor, TListView* View, const TRowSpots& SpotsOf,
                const std::function<AnsiString(const TListItem*)>& KindOf, const char* GoneMessage);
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

// One value of a tag's attribute, as the markup reader reads the tag: offsets in the text read.
// Name: the index of its name among those asked for; NameAt: where the name begins; the value
// runs from ValueAt to ValueEnd, its own quotes left out (Quoted: it stood in them; a quote that
// has no partner is no part of it either); Value: those bytes; Element: the tag's element name
// as written.
struct TTagValue {
    size_t Name = 0;
    int NameAt = 0, ValueAt = 0, ValueEnd = 0;
    bool Quoted = false;
    AnsiString Value, Element;
};
// One value of a CSS property, read where CSS is: offsets in the text read. Name: the index of
// the property among those asked for; NameAt: where its name begins; the value runs from ValueAt
// to ValueEnd, the white space and comments around it left out (an empty one stands where its
// declaration ends); Value: those bytes.
struct TPropertyValue {
    size_t Name = 0;
    int NameAt = 0, ValueAt = 0, ValueEnd = 0;
    AnsiString Value;
};
// What a sensor reads of a text, and where each value found goes. Attributes: names without
// "=", upper case, matched in any letter case. Properties: CSS property names, matched as written
// or, with AnyCase, in any ASCII letter case. StyleSheet: the text is a style sheet, all of it
// CSS, which holds no tag and so no attribute; otherwise CSS is only in a tag's style attribute
// value and a style element's content, as the markup reader reads them.
struct TValueQuery {
    std::vector<std::string_view> Attributes;
    std::function<void(TTagValue&)> Attribute;
    std::vector<std::string_view> Properties;
    bool AnyCase = false;
    std::function<void(TPropertyValue&)> Property;
    bool StyleSheet = false;
};
// Calls Query.Attribute with each value of its attributes in the tags that lie whole from From
// to To of the text, as htmltext::ForEachMarkup reads them: a comment, a script, a style and a
// value hold no tag. A tag's attributes come in the order they are written, one written twice
// with both values; a name with an "=" and no value after it (the tag ends there) gives an empty
// value just after its "=", a name without "=" none. Calls Query.Property with each declaration
// of its properties (ReadDeclarations) in the first style attribute of those tags and in the
// content of the style elements they begin (up to the next tag the reader finds, else To); with
// StyleSheet, in the whole text from From to To instead, and Query.Attribute is never called.
void ReadValues(const htmltext::TTextRange& Range, int From, int To, const TValueQuery& Query,
                const htmltext::TTextKey& Key = {});
// ReadValues for attributes alone.
void ReadTagValues(const htmltext::TTextRange& Range, int From, int To, const std::vector<std::string_view>& Names,
                   const std::function<void(TTagValue&)>& Found, const htmltext::TTextKey& Key = {});
// ReadValues over the whole text of Editor.
void DocumentValues(const TEditor* Editor, const TValueQuery& Query);
// The values that DocumentValues finds whose names begin on screen row Row (from 0): the tags
// are read from the one the row begins in (a tag, and a style value in it, may run over several
// rows) to those that begin on the row; CSS from the style element the row begins in, or from
// the top of a style sheet.
void RowValues(TEditor* Editor, int Row, const TValueQuery& Query);
// DocumentValues and RowValues for attributes alone.
void DocumentTagValues(const TEditor* Editor, const std::vector<std::string_view>& Names,
                       const std::function<void(TTagValue&)>& Found);
void RowTagValues(TEditor* Editor, int Row, const std::vector<std::string_view>& Names,
                  const std::function<void(TTagValue&)>& Found);
// The screen row (from 0) that holds the text offset At.
int RowOfOffset(const TEditor* Editor, int At);
// Whether the active document is a style sheet (a ".css" file).
bool ActiveIsStyleSheet();

// Calls Found with each declaration of the properties Query.Properties in the CSS text Css, whose
// first byte is the text's offset Base, in the order written. A declaration ends at a ";" or "}"
// outside strings and comments, or at the end of Css; one that a "{" ends is a rule's selector.
// Its name runs from its start, past white space and comments, to its first ":" outside strings
// and comments, and must be a property's name as it stands: "color : red" names no "color". The
// reading stops before a declaration that begins at or after Until (counted in Css).
void ReadDeclarations(std::string_view Css, int Base, const TValueQuery& Query,
                      const std::function<void(TPropertyValue&)>& Found, size_t Until = std::string_view::npos);
// The quote clean-ups every sensor applies to a value: escaped quotes (\") when ClearEscape,
// single quotes when ClearSingleQuote, and every double quote.
AnsiString CleanValue(AnsiString Value, bool ClearEscape, bool ClearSingleQuote);
// The value of an attribute. One that stood in its own quotes keeps the quotes of the other
// kind, which are part of the name ("it's.html"), unless the user's own clean-ups remove them;
// any other value gets CleanValue.
AnsiString AttributeValue(AnsiString Value, bool Quoted, bool ClearEscape, bool ClearSingleQuote);

}  // namespace sensorrows
