// The colour-input dialog: hexadecimal digits and decimal channels kept in step, answered as "#RRGGBB".
#include "script/Ucommoninputclrdlg.h"

#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

// The constructor sets this pointer; the destructor clears it only while it still points at that
// instance.
TCommonInputClrDlgForm* CommonInputClrDlgForm = nullptr;

namespace {

// A text the hexadecimal reader rejects shows as white.
TColor ReadHex(const AnsiString& Text)
{
    const int c = THtmlMethod::HexToColor(Text);
    // Any negative result from HexToColor counts as rejected.
    return c < 0 ? clWhite : c;
}

}  // namespace

TCommonInputClrDlgForm::TCommonInputClrDlgForm(TComponent* AOwner)
    : TCommonDlgForm(AOwner, "CommonInputClrDlgForm", 300, 150)
{
    CommonInputClrDlgForm = this;
    // MaxLength limits the hexadecimal field to six characters and each channel field to three,
    // and the IME is turned off for all of them.
    auto edit = [this](const char* Name, int X, int Y, int W, int Max) {
        auto* e = new TEdit(this);
        e->SetName(Name);
        e->SetParent(this);
        e->SetBounds(X, Y, W, 22);
        e->SetMaxLength(Max);
        e->SetImeMode(imDisable);
        return e;
    };
    AddLabel("Label1", "16進数:", 10, 13);
    AddLabel("Label2", "#", 70, 13);
    HexValue = edit("HexValue", 82, 10, 80, 6);
    AddLabel("Label3", "R:", 10, 49);
    rValue = edit("rValue", 28, 46, 44, 3);
    AddLabel("Label4", "G:", 80, 49);
    gValue = edit("gValue", 98, 46, 44, 3);
    AddLabel("Label5", "B:", 150, 49);
    bValue = edit("bValue", 168, 46, 44, 3);
    PrevColor = new TPanel(this);
    PrevColor->SetName("PrevColor");
    PrevColor->SetParent(this);
    PrevColor->SetBevelOuter(bvLowered);
    PrevColor->SetBounds(224, 10, 66, 58);
    AddOkCancel(110);
    OnShow = [this](TObject* s) { FormShow(s); };
    HexValue->OnChange = [this](TObject* s) { HexValueChange(s); };
    // All three channel fields share one handler, which finds the edited field through Sender.
    for (TEdit* e : {rValue, gValue, bValue}) e->OnChange = [this](TObject* s) { rValueChange(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TCommonInputClrDlgForm::~TCommonInputClrDlgForm()
{
    if (CommonInputClrDlgForm == this) CommonInputClrDlgForm = nullptr;
}

void TCommonInputClrDlgForm::SetColor(TColor Color)
{
    // Updating stays true until the function returns, so the SetText calls below do not start the
    // change handlers again.
    TValueRestore<bool> updating(Updating, true);
    PrevColor->SetColor(Color);
    // The colour is 0x00BBGGRR: 0x336699 gives R 0x99 = 153, G 0x66 = 102 and B 0x33 = 51.
    rValue->SetText(IntToStr(Color & 0xFF));
    gValue->SetText(IntToStr((Color >> 8) & 0xFF));
    bValue->SetText(IntToStr((Color >> 16) & 0xFF));
    const AnsiString hex = Main && Main->HtmlMethod ? Main->HtmlMethod->ColorToHex(Color)
                                                    : Format("#%02X%02X%02X", Color & 0xFF, (Color >> 8) & 0xFF,
                                                             (Color >> 16) & 0xFF);
    // The hexadecimal text starts with '#', which substr(1) drops because the field holds only the
    // six digits.
    HexValue->SetText(hex.substr(1));
}

void TCommonInputClrDlgForm::FormShow(TObject*)
{
    ShowCaption(HexValue);
    if (!InitText.empty()) {
        {
            TValueRestore<bool> updating(Updating, true);
            HexValue->SetText(InitText);
        }
        // A rejected InitText shows as white.
        SetColor(ReadHex(InitText));
    } else {
        SetColor(clWhite);
    }
}

void TCommonInputClrDlgForm::rValueChange(TObject* Sender)
{
    if (Updating) return;
    auto* field = dynamic_cast<TEdit*>(Sender);
    if (field) {
        // The field shows its value as a number; a text that is none becomes 0.
        TValueRestore<bool> updating(Updating, true);
        // A text such as "12a" becomes "0". A value over 255 stays in the field until SetColor
        // below rewrites it: "300" is masked to 300 & 0xFF = 44.
        field->SetText(IntToStr(StrToIntDef(Trim(field->Text()), 0)));
    }
    auto channel = [](TEdit* E) { return StrToIntDef(Trim(E->Text()), 0) & 0xFF; };
    SetColor(channel(rValue) | channel(gValue) << 8 | channel(bValue) << 16);
}

void TCommonInputClrDlgForm::HexValueChange(TObject*)
{
    // Only a full six digits are read; a shorter, partly typed value leaves the colour as it is.
    if (!Updating && HexValue->Text().size() == 6) SetColor(ReadHex(HexValue->Text()));
}

void TCommonInputClrDlgForm::Button1Click(TObject*)
{
    // ColorToRGB turns the panel's colour into a plain RGB value before it is formatted as
    // "#RRGGBB".
    const TColor c = ColorToRGB(PrevColor->Color());
    Confirm(Main && Main->HtmlMethod ? Main->HtmlMethod->ColorToHex(c)
                                     : Format("#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
}
