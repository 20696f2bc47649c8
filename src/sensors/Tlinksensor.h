// The link sensor: every link of the active document resolved against its folder, looked up on disk (letter case and anchors included), listed, marked and fixed through the value dialogs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "sensors/SensorRows.h"
#include "vcl/System.h"

class TEditorEx;
class TListView;
struct TDirEntry;

class TLinkSensor {
public:
    TLinkSensor(TEditorEx* AEditor, TListView* AListView);
    ~TLinkSensor();
    TLinkSensor(const TLinkSensor&) = delete;
    TLinkSensor& operator=(const TLinkSensor&) = delete;

    TEditorEx* Editor;
    TListView* ListView;
    bool TagHref = true, TagBackGround = false, TagSrc = true, TagDynsrc = true, TagAction = true;
    bool CssBackGroundImage = false, CssListStyleImage = false, CssCursor = false, CssContent = false,
         CssBehavior = false, CssCueAfter = false, CssCueBefore = false, CssPlayDuring = false;
    bool VisibleNormal = true, VisibleNoFile = true, VisibleNoAnchor = true, VisibleCantCheck = true,
         VisibleUrl = true, VisibleMail = true, VisibleJavaScript = true, VisibleEmpty = true;
    struct TOption {
        bool AutoRecheck = true, AutoRecheckLimited = true, AutoSwitch = false, MissPath = true,
             MissPathAsError = false, ClearEscape = false, ClearSingleQuote = false, SkipDollar = false,
             SoundNotify = false, UseLeftBar = false;
        int32_t VisibleType = 0;
        AnsiString SoundFilePath;
    };
    TOption Options;
    int32_t Errors = 0, Normals = 0, Others = 0;

    // One link of a scan. Line: the screen row where its name begins, counted from 1; Path empty
    // when the value names no local file; At: the byte where its name begins; ValueAt and
    // ValueLength: the bytes that Value came from (inside the parentheses of a url()); offsets
    // in the document.
    struct TItemInfo {
        AnsiString Value, Path, Attribute;
        int32_t Line = 0;
        size_t At = 0;
        int32_t ValueAt = 0, ValueLength = 0;
    };
    // The folder that relative values are resolved against: the active document's, set by each
    // check.
    AnsiString Folder;

    void SetupView();
    void Check(bool Forced);
    void LoadOptions();
    // Select the selected row's link in the editor; false (after a message) when it is gone.
    bool SelectItem();
    // Fix the selected row's link through its value dialog; true when the document changed.
    bool ModifyItem();
    // As ModifyItem, but the new value goes to Text and the document stays as it is.
    bool GetReplacement(AnsiString& Text);

    // The links of the document, or of screen row Row (from 0) alone when it is not negative: row
    // by row, on a row the attributes in the order HREF, SRC, BACKGROUND, DYNSRC, ACTION, then
    // the properties, each in the order written. An attribute is read as its tag is read; a
    // property (matched only as written) only where CSS is: a style attribute, a style element,
    // a style sheet.
    void Scan(int Row, std::vector<TItemInfo>& Items) const;
    // The link of one attribute value read by the markup reader, Attribute its name in capitals.
    TItemInfo TagItem(const sensorrows::TTagValue& Value, const AnsiString& Attribute) const;
    // The link of one property value read where CSS is (Property its name as the sensor lists it):
    // the inside of the url() that ends the value, within its quotes when it is written as a
    // string; false when the value ends in none.
    bool CssItem(const sensorrows::TPropertyValue& Value, const AnsiString& Property, TItemInfo& Item) const;
    // The value as the list shows it: a script link without its "javascript:", as Classify
    // leaves it.
    AnsiString ListedValue(const AnsiString& Value) const;
    // The result code of an item, as AddResult takes it; may shorten Item's path (query) and value
    // (script prefix) and marks values that name no local file "未検査".
    int Classify(TItemInfo& Item);
    // Result codes: 0 normal, 1 file missing, 2 anchor found, 3 anchor missing here, 4 anchor
    // missing in the target, 5 blank, 10 web site, 11 mail, 12 script, 13 cannot check, 14
    // meaningless anchor, 15 empty link, -2 message row, anything else unidentified.
    void AddResult(int Result, const AnsiString& Value, const AnsiString& Path, const AnsiString& Attribute, int Line);
    // False when the path exists on disk only in another letter case.
    bool PathCaseMatches(const AnsiString& Path);
    // The path spelled as on disk; as given when it does not exist in any letter case, or when a
    // name on the way has no code page 932 form.
    AnsiString GetDiskCasePath(const AnsiString& Path);
    // GetDiskCasePath without the check's cache.
    AnsiString DiskCasePath(const AnsiString& Path);
    // FileStatus, answered from the current check's cache when one is running.
    bool Status(const AnsiString& Path, TDirEntry& Entry);
    void ClearRowMarks();
    // Row counts from 1; Kind 0 to 4 gives mark 10 + Kind, filtered by UseLeftBar and VisibleType.
    void SetRowMark(int Row, int Kind);

    // The files whose automatic check runs while AutoRecheckLimited is set.
    static constexpr const char* kExtensions = sensorrows::kTargetExtensions;

private:
    struct TCheckCache;
    void ScanDocument();
    // Empties the list and shows a grey message row; Attribute goes to its "属性" column.
    void MessageRow(const AnsiString& Text, const AnsiString& Attribute);
    AnsiString CleanValue(AnsiString Value) const;
    AnsiString LocalPath(const AnsiString& Value) const;
    bool HasAnchor(const AnsiString& File, const AnsiString& Anchor);
    bool Fix(AnsiString& Result);
    // What one check has read of the disk: folder listings and anchor files, each read once.
    std::unique_ptr<TCheckCache> FCache;
};
