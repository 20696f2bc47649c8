// Smart edit: the attribute and value list that pops up over the main editor inside an HTML tag, from the definitions of sedit.dat.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Lists.h"

class TEditor;
class TPanel;
class TStrings;

// Positions: the tag start is the 1-based byte position of its "<" in the editor's whole text
// (CR LF counting two bytes), which is also the 0-based offset just after it; the tag length
// runs through its ">". The pop-up and its list are owned by the owner window; the editor is
// not owned.
class TSmartEdit {
public:
    // One attribute of a definition; CurrentValue is filled each time the list opens.
    struct TAttribute {
        bool HasValue = false;
        AnsiString Name;
        AnsiString CurrentValue;
        std::vector<AnsiString> Values;
    };
    // One tag definition ("[NAME]" and the attribute lines up to an empty line).
    struct TUniqueTag {
        AnsiString Name;
        bool Close = false;
        std::vector<TAttribute> Attributes;
    };

    TSmartEdit(TWinControl* AOwner, TEditor* AEditor);
    ~TSmartEdit();
    TSmartEdit(const TSmartEdit&) = delete;
    TSmartEdit& operator=(const TSmartEdit&) = delete;

    // Reads <program folder>/sedit.dat and the [SMARTEDIT] settings; a missing file is said in
    // a message and the definitions and settings held stay as they are. (The constructor reads
    // the file and the settings, and leaves the parsing for the first tag looked up.)
    void LoadDefinitions();
    // The definitions of a sedit.dat text, in file order.
    static std::vector<TUniqueTag> ParseDefinitions(TStrings* Lines);

    // The main editor's events. A key or character set to 0 is consumed.
    void KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void KeyPress(TObject* Sender, char& Key);
    void Hide(TObject* Sender = nullptr);
    bool Showing() const;

    // The pop-up and its list, made when first needed.
    TPanel* Popup();
    TListBox* List();
    // 0 the attribute list, 1 the value list.
    int Level() const { return FLevel; }
    const std::vector<TUniqueTag>& Definitions();
    // The tag found when the list last opened.
    int TagStart() const { return FTagStart; }
    int TagLength() const { return FTagLength; }

    bool UseSmartEdit = true;
    bool AutoShow = true;
    bool CloseTag = true;
    bool SelectAttr = true;
    bool SelectOne = false;  // kept; no behaviour depends on it

    // True when the text holds a Shift-JIS lead byte.
    static bool HasDoubleByte(std::string_view Text);

private:
    // Reads sedit.dat whole into Text; a missing or unreadable file is said in a message.
    static bool ReadDefinitionFile(AnsiString& Text);
    void SetDefinitions(const AnsiString& Text);
    void ReadSettings();
    // Parses the text the constructor read, at its first use.
    void ReadPendingDefinitions();
    bool FDefinitionsPending = false;
    AnsiString FPendingText;
    bool OpenList();
    // The tag around the caret as the tag reader finds it, or the comment around it, which is the
    // tag of the "[!--]" definition here: Start is the offset just after its "<", Length runs
    // from its "<" through its ">"; Comment, when given, tells whether it is a comment.
    bool MarkupAtCaret(int& Start, int& Length, bool* Comment = nullptr) const;
    // The tag around the caret (finished) or being typed before it (unfinished: a "<" and a name
    // without white space or a double-byte character up to the caret).
    void GetTagAtCaret(AnsiString& Name, AnsiString& Text, bool& Unfinished);
    // Whether the "<" at the offset Open begins a tag (Close is ">") or a comment (Close is
    // "-->") as the markup reader reads the text once Close stands at the caret.
    bool BeginsMarkup(int Open, const AnsiString& Close) const;
    bool LocateTag();
    bool FindTagDefinition(const AnsiString& Name);
    bool SelectAttribute(const AnsiString& Name);
    void InsertItem();
    void PlacePopup();
    void DrawItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    // Appends the words of one value word: the favourite colours, the classes, the IDs or the
    // word itself.
    void ExpandValue(const AnsiString& Word, TStrings* Items);
    // NAME="Value" into the tag; Empty leaves the caret between the quotes, Current selects
    // the value.
    void WriteValue(const AnsiString& Value);
    void WriteEmpty();
    void WriteCurrent();
    // Writes the current value selected, or an empty value, for "*" and value-less lists.
    void WriteCurrentOrEmpty();
    // The caret just after the ">" of a tag around it.
    void SkipTagEnd();
    void FocusEditor();

    TWinControl* FOwner;
    TPanel* FPopup = nullptr;
    TListBox* FList = nullptr;
    TEditor* FEditor;
    TAttribute FAttribute;  // the chosen attribute
    TUniqueTag FTag;        // the matched definition, with the current values
    std::vector<TUniqueTag> FTags;
    std::map<AnsiString, size_t> FIndex;  // upper-cased name -> first definition of it
    AnsiString FTagName;
    AnsiString FTagText;
    int FTagLength = 0;
    int FTagStart = 0;
    int FLevel = 0;
    TShiftState FShift = 0;
};
