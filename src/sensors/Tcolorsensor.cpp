// The colour sensor: options, the scan of the document's tags and its CSS, the rows with their swatches, selection and the fixes through the colour picker.
#include "sensors/Tcolorsensor.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "html/Thtmlmethod.h"
#include "sensors/SensorRows.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

// Settings section read by LoadOptions and handed to the shared view setup as this view's key.
const char* const kSection = "COLORSENSOR";
// Shown by SelectSpot when the selected row's value cannot be found again on its row.
const char* const kGone =
    "項目が見つかりませんでした。ファイル内容が書きかえられた可能性があります。\r\n"
    "カラーセンサに現在の状態を反映するには最新の情報に更新してください。";

}  // namespace

// Built once, on the first call, as a function-local static. Each name keeps its trailing "=",
// which Scan strips. Default is what LoadOptions uses when the key is missing. The table order
// sets the order of attributes that share a row.
const std::vector<TColorSensor::TTarget>& TColorSensor::HtmlTargets()
{
    static const std::vector<TTarget> targets = {
        {"TagColor", &TColorSensor::TagColor, "COLOR=", 1},
        {"TagText", &TColorSensor::TagText, "TEXT=", 1},
        {"TagVlink", &TColorSensor::TagVlink, "VLINK=", 1},
        {"TagAlink", &TColorSensor::TagAlink, "ALINK=", 1},
        {"TagLink", &TColorSensor::TagLink, "LINK=", 1},
        {"TagBgColor", &TColorSensor::TagBgColor, "BGCOLOR=", 1},
        {"TagBorderColor", &TColorSensor::TagBorderColor, "BORDERCOLOR=", 1},
        {"TagBorderColorLight", &TColorSensor::TagBorderColorLight, "BORDERCOLORLIGHT=", 0},
        {"TagBorderColorDark", &TColorSensor::TagBorderColorDark, "BORDERCOLORDARK=", 0},
    };
    return targets;
}

// Property names in lower case without ":". In Scan they sort after every attribute on the same
// row, in this table's order.
const std::vector<TColorSensor::TTarget>& TColorSensor::CssTargets()
{
    static const std::vector<TTarget> targets = {
        {"CssColor", &TColorSensor::CssColor, "color", 1},
        {"CssBackGroundColor", &TColorSensor::CssBackGroundColor, "background-color", 1},
        {"CssBorderTopColor", &TColorSensor::CssBorderTopColor, "border-top-color", 1},
        {"CssBorderBottomColor", &TColorSensor::CssBorderBottomColor, "border-bottom-color", 1},
        {"CssBorderLeftColor", &TColorSensor::CssBorderLeftColor, "border-left-color", 1},
        {"CssBorderRightColor", &TColorSensor::CssBorderRightColor, "border-right-color", 1},
        {"CssOutlineColor", &TColorSensor::CssOutlineColor, "outline-color", 0},
        {"CssTextShadow", &TColorSensor::CssTextShadow, "text-shadow", 0},
        {"CssSB3dlight", &TColorSensor::CssSB3dlight, "scrollbar-3dlight-color", 0},
        {"CssSBArrow", &TColorSensor::CssSBArrow, "scrollbar-arrow-color", 0},
        {"CssSBBase", &TColorSensor::CssSBBase, "scrollbar-base-color", 0},
        {"CssSBDarkShadow", &TColorSensor::CssSBDarkShadow, "scrollbar-darkshadow-color", 0},
        {"CssSBFace", &TColorSensor::CssSBFace, "scrollbar-face-color", 0},
        {"CssSBHighlight", &TColorSensor::CssSBHighlight, "scrollbar-highlight-color", 0},
        {"CssSBShadow", &TColorSensor::CssSBShadow, "scrollbar-shadow-color", 0},
        {"CssSBTrack", &TColorSensor::CssSBTrack, "scrollbar-track-color", 0},
    };
    return targets;
}

// The sensor owns Swatches, a list of 16 by 16 images, and frees it in the destructor.
TColorSensor::TColorSensor(TEditorEx* AEditor, TListView* AListView)
    : Editor(AEditor), ListView(AListView), Swatches(new TImageList(16, 16))
{
}

// The list is detached only while it still draws from these swatches; if another sensor has set
// its own images, the list is left alone.
TColorSensor::~TColorSensor()
{
    // The list outlives the sensor: it must not keep drawing from the swatches.
    if (ListView && ListView->SmallImages() == Swatches) {
        // The rows go first so that none keeps an image index into a list about to be freed.
        ListView->ClearItems();
        ListView->SetSmallImages(nullptr);
    }
    delete Swatches;
}

// Columns are value, notation, attribute and row, plus an empty fifth. A null Main gives no menu.
// The swatches are attached after the shared setup.
void TColorSensor::SetupView()
{
    TUpdateLock<TListView> lock(ListView);
    sensorrows::SetupView(ListView, Main ? Main->ColorSensorMenu : nullptr, {"カラーコード", "種類", "属性", "行", ""}, kSection);
    ListView->SetSmallImages(Swatches);
}

// Each target's flag is set through its member pointer, and any nonzero integer counts as on.
// Options that are not listed here keep their current values.
void TColorSensor::LoadOptions()
{
    TIniFile ini(TMain::ResolveIniFile("Kelvadore.ini"));
    auto flag = [&](const char* Key, int Default) { return ini.ReadInteger(kSection, Key, Default) != 0; };
    for (const auto* list : {&HtmlTargets(), &CssTargets()})
        for (const TTarget& t : *list) this->*t.Flag = flag(t.Key, t.Default);
    AutoRecheck = flag("AutoRecheck", 1);
    AutoRecheckLimited = flag("AutoRecheckLimited", 1);
    ClearEscape = flag("ClearEscape", 0);
    ClearSingleQuote = flag("ClearSingleQuote", 0);
}

// A forced check always rescans. Otherwise nothing happens unless AutoRecheck is set. With
// AutoRecheckLimited, a file that is not a check target gets a message row and the list is not
// rebuilt.
void TColorSensor::Check(bool Forced)
{
    TUpdateLock<TListView> lock(ListView);
    if (Forced) {
        ScanDocument();
        return;
    }
    if (!AutoRecheck) return;
    if (AutoRecheckLimited && !sensorrows::IsCheckTarget(Main->AppInfo->GetActivePath())) {
        sensorrows::ShowMessage(ListView, sensorrows::kSkipped, {sensorrows::TargetNote()});
        return;
    }
    ScanDocument();
}

// Only enabled targets are asked for. Each callback stores its item with a sort key, and the
// results are ordered by row, then key, then byte offset.
std::vector<TColorSensor::TItemInfo> TColorSensor::Scan(int Row) const
{
    std::vector<std::string_view> names;
    std::vector<const char*> css;
    for (const TTarget& t : HtmlTargets())
        if (this->*t.Flag) names.emplace_back(t.Name, std::strlen(t.Name) - 1);  // without its "="
    for (const TTarget& t : CssTargets())
        if (this->*t.Flag) css.push_back(t.Name);
    struct TFound {
        TItemInfo Item;
        size_t Order;  // the attribute's or the property's place in the tables
    };
    std::vector<TFound> found;
    sensorrows::TValueQuery query;
    query.Attributes = names;
    // V.Name indexes the enabled names, not the full table. The row is the 0-based row of the
    // attribute name plus one. Length spans ValueAt to ValueEnd.
    query.Attribute = [&](sensorrows::TTagValue& V) {
        found.push_back({{sensorrows::AttributeValue(std::move(V.Value), V.Quoted, ClearEscape, ClearSingleQuote),
                          AnsiString(names[V.Name]), sensorrows::RowOfOffset(Editor, V.NameAt) + 1, V.ValueAt,
                          V.ValueEnd - V.ValueAt},
                         V.Name});
    };
    query.Properties.assign(css.begin(), css.end());
    query.AnyCase = true;
    query.Property = [&](sensorrows::TPropertyValue& V) {
        // The key is offset by the count of enabled attributes. With 3 attributes on, property 0
        // gets key 3 and sorts after all of them on its row.
        found.push_back({{sensorrows::CleanValue(std::move(V.Value), ClearEscape, ClearSingleQuote), css[V.Name],
                          sensorrows::RowOfOffset(Editor, V.NameAt) + 1, V.ValueAt, V.ValueEnd - V.ValueAt},
                         names.size() + V.Name});
    };
    query.StyleSheet = sensorrows::ActiveIsStyleSheet();
    // A negative Row asks for the whole document; otherwise only that row is scanned.
    if (Row < 0) sensorrows::DocumentValues(Editor, query);
    else sensorrows::RowValues(Editor, Row, query);
    const auto earlier = [](const TFound& A, const TFound& B) {
        if (A.Item.Row != B.Item.Row) return A.Item.Row < B.Item.Row;
        if (A.Order != B.Order) return A.Order < B.Order;
        return A.Item.At < B.Item.At;
    };
    // Most pages list one attribute a row and come in order as read.
    if (!std::is_sorted(found.begin(), found.end(), earlier)) std::stable_sort(found.begin(), found.end(), earlier);
    std::vector<TItemInfo> items;
    items.reserve(found.size());
    for (TFound& f : found) items.push_back(std::move(f.Item));
    return items;
}

// Rows and swatches are cleared before collecting, so an empty result leaves only the message row.
// The notation text is computed once per distinct value and reused through labels.
void TColorSensor::ScanDocument()
{
    ListView->ClearItems();
    Swatches->Clear();
    sensorrows::ShowFindings(ListView);
    const std::vector<TItemInfo> items = Collect();
    if (items.empty()) {
        sensorrows::ShowMessage(ListView, "検出されませんでした。");
        return;
    }
    // The pictures first, so that every row shows its swatch as it is added.
    BuildSwatches(items);
    std::unordered_map<AnsiString, AnsiString> labels;
    for (size_t j = 0; j < items.size(); ++j) {
        const TItemInfo& item = items[j];
        auto label = labels.find(item.Value);
        if (label == labels.end()) {
            AnsiString text;
            // Only the text that ClassifyColorNotation writes is used here; its returned kind is
            // ignored.
            THtmlMethod::ClassifyColorNotation(item.Value, text);
            label = labels.emplace(item.Value, text).first;
        }
        TListItem* row = ListView->AddItem();
        TStrings* sub = row->SubItems();
        sub->BeginUpdate();
        row->SetCaption(item.Value);
        sub->Add(label->second);
        sub->Add(item.Attribute);
        sub->Add(IntToStr(item.Row));
        sub->EndUpdate();
        // BuildSwatches adds exactly one image per item, by Add or AddShared, so index j is the
        // swatch of item j.
        row->SetImageIndex(static_cast<int>(j));
    }
}

// One 16 by 16 bitmap is reused for every picture. Values are keyed exactly as written, so "Red"
// and "red" are drawn separately.
void TColorSensor::BuildSwatches(const std::vector<TItemInfo>& Items)
{
    // Pending window messages are handled before the drawing starts.
    Application->ProcessMessages();
    Swatches->Clear();
    TBitmap bitmap;
    bitmap.SetSize(16, 16);
    TCanvas* c = bitmap.Canvas();
    std::unordered_map<AnsiString, int> drawn;  // value -> its first image
    for (const TItemInfo& item : Items) {
        const auto same = drawn.find(item.Value);
        if (same != drawn.end()) {
            Swatches->AddShared(same->second);
            continue;
        }
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clWindow);
        c->FillRect(TRect{0, 0, 16, 16});
        c->Pen()->SetColor(clSilver);
        // The comparison is on the lower-cased value, so "Transparent" and "NONE" also get the
        // hatched swatch.
        const AnsiString lower = AnsiLowerCase(item.Value);
        if (lower == "transparent" || lower == "none") {
            c->Brush()->SetColor(clWhite);
            c->FillRect(TRect{1, 1, 15, 15});
            c->Brush()->SetColor(clSilver);
            c->Brush()->SetStyle(bsDiagCross);
            c->Rectangle(1, 1, 15, 15);
        } else {
            AnsiString label;
            const int kind = THtmlMethod::ClassifyColorNotation(item.Value, label);
            // A classification of 4 sends the trimmed value to the colour-name conversion; every
            // other kind goes to the hex conversion.
            const int color = kind == 4 ? THtmlMethod::ColorNameToColor(Trim(item.Value)) : THtmlMethod::HexToColor(item.Value);
            if (color >= 0) {
                c->Brush()->SetColor(color);
                c->Rectangle(1, 1, 15, 15);
            } else {
                // A notation the conversions do not turn into one colour (#RGB, rgb(), a bad
                // code): an empty frame crossed once.
                c->Brush()->SetColor(clWindow);
                c->Rectangle(1, 1, 15, 15);
                // One diagonal stroke from the lower left to the upper right inside the frame.
                c->MoveTo(2, 13);
                c->LineTo(14, 1);
            }
        }
        // The index is recorded so that later equal values share it through AddShared.
        const int index = Swatches->Add(&bitmap, nullptr);
        drawn.emplace(item.Value, index);
    }
}

// Only the selected item's row is rescanned. SelectSpot matches a found value against the row by
// caption and by sub-item 1, the attribute column.
bool TColorSensor::SelectItem()
{
    const auto spots = [this](int Row, std::vector<sensorrows::TSpot>& Spots) {
        for (const TItemInfo& i : Scan(Row)) Spots.push_back({i.Value, i.Attribute, i.At, i.Length});
    };
    return sensorrows::SelectSpot(Editor, ListView, spots, [](const TListItem* Row) { return sensorrows::SubItem(Row, 1); }, kGone);
}

// SelectItem runs first so that SetSelText replaces exactly the value's bytes. When
// HTML/UseColorName is set but the colour has no name, the empty text falls back to hex.
bool TColorSensor::ModifyItem()
{
    if (!SelectItem()) return false;
    TColor color = clBlack;
    if (!Main->PickColorFromCode(Main, ListView->Selected()->Caption(), color)) return false;
    AnsiString text;
    if (TMain::ReadIniInteger("Kelvadore.ini", "HTML", "UseColorName", 0) != 0) text = THtmlMethod::ColorToColorName(color);
    if (text.empty()) text = Main->HtmlMethod->ColorToHex(color);
    Editor->SetSelText(text);
    return true;
}

bool TColorSensor::GetReplacement(AnsiString& Text)
{
    if (!SelectItem()) return false;
    // Only a "#RRGGBB" value starts the picker on its own colour.
    TColor color = THtmlMethod::HexToColor(ListView->Selected()->Caption());
    // A value that does not convert, such as a colour name, starts the picker on black. The result
    // is always hex, whatever UseColorName says.
    if (color < 0) color = clBlack;
    if (!Main->PickColor(Main, color)) return false;
    Text = Main->HtmlMethod->ColorToHex(color);
    return true;
}
