// The HTML text-services object: attribute, inline-style and CSS-rule editing, relative paths, colours, width and kana, character references, attribute and link scanners.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "vcl/Classes.h"

class TEditor;

// Positions. An editor position is a 0-based byte offset into the editor's whole text in which
// every line end counts as the two bytes CR LF (the editor's SelStart). A position in a text
// string is 1-based. A tag range or rule range is (start, length): start is the 1-based position
// of the opening "<" or "{" in the editor's whole text, which is also the 0-based offset just
// after it; length runs from the opening delimiter through the closing one.
//
// The services match text, they do not parse it: substring searches on code page 932 bytes in
// which a match never begins on the second byte of a double-byte character.
class THtmlMethod {
public:
    // What the object reaches of the main window and the document manager. The main window fills
    // it in when it creates the object; a member left empty stands for "none".
    struct THost {
        // The settings file Kelvadore.ini (full path); read at every use, never cached. Empty:
        // Kelvadore.ini in the program folder.
        AnsiString SettingsFile;
        std::function<AnsiString()> ActivePath;  // full path of the active document, empty for none
        std::function<AnsiString()> CurrentDir;  // the file selector's folder
        std::function<TEditor*()> MainEditor;    // the main window's editor
    };

    explicit THtmlMethod(THost AHost = THost());
    ~THtmlMethod();
    THtmlMethod(const THtmlMethod&) = delete;
    THtmlMethod& operator=(const THtmlMethod&) = delete;

    THost Host;
    // True only while SetRuleProperty moves the editor's selection onto a rule body: caret-moved
    // handlers skip their style-inspector refresh meanwhile.
    bool UpdatingRule = false;
    // "name,value" of each attribute set through SetTagAttribute, most recent first; not saved.
    TStringList* AttributeLog() const { return FAttributeLog.get(); }

    // Most-recent-first lists: a new entry goes to the top and the list is cut to Max entries; an
    // entry equal to one in the list (letter case ignored) moves that one to the top, in the new
    // spelling, and nothing is cut.
    static void PushRecent(TStrings* List, const AnsiString& Entry, int Max);

    // Attributes, inline styles and CSS rules ---------------------------------------------------
    // Names are passed as callers write them: "HREF=" for an attribute with a value, "NOWRAP" for
    // one without. Values are always written in double quotes.
    void SetTagAttribute(TEditor* Editor, const AnsiString& Name, const AnsiString& Value, int Start, int Length);
    void SetInlineStyleProperty(TEditor* Editor, const AnsiString& Property, const AnsiString& Value, int Start,
                                int Length);
    // Rewrites the rule body laid out by the [STYLESHEET] settings; an empty value removes the
    // property. One undo step.
    void SetRuleProperty(TEditor* Editor, const AnsiString& Property, const AnsiString& Value, int Start, int Length);
    AnsiString GetAttributeValueInEditor(TEditor* Editor, const AnsiString& Name, int Start, int Length);
    static AnsiString GetAttributeValue(const AnsiString& TagText, const AnsiString& Name);
    AnsiString GetRulePropertyValue(TEditor* Editor, const AnsiString& Property, int Start, int Length);
    // Text begins with Name. End: the bytes of the name and the value (and the opening quote of
    // a quoted value), so End + 1 bytes reach through the closing quote.
    static bool FindAttributeValueEnd(const AnsiString& Text, const AnsiString& Name, int& End, bool& Quoted);
    static bool FindPropertyValueEnd(const AnsiString& Text, const AnsiString& Property, int& End);
    // Text follows a "<"; End is the 1-based position of the ">" that closes the tag.
    static bool FindTagEnd(const AnsiString& Text, const AnsiString& Element, int& End);
    AnsiString FormatDeclarationBlock(const AnsiString& Text);
    static AnsiString SetDeclaration(const AnsiString& Text, const AnsiString& Property, const AnsiString& Value);
    static AnsiString NormalizeDeclarations(const AnsiString& Text);
    static void SplitDeclarations(const AnsiString& Text, TStrings* List);
    static int FindDeclaration(TStrings* List, const AnsiString& Prefix);
    static void SplitText(const AnsiString& Text, const AnsiString& Delimiter, TStrings* List, bool TrimPieces);
    static int FirstPosition(int A, int B, int C);

    // Paths -------------------------------------------------------------------------------------
    // Folders are passed without a trailing '/', except the root "/".
    // The link from Folder (the active document's folder; empty for a document never saved, which
    // is then taken to lie in the file selector's folder after a notice unless Silent) to File.
    AnsiString MakeRelativePath(const AnsiString& Folder, const AnsiString& File, bool Silent);
    static AnsiString MakeAbsolutePath(const AnsiString& Link, const AnsiString& Folder);
    static AnsiString MakeLinkTarget(const AnsiString& DocumentPath, const AnsiString& Link, const AnsiString& Anchor);

    // Colours -----------------------------------------------------------------------------------
    // A colour value is 0x00BBGGRR (red in the lowest byte); a colour code is "#RRGGBB".
    static int HexToColor(const AnsiString& Text);  // -1 when not hexadecimal
    AnsiString ColorToHex(int Color);              // digits in the case of [HTML] ColorCodeStyle
    static AnsiString ColorNameToHex(const AnsiString& Name);
    static int ColorNameToColor(const AnsiString& Name);  // 0 for an unknown name
    static AnsiString ColorToColorName(int Color);
    static void ListColorNames(TStrings* List);
    // 0 "#RRGGBB", 1 "#RGB", 2 rgb(n,n,n), 3 rgb(n%,n%,n%), 4 a name, 5 unknown.
    static int ClassifyColorNotation(const AnsiString& Text, AnsiString& Label);
    static bool IsHexColor(const AnsiString& Text);

    // Width, kana and character references ------------------------------------------------------
    static AnsiString ToFullWidth(const AnsiString& Text);
    static AnsiString ToHalfWidth(const AnsiString& Text);
    static AnsiString ToHiragana(const AnsiString& Text);
    static AnsiString ToKatakana(const AnsiString& Text);
    // By the rows of the settings list [SPECIALWORDLIST] ("name,reference,character").
    AnsiString EncodeSpecialWords(const AnsiString& Text);
    AnsiString DecodeSpecialWords(const AnsiString& Text);

    // The main window's conversion commands: the editor's selection is converted in place and
    // left selected; nothing happens without a selection.
    enum TSelectionConversion {
        scUpperCase, scLowerCase, scSpecialWords, scNormalWords, scHalfWidth, scFullWidth, scKatakana, scHiragana
    };
    void ConvertSelection(TEditor* Editor, TSelectionConversion Conversion);

    // Attribute-value and link scanners ---------------------------------------------------------
    // Names carry their "=" ("HREF="); the collectors append in document order and return whether
    // the list holds anything afterwards.
    bool CollectAttributeValuesFromFile(const AnsiString& FileName, const AnsiString& Name, TStrings* List);
    bool CollectAttributeValues(TEditor* Editor, const AnsiString& Name, TStrings* List);
    bool CollectAnchorNames(const AnsiString& FileName, TStrings* List);
    // Element in upper case without "<" ("LINK"). The active document is read from the main editor.
    bool CollectTagAttributeValues(const AnsiString& FileName, const AnsiString& Element, const AnsiString& Name,
                                   TStrings* List);
    // Appends "value|local path" for each value of Name (upper case) on Line, "value|" for a value
    // that names no local file.
    void CollectLinkTargets(const AnsiString& Line, const AnsiString& Name, TStrings* List);
    // Rewrites every local link of the lines into a "file://" address of the file (preview copy).
    void AbsolutizeLinks(TStrings* Lines);

private:
    AnsiString SettingsFile() const;
    int ReadSetting(const AnsiString& Section, const AnsiString& Key, int Default) const;
    void ReadSettingList(const AnsiString& Section, TStrings* List) const;
    AnsiString ActivePath() const;
    // A lone attribute name in the letter case of [HTML] TagFormat.
    AnsiString FormatAttributeName(const AnsiString& Name) const;
    // The declarations laid out as a rule body by the [STYLESHEET] settings.
    AnsiString LayoutRuleBody(TStrings* Declarations) const;
    // The rows of the special-word list that the conversions use: (character, reference).
    std::vector<std::pair<AnsiString, AnsiString>> ReadSpecialWords();
    void CollectFromText(const AnsiString& Text, const AnsiString& Name, TStrings* List);

    std::unique_ptr<TStringList> FAttributeLog;
};

// In every line, every occurrence of Find (at a character start) is replaced by Replacement; the
// search goes on after the inserted text. An empty Find changes nothing.
void ReplaceInLines(TStrings* Lines, const AnsiString& Find, const AnsiString& Replacement);
