// The favourite colours: colour files, the list with its swatches, drawing and drag reordering, and the colour combo boxes of other dialogs.
#include "stores/Tfavoritecolor.h"

#include <algorithm>
#include <cmath>

#include "app/UMain.h"
#include "editor/VEditor.h"
#include "files/NameDialog.h"
#include "html/Thtmlmethod.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

namespace {

constexpr const char* kIni = "Kelvadore.ini";
constexpr const char* kSection = "COLORS";
constexpr const char* kUnset = "未指定";

AnsiString ColorFilePath(const AnsiString& Name) { return ProgramFolder() + "/Colors/" + Name; }

// The numbers of "rgb(a, b, c)" (each may end in "%"), as 0 to 255; false for other texts.
bool ParseRgb(const AnsiString& Code, int (&Rgb)[3])
{
    const AnsiString t = AnsiLowerCase(Trim(Code));
    // The text must be at least "rgb(" plus ")", compared in lower case and trimmed.
    if (t.size() < 5 || t.compare(0, 4, "rgb(") != 0 || t.back() != ')') return false;
    const AnsiString inner = t.substr(4, t.size() - 5);
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = inner.find(',', from);
        // The first two parts must end in a comma and the third must not, so "rgb(1,2)" and
        // "rgb(1,2,3,4)" are rejected.
        if ((i < 2) != (comma != AnsiString::npos)) return false;
        AnsiString part = Trim(inner.substr(from, comma == AnsiString::npos ? AnsiString::npos : comma - from));
        const bool percent = !part.empty() && part.back() == '%';
        if (percent) part.pop_back();
        // A part longer than 9 characters is rejected before strtod runs.
        if (part.empty() || part.size() > 9) return false;
        char* end = nullptr;
        const double v = std::strtod(part.c_str(), &end);
        if (end != part.c_str() + part.size() || !std::isfinite(v)) return false;
        const double scaled = percent ? v * 255.0 / 100.0 : v;
        // Percentages are scaled, then rounded and clamped. Example: "50%" gives 127.5 and then
        // 128, and 300 becomes 255.
        Rgb[i] = static_cast<int>(std::lround(std::clamp(scaled, 0.0, 255.0)));
        from = comma == AnsiString::npos ? inner.size() : comma + 1;
    }
    return true;
}

AnsiString ColorToHex(TColor Color)
{
    // The main window's converter is used when it exists; otherwise a temporary one reads the same
    // settings file.
    if (Main && Main->HtmlMethod) return Main->HtmlMethod->ColorToHex(Color);
    THtmlMethod::THost host;
    host.SettingsFile = TMain::ResolveIniFile(kIni);
    return THtmlMethod(host).ColorToHex(Color);
}

}  // namespace

// Colour files ------------------------------------------------------------------------------------

bool IsColorFileName(const AnsiString& Name)
{
    // Names of four characters or fewer, such as ".clr", are rejected.
    return Name.size() > 4 && TMain::IsValidFileName(Name) && AnsiSameText(ExtractFileExt(Name), ".clr");
}

void LoadColorList(TStrings* List, const AnsiString& FileName, int Max, bool WithComment)
{
    TUpdateLock<TStrings> lock(List);
    List->Clear();
    if (!IsColorFileName(FileName)) return;
    // Every file lives in the Colors folder under the program folder, so only a plain name is ever
    // combined into the path.
    TIniFile(ColorFilePath(FileName)).ReadNumberedList(kSection, List);
    if (!WithComment)
        for (int i = 0; i < List->Count(); ++i) {
            const AnsiString entry = List->Get(i);
            const size_t comma = entry.find(',');
            List->Put(i, comma == AnsiString::npos ? AnsiString() : entry.substr(0, comma));
        }
    // Max 0 or less keeps every entry; otherwise rows are dropped from the end.
    if (Max > 0)
        while (List->Count() > Max) List->Delete(List->Count() - 1);
}

void SaveColorList(TStrings* List, const AnsiString& FileName)
{
    if (!IsColorFileName(FileName)) return;
    // One write of the file for the whole list.
    TIniFile::TKeyValues pairs{{"total", IntToStr(List->Count())}};
    // Entries are numbered from 0, after a "total" count.
    for (int i = 0; i < List->Count(); ++i) pairs.emplace_back(IntToStr(i), List->Get(i));
    TIniFile(ColorFilePath(FileName)).WriteStrings(kSection, pairs);
}

// Swatches ----------------------------------------------------------------------------------------

TColor ColorOfCode(const AnsiString& Code)
{
    int rgb[3];
    if (ParseRgb(Code, rgb)) return RGBToColor(rgb[0], rgb[1], rgb[2]);
    // Any code that is not rgb() goes to the main window's parser. DrawColorSwatch treats a
    // negative result as no colour.
    return TMain::ColorFromCode(Code);
}

bool IsHatchedCode(const AnsiString& Code)
{
    const AnsiString t = AnsiLowerCase(Trim(Code));
    return t == "transparent" || t == "none" || t == "inherit";
}

void DrawColorSwatch(TCanvas* Canvas, const TRect& Rect, const AnsiString& Code, TColor Border)
{
    TBrush* brush = Canvas->Brush();
    // The caller's brush style and colour are saved and restored at the end.
    const TBrushStyle style = brush->Style();
    const TColor color = brush->Color();
    // Keywords without a colour are shown as a silver diagonal cross on white.
    if (IsHatchedCode(Code)) {
        brush->SetStyle(bsSolid);
        brush->SetColor(clWhite);
        Canvas->FillRect(Rect);
        brush->SetColor(clSilver);
        brush->SetStyle(bsDiagCross);
        Canvas->FillRect(Rect);
    } else if (const TColor c = ColorOfCode(Code); c >= 0) {
        brush->SetStyle(bsSolid);
        brush->SetColor(c);
        Canvas->FillRect(Rect);
    }
    brush->SetStyle(bsSolid);
    brush->SetColor(Border);
    Canvas->FrameRect(Rect);
    brush->SetColor(color);
    brush->SetStyle(style);
}

AnsiString FitWithEllipsis(TCanvas* Canvas, const AnsiString& Text, int Width)
{
    if (Canvas->TextWidth(Text) <= Width) return Text;
    AnsiString shown = Text;
    // Characters are cut from the end until the text plus "..." fits, or until nothing is left.
    while (!shown.empty() && Canvas->TextWidth(shown + "...") > Width) {
        size_t cut = 0, last = 0;
        while (cut < shown.size()) {
            last = cut;
            // Walking from the start finds where the last character begins. A lead byte with a
            // following byte counts as one two-byte step, so a double-byte character is never
            // split.
            cut += IsLeadByte(static_cast<unsigned char>(shown[cut])) && cut + 1 < shown.size() ? 2 : 1;
        }
        shown.erase(last);
    }
    return shown + "...";
}

AnsiString MakeColorCode(TColor Color)
{
    // When the UseColorName setting is on, a named colour is preferred, and hex is used when the
    // colour has no name.
    if (TMain::ReadIniInteger(kIni, "HTML", "UseColorName", 0) != 0) {
        const AnsiString name = THtmlMethod::ColorToColorName(Color);
        if (!name.empty()) return name;
    }
    return ColorToHex(Color);
}

// The list ----------------------------------------------------------------------------------------

TFavoriteColor::TFavoriteColor(TWinControl* Parent, TEditor* Target)
    : TargetEditor(Target), Swatches(std::make_unique<TImageList>(16, 16)), FParent(Parent)
{
    // The list is owned by the parent's owner component, not by this object.
    TComponent* owner = Parent ? Parent->Owner() : nullptr;
    ColorList = new TListBox(owner);
    ColorList->SetName("ColorList");
    ColorList->SetParent(Parent);
    ColorList->SetItemHeight(18);
    ColorList->SetAlign(alClient);
    ColorList->OnDrawItem = [this](TListBox* c, int i, const TRect& r, TOwnerDrawState s) { DrawItem(c, i, r, s); };
    ColorList->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { MouseDown(b, s, x, y); };
    ColorList->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) { MouseMove(s, x, y); };
    ColorList->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { MouseUp(b, s, x, y); };
    // A double-click replaces the editor's selection with the selected colour code, without its
    // comment.
    ColorList->OnDblClick = [this](TObject*) {
        if (!HasSelection() || !TargetEditor) return;
        TargetEditor->SetSelText(CodeAt(ColorList->ItemIndex()));
        if (TargetEditor->CanFocus()) TargetEditor->SetFocus();
    };

    ClrName = TMain::ReadIniString(kIni, "FAVORITECOLOR", "ClrName", "default.clr");
    // Only a plain colour file of the Colors folder may be read or written.
    if (!IsColorFileName(ClrName)) ClrName = "default.clr";
    SetDrawStyle(TMain::ReadIniInteger(kIni, "FAVORITECOLOR", "DrawStyle", 0));
    ShowFileName();
    LoadColorList(ColorList->Items(), ClrName, 0, true);
    BuildSwatches();
}

TFavoriteColor::~TFavoriteColor()
{
    // The handlers capture this, so they are unhooked before the object goes away.
    if (ColorList) {
        ColorList->OnDrawItem = nullptr;
        ColorList->OnMouseDown = nullptr;
        ColorList->OnMouseMove = nullptr;
        ColorList->OnMouseUp = nullptr;
        ColorList->OnDblClick = nullptr;
    }
    // A failed settings write is reported, not thrown out of the destructor.
    try {
        TMain::WriteIniString(kIni, "FAVORITECOLOR", "ClrName", ClrName);
        TMain::WriteIniInteger(kIni, "FAVORITECOLOR", "DrawStyle", DrawStyle);
    } catch (const Exception& e) {
        // At the end of the program the main window has usually reported the same settings file
        // already: one warning is enough.
        if (Main) Main->ReportWriteError(e);
        else if (Application) Application->ShowException(e);
    }
}

void TFavoriteColor::ShowFileName()
{
    TComponent* owner = FParent ? FParent->Owner() : nullptr;
    // The file name is shown only when the owning form has a control named FavoriteColorInfoPanel.
    if (auto* panel = owner ? dynamic_cast<TControl*>(owner->FindComponent("FavoriteColorInfoPanel")) : nullptr)
        panel->SetCaption(ClrName);
}

bool TFavoriteColor::HasSelection() const
{
    return ColorList->ItemIndex() >= 0 && ColorList->ItemIndex() < ColorList->Items()->Count();
}

AnsiString TFavoriteColor::CodeAt(int Index) const
{
    if (Index < 0 || Index >= ColorList->Items()->Count()) return AnsiString();
    const AnsiString entry = ColorList->Items()->Get(Index);
    // The code is the text before the first comma, or the whole entry when there is none.
    return entry.substr(0, entry.find(','));
}

void TFavoriteColor::BuildSwatches()
{
    // One 16x16 image is added per row in list order, so row i is drawn with image i. Any change
    // to the rows must be followed by a rebuild.
    Swatches->Clear();
    TBitmap bitmap;
    bitmap.SetSize(16, 16);
    TCanvas* c = bitmap.Canvas();
    for (int i = 0; i < ColorList->Items()->Count(); ++i) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clWindow);
        c->FillRect(Rect(0, 0, 16, 16));
        DrawColorSwatch(c, Rect(1, 1, 15, 15), CodeAt(i), clSilver);
        Swatches->Add(&bitmap, nullptr);
    }
    ColorList->Invalidate();
}

// Every edit saves the whole file immediately and then redraws the swatches.
void TFavoriteColor::Changed()
{
    SaveColorList(ColorList->Items(), ClrName);
    BuildSwatches();
}

void TFavoriteColor::InsertEntry(const AnsiString& Entry)
{
    const int i = ColorList->ItemIndex();
    if (HasSelection()) {
        ColorList->Items()->Insert(i, Entry);
        // Insertion happens in front of the selection, which pushes the selected entry down by
        // one; the index follows it.
        ColorList->SetItemIndex(i + 1);  // the selected entry stays selected
    } else {
        ColorList->Items()->Add(Entry);
    }
    Changed();
}

void TFavoriteColor::AddColorCode(const AnsiString& Code)
{
    // An rgb() colour is kept as the code every reader understands.
    int rgb[3];
    // The trailing comma gives the new entry an empty comment.
    InsertEntry((ParseRgb(Code, rgb) ? ColorToHex(RGBToColor(rgb[0], rgb[1], rgb[2])) : Code) + ",");
}

void TFavoriteColor::SetDrawStyle(int Style)
{
    DrawStyle = Style;
    // Style 0 uses one 18-pixel line. Style 1 uses 36 pixels, with the comment on a second line.
    // Any other value keeps the current height.
    if (Style == 0) ColorList->SetItemHeight(18);
    else if (Style == 1) ColorList->SetItemHeight(36);
}

void TFavoriteColor::SelectColorFile(const AnsiString& Name)
{
    // The current list is saved under its old name before the new file replaces it.
    SaveColorList(ColorList->Items(), ClrName);
    ClrName = Name;
    ShowFileName();
    LoadColorList(ColorList->Items(), ClrName, 0, true);
    BuildSwatches();
}

void TFavoriteColor::BuildFileMenu(TMenuItem* Item)
{
    TStringList files;
    TMain::ListFiles(&files, ProgramFolder() + "/Colors", "*.clr;");
    TComponent* owner = Item->Owner();
    for (int i = 0; i < files.Count(); ++i) {
        auto* m = new TMenuItem(owner);
        const AnsiString name = files[i];
        m->SetCaption(name);
        m->SetChecked(name == ClrName);
        // Each item captures its own file name by value.
        m->OnClick = [this, name](TObject*) { SelectColorFile(name); };
        Item->Add(m);
    }
    if (files.Count() == 0) {
        auto* m = new TMenuItem(owner);
        m->SetCaption("（なし）");
        m->SetEnabled(false);
        Item->Add(m);
    }
}

void TFavoriteColor::AddNewColor()
{
    // The picker starts from the selected colour, or from white when nothing is selected or the
    // code cannot be read.
    TColor color = HasSelection() ? THtmlMethod::HexToColor(CodeAt(ColorList->ItemIndex())) : clWhite;
    if (color < 0) color = clWhite;
    if (!Main || !Main->PickColor(Main, color)) return;
    InsertEntry(MakeColorCode(color) + ",");
}

void TFavoriteColor::EditColor()
{
    if (!HasSelection() || !Main) return;
    const int i = ColorList->ItemIndex();
    const AnsiString entry = ColorList->Items()->Get(i);
    const size_t comma = entry.find(',');
    TColor color = 0;
    if (!Main->PickColorFromCode(Main, CodeAt(i), color)) return;
    // The comment after the first comma is kept; only the code is replaced.
    ColorList->Items()->Put(i, MakeColorCode(color) + "," + (comma == AnsiString::npos ? "" : entry.substr(comma + 1)));
    Changed();
}

void TFavoriteColor::DeleteColor()
{
    if (!HasSelection()) return;
    const int i = ColorList->ItemIndex();
    ColorList->Items()->Delete(i);
    // The row now at the same index is selected, or the new last row. On an empty list, min gives
    // -1.
    ColorList->SetItemIndex(std::min(i, ColorList->Items()->Count() - 1));
    Changed();
}

void TFavoriteColor::CopyColor()
{
    if (HasSelection()) Clipboard()->SetAsText(CodeAt(ColorList->ItemIndex()));
}

// Colour combo boxes ------------------------------------------------------------------------------

void TFavoriteColor::FillColorCombo(TComboBox* Box)
{
    TStringList codes;
    LoadColorList(&codes, ClrName, TMain::ReadIniInteger(kIni, "HTML", "ColorCodeLogMax", 10), false);
    // Index 0 is always the unset entry, so a new dialog starts with no colour chosen.
    codes.Insert(0, kUnset);
    Box->SetStyle(csOwnerDrawFixed);
    Box->OnDrawItem = &TFavoriteColor::DrawComboItem;
    Box->Items()->Assign(&codes);
    Box->SetItemIndex(0);
}

void TFavoriteColor::PickColorToCombo(TComboBox* Box)
{
    TColor color = clWhite;
    const int i = Box->ItemIndex();
    // Index 0, the unset entry, leaves the picker starting from white.
    if (i > 0) {
        const AnsiString item = Trim(Box->Items()->Get(i));
        AnsiString label;
        // When ClassifyColorNotation returns 4, the item is read as a colour name; otherwise it is
        // read as hex.
        color = THtmlMethod::ClassifyColorNotation(item, label) == 4 ? THtmlMethod::ColorNameToColor(item)
                                                                     : THtmlMethod::HexToColor(item);
        if (color < 0) color = clWhite;
    }
    if (!Main || !Main->PickColor(Box->Owner(), color)) return;
    // A picked colour goes just below the unset entry and becomes the choice.
    Box->Items()->Insert(1, MakeColorCode(color));
    Box->SetItemIndex(1);
}

void TFavoriteColor::FillColorNameCombo(TComboBox* Box)
{
    TStringList names;
    THtmlMethod::ListColorNames(&names);
    Box->SetStyle(csOwnerDrawFixed);
    Box->OnDrawItem = &TFavoriteColor::DrawComboItem;
    Box->Items()->Assign(&names);
    Box->SetItemIndex(0);
}

void TFavoriteColor::DrawComboItem(TComboBox* Box, int Index, const TRect& R, TOwnerDrawState State)
{
    TCanvas* c = Box->Canvas();
    if (!c || Index < 0 || Index >= Box->Items()->Count()) return;
    const bool enabled = Box->Enabled();
    const bool selected = (State & odSelected) != 0;
    const TColor back = enabled ? clWindow : clBtnFace;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(back);
    c->FillRect(R);
    c->Brush()->SetColor(selected ? clHighlight : back);
    c->FillRect(Rect(R.Left + 17, R.Top, R.Right, R.Bottom));
    const AnsiString item = Box->Items()->Get(Index);
    // The unset entry gets no swatch; every other row gets a 12x12 swatch at the left, with its
    // text from x 21.
    if (item != kUnset) DrawColorSwatch(c, Rect(R.Left + 2, R.Top + 1, R.Left + 14, R.Top + 13), item, clSilver);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetName("ＭＳ ゴシック");
    c->Font()->SetColor(!enabled ? clBtnShadow : selected ? clHighlightText : clWindowText);
    c->TextOut(R.Left + 21, R.Top + 1, item);
    c->Brush()->SetStyle(bsSolid);
}

// Drawing and dragging ----------------------------------------------------------------------------

void TFavoriteColor::DrawItem(TListBox* Control, int Index, const TRect& R, TOwnerDrawState State)
{
    TCanvas* c = Control->Canvas();
    const int w = Swatches->Width();
    const bool selected = (State & odSelected) != 0;
    const AnsiString entry = Control->Items()->Get(Index);
    const size_t comma = entry.find(',');
    const AnsiString code = entry.substr(0, comma);
    const AnsiString comment = comma == AnsiString::npos ? AnsiString() : entry.substr(comma + 1);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWindow);
    c->FillRect(R);
    Swatches->Draw(c, R.Left, R.Top + 1, Index);
    // In style 1, only the top 18 pixels, the code line, are highlighted.
    const int highlightBottom = DrawStyle == 1 ? R.Top + 18 : R.Bottom;
    if (selected) {
        c->Brush()->SetColor(clHighlight);
        c->FillRect(Rect(R.Left + w + 3, R.Top, R.Right, highlightBottom));
    }
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetName("ＭＳ ゴシック");
    c->Font()->SetStyle(0);
    c->Font()->SetColor(selected ? clHighlightText : clWindowText);
    c->TextOut(R.Left + w + 7, R.Top + 3, code);
    c->Font()->SetName("ＭＳ Ｐゴシック");
    // Style 0 puts the comment 50 pixels after the code on the same line. Style 1 puts it on a
    // second line at x 2, in grey.
    TRect box = DrawStyle == 1 ? Rect(R.Left + 2, R.Top + 21, R.Right, R.Bottom) : Rect(R.Left + w + 57, R.Top + 3, R.Right, R.Bottom);
    if (DrawStyle == 1) c->Font()->SetColor(clBtnShadow);
    // The comment ends in an ellipsis when it does not fit.
    const AnsiString shown = FitWithEllipsis(c, comment, box.Width());
    if (box.Width() > 0) c->TextRect(box, box.Left, box.Top, shown);
    c->Brush()->SetStyle(bsSolid);
    // Where a dragged entry would land: a line on top of this row, or under the one above it.
    if (DropPosition != -1) {
        c->Brush()->SetColor(clBlack);
        if (Index == DropPosition) c->FillRect(Rect(R.Left + 2, R.Top, R.Right - 2, R.Top + 1));
        else if (Index == DropPosition - 1) c->FillRect(Rect(R.Left + 2, R.Bottom - 1, R.Right - 2, R.Bottom));
    }
}

void TFavoriteColor::MouseDown(TMouseButton Button, TShiftState, int X, int Y)
{
    const int i = ColorList->ItemAtPos(TPoint{X, Y});
    if (Button == mbRight) {
        // A right press selects the row under the pointer, or clears the selection with -1 when
        // below the rows.
        ColorList->SetItemIndex(i);
        return;
    }
    if (Button != mbLeft) return;
    FDragIndex = i;
    FDragStart = TPoint{X, Y};
    FDragging = false;
}

void TFavoriteColor::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FDragIndex < 0 || !(Shift & ssLeft)) return;
    // The drag begins once the pointer moves 5 pixels along one axis with the left button still
    // held.
    if (!FDragging && std::abs(X - FDragStart.x) < 5 && std::abs(Y - FDragStart.y) < 5) return;
    FDragging = true;
    // Below the last row, ItemAtPos gives -1, so no marker is shown.
    const int over = ColorList->ItemAtPos(TPoint{X, Y});
    if (over != DropPosition) {
        DropPosition = over;
        ColorList->Invalidate();
    }
}

void TFavoriteColor::MouseUp(TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != mbLeft) return;
    const int from = FDragIndex;
    const bool dragging = FDragging;
    // The state is cleared before returning, so a click without movement leaves nothing pending.
    FDragIndex = -1;
    FDragging = false;
    if (!dragging) return;
    DropPosition = -1;
    const int target = ColorList->ItemAtPos(TPoint{X, Y});
    // Releasing below the rows moves nothing.
    if (target >= 0) MoveEntry(from, target);
    ColorList->Invalidate();
}

void TFavoriteColor::MoveEntry(int From, int Before)
{
    TStrings* items = ColorList->Items();
    if (From < 0 || From >= items->Count()) return;
    if (Before == From) {
        ColorList->SetItemIndex(From - 1);
    } else {
        const AnsiString entry = items->Get(From);
        items->Delete(From);
        // Deleting first shifts later rows up. Example: From 1 and Before 4 gives to 3, just in
        // front of what was row 4, while From 4 and Before 1 gives 1.
        const int to = Before < From ? Before : Before - 1;
        items->Insert(to, entry);
        ColorList->SetItemIndex(to);
    }
    Changed();
}
