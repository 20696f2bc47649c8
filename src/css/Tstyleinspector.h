// The style inspector: a property grid filled from a definition set (Inspector/<set>.si) that shows and edits the CSS rule around an editor's caret.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Grids.h"
#include "vcl/Lists.h"

class TEditor;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class THtmlMethod;

class TStyleInspector {
public:
    // One property row; row i of the grid shows Rows[i].
    struct TSheet {
        std::unique_ptr<TStringList> ValueList = std::make_unique<TStringList>();  // candidates, file order
        AnsiString Name;    // as the definition file writes it
        AnsiString Value;   // in the rule at the caret, without "!important"; empty when unset
        bool Important = false;
        bool IsColor = false;
        bool Priority = false;  // pinned in priority.ini
    };

    // The display settings, one copy for the whole program; every load reads them again.
    struct TDisplayOptions {
        AnsiString Face = "ＭＳ ゴシック";
        TColor NormalFontColor = clWindowText, NormalBackColor = clWindow;
        bool BoldNormal = false, ItalicNormal = false;
        TColor PriorityFontColor = clWindowText, PriorityBackColor = clWindow;
        bool BoldPriority = true, ItalicPriority = false;
        TColor ActiveFontColor = clBlue, ActiveBackColor = clWindow;
        bool BoldActive = false, ItalicActive = false;
        bool AutoActive = true, ShowLeftPanel = false, ActiveLimited = false;
    };
    static TDisplayOptions Options;

    // Builds the grid and its companions inside Panel, owned by Owner, for the text of Editor
    // (not owned), then loads the definition set.
    TStyleInspector(TComponent* Owner, TPanel* Panel, TEditor* Editor);
    ~TStyleInspector();
    TStyleInspector(const TStyleInspector&) = delete;
    TStyleInspector& operator=(const TStyleInspector&) = delete;

    std::vector<std::unique_ptr<TSheet>> Rows;
    TStringGrid* Grid = nullptr;         // run-time name "StyleInspector"
    TSpeedButton* DropButton = nullptr;
    TListBox* DropList = nullptr;
    TPanel* DropPanel = nullptr;
    TPanel* HintPanel = nullptr;
    TEditor* Editor = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    bool ServesMain = false;  // the editor belongs to the main window: the inspector switches its pages
    bool Writing = false;     // a value is being written into the document
    // The panel whose caption shows the set's name and status (the main window's
    // StyleInspectorTitlePanel by default); null for none.
    TPanel* TitlePanel = nullptr;
    // The text services that write rules; the main window's by default.
    THtmlMethod* Html = nullptr;

    // Definitions -----------------------------------------------------------------------------
    // Writes the name column's width to [STYLEINSPECTOR] SplitWidth (raises the settings file's
    // write error); the destructor does it unless it was done.
    void SaveSplitWidth();
    void LoadDefinition();
    void Reload() { LoadDefinition(); }
    static void LoadOptions();
    void SetPriority(int Row, bool Pinned);
    TSheet* FindSheet(const AnsiString& Name) const;
    static bool IsColorProperty(const AnsiString& Name);
    void ClearRows();
    void ClearValues();
    // A definition line as its name and values (the rules of the definition file).
    static void ParseDefinitionLine(const AnsiString& Line, AnsiString& Name, TStrings* Values);
    // The definition lines of a set's text: after the first "[CSS]" line up to the first empty
    // line; false when no "[CSS]" line exists.
    static bool DefinitionLines(TStrings* Lines, std::vector<AnsiString>& Definitions);

    // The grid and the rule at the caret --------------------------------------------------------
    void ReflectCaret(int SwitchPages);
    void PlaceDropButton();
    void PlaceDropList();
    void FitValueColumn();
    void ClearProperty(const AnsiString& Name);
    void ClearAllProperties();
    void ShowOptions(TComponent* Owner);
    // Writes Value as Name's declaration in the rule at the caret (an empty one removes it);
    // false when the value was refused with a message and nothing was written.
    bool WriteProperty(const AnsiString& Name, AnsiString Value);
    // A value as the one line a declaration holds: each line break (CR LF, CR or LF) becomes a blank.
    static AnsiString OneLineValue(const AnsiString& Value);
    // Why Value (one line) cannot stand as a declaration's value, empty when it can: a ";", "{"
    // or "}" outside quoted strings and comments would end the declaration or the rule, and a
    // quote, parenthesis or comment left open would take in the rest of the rule.
    static AnsiString ValueFault(const AnsiString& Value);
    void ShowRuleValue(const AnsiString& Name, const AnsiString& Value);
    void ShowDropList();
    AnsiString EditValueWithDialog(const AnsiString& Token, const AnsiString& Current);
    void EditCurrentValue();
    void ToggleImportant();
    void Reformat();
    void UpdateHint();
    void DrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
    // The property row of grid row Row, null for the empty row of a set without properties.
    TSheet* SheetAt(int Row) const;
    // The current row's name; empty without a property row.
    AnsiString CurrentName() const;

private:
    struct TCellValue {
        AnsiString Value;
        bool Important = false;
    };
    static TCellValue SplitImportant(const AnsiString& Value);
    // False, after telling the user why, when Value (one line) cannot be written.
    static bool AcceptValue(const AnsiString& Value);
    // Sets every row's value and value cell, redrawing only what changes.
    void ApplyValues(const std::vector<TCellValue>& Values);
    void BuildControls(TComponent* Owner, TPanel* Panel);
    void BuildMenu(TPanel* Panel);
    void MenuPopup();
    void SetStatus(const AnsiString& Caption, const AnsiString& Title);
    void DropListClick();
    void DropListExit();
    void DrawDropItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    void GridMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void GridMouseMove(TShiftState Shift, int X, int Y);
    void GridKeyDown(WORD& Key, TShiftState Shift);
    bool DocumentQualifies() const;
    // Whether the editor's whole text is CSS: the main window's active document when it is a
    // style sheet, or the rules of another window. A page's rules lie in its style elements.
    bool ReadsStyleSheet() const;
    bool FindRule(int& Start, int& Length) const;
    void SwitchPage(int Page);
    TPanel* FPanel = nullptr;
    std::unique_ptr<THtmlMethod> FOwnHtml;  // when no main window lends its own
    std::unordered_map<AnsiString, std::vector<int>> FRowsByName;  // exact names
    std::vector<TMenuItem*> FItems;  // the context menu's items, in order
    std::unique_ptr<TBitmap> FImportantIcon;
    // A name cell's pixels by its text and look: greying the grid at every rule border redraws
    // each visible name, which then is a copy instead of a fill and a text output.
    struct TNameLook {
        TColor Font;
        TColor Back;
        TFontStyles Style;
        bool Important;
    };
    TBitmap* NameCell(TCanvas* Canvas, const AnsiString& Text, const TNameLook& Look, int Width, int Height);
    std::unordered_map<std::string, std::unique_ptr<TBitmap>> FNameCells;
    std::string FNameKey;
    bool FSplitSaved = false;
};
