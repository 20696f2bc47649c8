// Owner-drawn menu items of the script engine: sizes and looks read from the item's style text.
#include <cctype>

#include "script/Tkvsscript.h"
#include "script/KvsText.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

namespace {

struct TNamedColor {
    const char* Name;
    TColor Color;
};

const TNamedColor kColors[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clNone", clNone},
};

int HexDigit(char C)
{
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

// The pairs of a style text: split at "," outside quotes, each trimmed and unquoted once.
std::vector<AnsiString> StylePairs(TObject* Sender)
{
    std::vector<AnsiString> pairs;
    // A sender that is not a menu item yields no pairs, so both owner-draw handlers keep their
    // defaults.
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) TKvsScript::SplitArguments(item->Hint(), ",", pairs);
    return pairs;
}

// The value of a pair when its lower-cased text begins with Key (given with its "=").
bool KeyValue(const AnsiString& Pair, const char* Key, AnsiString& Value)
{
    const AnsiString key = Key;
    // Only the pair's first key.size() characters are lower-cased, so Key must be given in lower
    // case: "SelectedFTcolor=clRed" matches "selectedftcolor=" and gives "clRed". A pair shorter
    // than the key never matches.
    if (Pair.size() < key.size() || AnsiLowerCase(Pair.substr(0, key.size())) != key) return false;
    Value = Pair.substr(key.size());
    return true;
}

bool WholeNumber(const AnsiString& Text, int& Value)
{
    try {
        // Value is assigned only when StrToInt returns, so on an EConvertError the caller's
        // default stays in place.
        Value = StrToInt(Text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

}  // namespace

// Resolves a colour value in three steps: a colour name from kColors with letter case ignored,
// then the exact word "NULL", which keeps Current, then six hex digits with or without a leading
// "#". For example "#FF8000" gives red 255, green 128, blue 0, while "FFF" or "#GG0000" returns
// -1.
TColor TKvsScript::StyleColor(const AnsiString& Value, TColor Current)
{
    for (const TNamedColor& c : kColors)
        if (AnsiSameText(Value, c.Name)) return c.Color;
    if (Value == "NULL") return Current;
    const AnsiString hex = !Value.empty() && Value[0] == '#' ? Value.substr(1) : Value;
    if (hex.size() != 6) return -1;
    int v[6];
    for (size_t i = 0; i < 6; ++i)
        if ((v[i] = HexDigit(hex[i])) < 0) return -1;
    // Each channel is its high digit times 16 plus its low digit: "80" gives 8*16+0 = 128.
    return RGBToColor(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
}

void TKvsScript::MenuMeasureItem(TObject* Sender, TCanvas*, int& Width, int& Height)
{
    // Defaults used when the hint holds no usable width or height; a later pair overrides an
    // earlier one, and a value that is no whole number leaves the size unchanged.
    Width = 150;
    Height = 20;
    // Measuring takes the keys in these letters only.
    for (const AnsiString& pair : StylePairs(Sender)) {
        int n = 0;
        if (pair.rfind("width=", 0) == 0 && WholeNumber(pair.substr(6), n)) Width = n;  // a prefix: offset 0 starts a character
        else if (pair.rfind("height=", 0) == 0 && WholeNumber(pair.substr(7), n)) Height = n;  // a prefix, as above
    }
}

void TKvsScript::MenuDrawItem(TObject* Sender, TCanvas* Canvas, const TRect& Rect, bool Selected)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item || !Canvas) return;
    // Defaults for the unselected and selected states; both borders default to the menu colour.
    TColor back = clMenu, text = clWindowText, border = clMenu;
    TColor selBack = clHighlight, selText = clHighlightText, selBorder = clMenu;
    bool framed = false;
    int left = 0, top = 0;
    // Pairs are applied in order, so a repeated key takes its last value, and font settings go
    // straight onto the canvas as they are read.
    for (const AnsiString& pair : StylePairs(Sender)) {
        AnsiString v;
        // Colour values go through StyleColor with the current colour as fallback, so "NULL" keeps
        // the default. A border value of "1", "true" or "NULL" turns the frame on, and any other
        // value turns it off.
        if (KeyValue(pair, "bkcolor=", v)) back = StyleColor(v, back);
        else if (KeyValue(pair, "ftcolor=", v)) text = StyleColor(v, text);
        else if (KeyValue(pair, "bordercolor=", v)) border = StyleColor(v, border);
        else if (KeyValue(pair, "selectedbkcolor=", v)) selBack = StyleColor(v, selBack);
        else if (KeyValue(pair, "selectedftcolor=", v)) selText = StyleColor(v, selText);
        else if (KeyValue(pair, "selectedbordercolor=", v)) selBorder = StyleColor(v, selBorder);
        else if (KeyValue(pair, "border=", v)) framed = v == "1" || v == "true" || v == "NULL";
        else if (KeyValue(pair, "fontsize=", v)) Canvas->Font()->SetSize(StrToIntDef(v, 9));
        else if (KeyValue(pair, "fontname=", v)) {
            Canvas->Font()->SetName(v);
            Canvas->Font()->SetCharset(DEFAULT_CHARSET);
        } else if (KeyValue(pair, "fontstyle=", v)) {
            // Each style word is searched for anywhere in the value, so "fsBold+fsItalic" sets
            // both, and a value with none of them clears the style.
            TFontStyles style = 0;
            if (AnsiFind(v, "fsBold") != AnsiString::npos) style |= fsBold;
            if (AnsiFind(v, "fsItalic") != AnsiString::npos) style |= fsItalic;
            if (AnsiFind(v, "fsUnderline") != AnsiString::npos) style |= fsUnderline;
            if (AnsiFind(v, "fsStrike") != AnsiString::npos) style |= fsStrikeOut;
            Canvas->Font()->SetStyle(style);
        }
        // An offset that is no whole number counts as none.
        else if (KeyValue(pair, "left=", v)) left = StrToIntDef(v, 0);
        else if (KeyValue(pair, "top=", v)) top = StrToIntDef(v, 0);
    }
    const TColor fill = Selected ? selBack : back;
    const TColor ink = Selected ? selText : text;
    // Without a frame the outline takes the fill colour, so Rectangle draws no visible border.
    const TColor outline = framed ? (Selected ? selBorder : border) : fill;
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(fill);
    Canvas->Pen()->SetColor(outline);
    // One call both fills the item with the brush and draws its outline with the pen set just
    // above.
    Canvas->Rectangle(Rect);
    Canvas->Font()->SetColor(ink);
    int textLeft = Rect.Left;
    if (item->ImageIndex() != -1) {
        // The parent's SubMenuImages takes precedence over SmallImages.
        TImageList* images = item->Parent() && item->Parent()->SubMenuImages() ? item->Parent()->SubMenuImages() : SmallImages;
        // The vertical centring uses SmallImages' height even when the parent's list is drawn. For
        // example, a 20-pixel item with 16-pixel icons places the icon at Rect.Top + top + 10 - 8,
        // that is 2 pixels below the offset top.
        const int iconHeight = SmallImages ? SmallImages->Height() : 16;
        if (images)
            images->Draw(Canvas, Rect.Left + left + 2, Rect.Top + top + Rect.Height() / 2 - iconHeight / 2,
                         item->ImageIndex());
        // The text moves 18 pixels right whenever an image index is set, even if no image list was
        // found to draw it.
        textLeft += 18;
    }
    const AnsiString caption = kvs::WrittenLineBreaks(item->Caption());
    // The left and top offsets move the icon and the text alike; the text box keeps a 4-pixel
    // margin and runs to the item's right and bottom edges.
    TRect box = ::Rect(textLeft + left + 4, Rect.Top + top + 4, Rect.Right, Rect.Bottom);
    // DT_WORDBREAK wraps a long caption inside the box.
    Canvas->DrawText(caption, box, DT_EDITCONTROL | DT_WORDBREAK);
}
