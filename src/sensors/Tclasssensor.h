// The class sensor: every CLASS and ID value of the active document's tags, looked up among the selectors of the document and of the style sheets it links, listed, marked and fixed through the class and ID dialogs.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/System.h"

class TEditorEx;
class TListView;
class TStrings;

class TClassSensor {
public:
    TClassSensor(TEditorEx* AEditor, TListView* AListView);
    TClassSensor(const TClassSensor&) = delete;
    TClassSensor& operator=(const TClassSensor&) = delete;

    TEditorEx* Editor;
    TListView* ListView;
    bool TagId = true, TagClass = true;
    struct TOption {
        bool AutoRecheck = true, AutoRecheckLimited = true, AutoSwitch = false, ClearEscape = false,
             ClearSingleQuote = false, SkipDollar = false, SoundNotify = false, UseLeftBar = false;
        int32_t VisibleType = 0;
        AnsiString SoundFilePath;
    };
    TOption Options;
    int32_t UndefinedCount = 0, DefinedCount = 0;

    // One value found. Element: the tag's element name as written; Kind: "CLASS" or "ID"; Row:
    // the screen row where the attribute's name begins, counted from 1; At and Length: the bytes
    // of the text that Value came from (one class of a value that lists several).
    struct TItemInfo {
        AnsiString Value, Element, Kind;
        int32_t Row = 0;
        int32_t At = 0, Length = 0;
    };
    // One comma-separated piece of a rule head and the file it came from.
    struct TPocket {
        AnsiString Path, Selector;
    };

    void SetupView();
    void Check(bool Forced);
    void LoadOptions();
    // Selects the selected row's value in the editor; false (after a message) when it is gone.
    bool SelectItem();
    // Replaces the value through the class or ID dialog; true when the document changed.
    bool ModifyItem();
    // The value picked in the class or ID dialog, the document unchanged.
    bool GetReplacement(AnsiString& Text);

    // The rule heads of one file into the class and ID selectors.
    static void AddSelectors(TStrings* Heads, const AnsiString& Path, std::vector<TPocket>& Classes,
                             std::vector<TPocket>& Ids);
    // The values of the CLASS and ID attributes (as far as TagClass and TagId ask for them) of the
    // document's tags, or of those whose names begin on screen row Row (from 0) when Row is not
    // negative: row by row, on a row the classes before the IDs, each in the order written; a
    // value that lists several classes gives each one.
    void ScanTags(int Row, std::vector<TItemInfo>& Items) const;
    // What the active document defines and where: the class and ID selectors of the document
    // and of its linked style sheets, in that order.
    void CollectSelectors(std::vector<TPocket>& Classes, std::vector<TPocket>& Ids) const;
    // The check without its rows: the values of the document in the order found and, for each,
    // the path of the file defining it (null when none does), pointing into Classes or Ids.
    void Survey(std::vector<TItemInfo>& Items, std::vector<const AnsiString*>& Where, std::vector<TPocket>& Classes,
                std::vector<TPocket>& Ids);
    // For each value, the path of the first selector defining it ("." or "#" and the value, else
    // the element, "." or "#" and the value), null when none does.
    static void LookUp(const std::vector<TItemInfo>& Items, const std::vector<TPocket>& Classes,
                       const std::vector<TPocket>& Ids, std::vector<const AnsiString*>& Where);
    // The key a selector defines: its text before any ":" and then before any blank.
    static AnsiString SelectorKey(const AnsiString& Selector);

    void ClearRowMarks();
    // Row counts from 1; Kind 0 undefined, 2 defined.
    void SetRowMark(int Row, int Kind);

    static constexpr int kDefinedImage = 14;
    static constexpr int kUndefinedImage = 15;

private:
    void ScanDocument();
    void AddResult(bool Defined, const TItemInfo& Item, const AnsiString& Where);
    bool AskValue(AnsiString& Result);
};
