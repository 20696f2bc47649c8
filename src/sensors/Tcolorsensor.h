// The colour sensor: every colour value of the active document's chosen attributes and properties, listed with a swatch and its notation, and replaced through the colour picker.
#pragma once

#include <vector>

#include "vcl/System.h"

class TEditorEx;
class TImageList;
class TListView;

// A survey, not a validator: no value counts as an error, no row is marked and no sound plays.
class TColorSensor {
public:
    TColorSensor(TEditorEx* AEditor, TListView* AListView);
    ~TColorSensor();
    TColorSensor(const TColorSensor&) = delete;
    TColorSensor& operator=(const TColorSensor&) = delete;

    TEditorEx* Editor;
    TListView* ListView;
    // Image j is the swatch of row j; the list view shows it while this sensor is current.
    TImageList* Swatches;
    bool TagColor = true, TagText = true, TagLink = true, TagVlink = true, TagAlink = true, TagBgColor = true,
         TagBorderColor = true, TagBorderColorDark = false, TagBorderColorLight = false;
    bool CssColor = true, CssBackGroundColor = true, CssBorderTopColor = true, CssBorderBottomColor = true,
         CssBorderLeftColor = true, CssBorderRightColor = true, CssOutlineColor = false, CssTextShadow = false,
         CssSB3dlight = false, CssSBArrow = false, CssSBBase = false, CssSBDarkShadow = false, CssSBFace = false,
         CssSBHighlight = false, CssSBShadow = false, CssSBTrack = false;
    bool AutoRecheck = true, AutoRecheckLimited = true, ClearEscape = false, ClearSingleQuote = false;

    // One value found. Attribute: an HTML attribute in capitals without "=" ("BGCOLOR") or a CSS
    // property in lower case; Row: the screen row, counted from 1; At and Length: the bytes of the
    // text that Value came from.
    struct TItemInfo {
        AnsiString Value, Attribute;
        int32_t Row = 0;
        int32_t At = 0, Length = 0;
    };

    // What a scanned name is: its settings key, the flag it switches and its text (an attribute
    // with "=", a property in lower case), in scan order.
    struct TTarget {
        const char* Key;
        bool TColorSensor::*Flag;
        const char* Name;
        int Default;
    };
    static const std::vector<TTarget>& HtmlTargets();
    static const std::vector<TTarget>& CssTargets();

    void SetupView();
    void Check(bool Forced);
    void LoadOptions();
    // Selects the selected row's value in the editor; false (after a message) when it is gone.
    bool SelectItem();
    // Replaces the value with a colour picked from it; true when the document changed.
    bool ModifyItem();
    // A colour picked for the value as "#RRGGBB", the document unchanged.
    bool GetReplacement(AnsiString& Text);

    // The values of the whole document, in the order of the rows.
    std::vector<TItemInfo> Collect() const { return Scan(-1); }
    // The values of the document's tags and style text, or of screen row Row (from 0) alone when
    // it is not negative: row by row, on a row the attributes in table order, then the
    // properties, each in the order written. An attribute is read as its tag is read; a property
    // only where CSS is (a style attribute, a style element, a style sheet), each on the row where
    // its name begins.
    std::vector<TItemInfo> Scan(int Row) const;
    // The swatch images of the values, image j for value j; equal values share their pixels.
    void BuildSwatches(const std::vector<TItemInfo>& Items);

private:
    void ScanDocument();
};
