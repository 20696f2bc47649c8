// The DOCTYPE dialog.
#include "tags/Utagdoctype.h"

#include "app/UMain.h"
#include "editor/VEditor.h"
#include "vcl/SysUtils.h"

// Set by the constructor to the newest dialog. The destructor clears it only while it still points
// at the dialog being destroyed, so destroying an older dialog never clears the pointer to a newer
// one.
TTagDoctypeForm* TagDoctypeForm = nullptr;

namespace {

// Settings file whose [DOCTYPE] section holds the Dtd and Return options. FormShow reads them and
// FormClose writes them.
const char* const kIni = "Kelvadore.ini";

// One row of the type table. A row's index is the type number that RecogniseType returns, that
// Declaration takes and that FTypes uses for its radio button. Keyword, Identifier and SystemId
// each begin with a blank, so they can be appended one after another to "<!DOCTYPE html".
struct TDocType {
    const char* Name;
    const char* Caption;
    const char* Keyword;
    const char* Identifier;
    const char* SystemId;  // with its leading blank and quotes; empty when the type has none
    // What the upper-cased declaration holds for this type; a second spelling where one is known.
    const char* Test1;
    const char* Test2;
};

// Order matters twice here. RecogniseType returns the first row whose test matches, and the
// constructor places and names the buttons by index. Row 0 has empty parts and no tests, so it is
// never recognised and declares a bare "<!DOCTYPE html>".
const TDocType kTypes[TTagDoctypeForm::TypeCount] = {
    {"TypeNone", "記述なし／該当なし", "", "", "", nullptr, nullptr},
    {"TypeHtml40Mobile", "HTML 4.0 Mobile", " SYSTEM", " \"html40-mobile.dtd\"", "",
     "HTML SYSTEM \"HTML40-MOBILE.DTD\"", nullptr},
    {"TypeHtml401Strict", "HTML 4.01 Strict", " PUBLIC", " \"-//W3C//DTD HTML 4.01//EN\"",
     " \"http://www.w3.org/TR/html4/strict.dtd\"", "PUBLIC \"-//W3C//DTD HTML 4.01//EN\"",
     "PUBLIC \"-//W3C//DTD HTML 4.01 STRICT//EN\""},
    {"TypeHtml401Transitional", "HTML 4.01 Transitional", " PUBLIC", " \"-//W3C//DTD HTML 4.01 Transitional//EN\"",
     " \"http://www.w3.org/TR/html4/loose.dtd\"", "PUBLIC \"-//W3C//DTD HTML 4.01 TRANSITIONAL//EN\"", nullptr},
    {"TypeHtml401Frameset", "HTML 4.01 Frameset", " PUBLIC", " \"-//W3C//DTD HTML 4.01 Frameset//EN\"",
     " \"http://www.w3.org/TR/html4/frameset.dtd\"", "PUBLIC \"-//W3C//DTD HTML 4.01 FRAMESET//EN\"", nullptr},
    {"TypeCHtml10", "Compact HTML 1.0", " PUBLIC", " \"-//W3C//DTD Compact HTML 1.0 Draft//EN\"", "",
     "PUBLIC \"-//W3C//DTD COMPACT HTML 1.0 DRAFT//EN\"", nullptr},
    {"TypeXhtml10Strict", "XHTML 1.0 Strict", " PUBLIC", " \"-//W3C//DTD XHTML 1.0 Strict//EN\"",
     " \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\"", "PUBLIC \"-//W3C//DTD XHTML 1.0 STRICT//EN\"", nullptr},
    {"TypeXhtml10Transitional", "XHTML 1.0 Transitional", " PUBLIC", " \"-//W3C//DTD XHTML 1.0 Transitional//EN\"",
     " \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"",
     "PUBLIC \"-//W3C//DTD XHTML 1.0 TRANSITIONAL//EN\"", nullptr},
    {"TypeXhtml10Frameset", "XHTML 1.0 Frameset", " PUBLIC", " \"-//W3C//DTD XHTML 1.0 Frameset//EN\"",
     " \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\"", "PUBLIC \"-//W3C//DTD XHTML 1.0 FRAMESET//EN\"",
     nullptr},
    {"TypeXhtml11", "XHTML 1.1", " PUBLIC", " \"-//W3C//DTD XHTML 1.1//EN\"",
     " \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\"", "PUBLIC \"-//W3C//DTD XHTML 1.1//EN\"", nullptr},
    {"TypeXhtmlBasic", "XHTML Basic", " PUBLIC", " \"-//W3C//DTD XHTML Basic 1.0//EN\"",
     " \"http://www.w3.org/TR/xhtml-basic/xhtml-basic10.dtd\"", "PUBLIC \"-//W3C//DTD XHTML BASIC 1.0//EN\"",
     nullptr},
    {"TypeIsoIec", "ISO/IEC 15445", " PUBLIC", " \"ISO/IEC 15445:1999//DTD HTML//EN\"", "",
     "PUBLIC \"ISO/IEC 15445:1999//DTD HTML//EN\"", "PUBLIC \"ISO/IEC 15445:1999//DTD HYPERTEXT MARKUP LANGUAGE//EN\""},
};

}  // namespace

TTagDoctypeForm::TTagDoctypeForm(TComponent* AOwner) : TForm(AOwner)
{
    TagDoctypeForm = this;
    SetName("TagDoctypeForm");
    SetCaption("ドキュメントタイプスイッチ　<!DOCTYPE>");
    SetBorderStyle(bsDialog);
    // With key preview on, OnKeyDown sees a key before the focused control does, so FormKeyDown
    // can react to Escape whichever control has focus.
    SetKeyPreview(true);
    SetBounds(0, 0, 420, 330);
    auto label = [this](const AnsiString& Caption, int Y) {
        auto* l = new TLabel(this);
        l->SetParent(this);
        l->SetCaption(Caption);
        l->SetLeft(12);
        l->SetTop(Y);
    };
    label("現在の DOCTYPE がチェックされています。", 10);
    label("設定したいタイプにチェックし直してください。", 28);
    // A caption-less, lowered panel 2 pixels high that draws a separator line under the two
    // labels.
    auto* line = new TPanel(this);
    line->SetParent(this);
    line->SetBevelOuter(bvLowered);
    line->SetCaption("");
    line->SetBounds(10, 50, 400, 2);
    for (int i = 0; i < TypeCount; ++i) {
        const TDocType& t = kTypes[i];
        // Worked layout: rows 1 to 6 land at x 16, y 88 to 218. Rows 7 to 11 start again at y 88
        // in the column at x 214 and end at y 192. All of them sit above the option boxes at y
        // 248.
        auto* r = new TRadioButton(this);
        r->SetName(t.Name);
        r->SetParent(this);
        r->SetCaption(t.Caption);
        // TypeNone heads the left column alone; the rest follow in two columns.
        r->SetBounds(i == 0 ? 16 : i <= 6 ? 16 : 214, 62 + 26 * (i == 0 ? 0 : i <= 6 ? i : i - 6), 190, 20);
        // The hint is the declaration without its system identifier. TypeNone gets no hint because
        // its keyword and identifier are empty.
        if (i > 0) {
            r->SetHint(AnsiString("<!DOCTYPE html") + t.Keyword + t.Identifier + ">");
            r->SetShowHint(true);
        }
        // FTypes[i] stands for kTypes[i]. CheckedType and FormShow both index FTypes by type
        // number, so this pairing has to hold.
        FTypes[i] = r;
    }
    // The named members are aliases of the same buttons, assigned in table order. Reordering
    // kTypes means reordering these lines as well.
    TypeNone = FTypes[0];
    TypeHtml40Mobile = FTypes[1];
    TypeHtml401Strict = FTypes[2];
    TypeHtml401Transitional = FTypes[3];
    TypeHtml401Frameset = FTypes[4];
    TypeCHtml10 = FTypes[5];
    TypeXhtml10Strict = FTypes[6];
    TypeXhtml10Transitional = FTypes[7];
    TypeXhtml10Frameset = FTypes[8];
    TypeXhtml11 = FTypes[9];
    TypeXhtmlBasic = FTypes[10];
    TypeIsoIec = FTypes[11];
    // Only the starting state; FormShow checks the type it recognises each time the dialog is
    // shown.
    TypeNone->SetChecked(true);
    auto check = [this](const char* Name, const char* Caption, const char* Hint, int X) {
        auto* c = new TCheckBox(this);
        c->SetName(Name);
        c->SetParent(this);
        c->SetCaption(Caption);
        c->SetHint(Hint);
        c->SetShowHint(true);
        c->SetBounds(X, 248, 190, 20);
        return c;
    };
    // Their ticks are replaced from the settings file on every show.
    WithDtd = check("WithDtd", "システム識別子も挿入(&D)", "DTDのURLも挿入", 16);
    Return = check("Return", "改行(&R)", "公開識別子とシステム識別子の間に改行", 214);
    auto button = [this](const char* Name, const char* Caption, int X) {
        auto* b = new TButton(this);
        b->SetName(Name);
        b->SetParent(this);
        b->SetCaption(Caption);
        b->SetBounds(X, 288, 75, 25);
        return b;
    };
    // Not the default button: Enter does not switch the declaration.
    Button1 = button("Button1", "OK", 250);
    Button2 = button("Button2", "キャンセル", 333);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TTagDoctypeForm::~TTagDoctypeForm()
{
    // Compares before clearing, so a dialog that is not the current global leaves the global
    // alone.
    if (TagDoctypeForm == this) TagDoctypeForm = nullptr;
}

int TTagDoctypeForm::RecogniseType(const AnsiString& Text)
{
    // Upper-casing makes "public" and "PUBLIC" match alike, since every test string is written in
    // upper case.
    const AnsiString upper = AnsiUpperCase(Text);
    // Starts at 1 because row 0 has no tests. The first row with a matching test wins, and 0 is
    // returned when none match. Example: <!doctype html public "-//W3C//DTD HTML 4.01
    // Transitional//EN"> upper-cases to hold PUBLIC "-//W3C//DTD HTML 4.01 TRANSITIONAL//EN". Row
    // 2 fails because TRANSITIONAL follows 4.01, and row 3 matches, giving 3.
    for (int i = 1; i < TypeCount; ++i)
        for (const char* test : {kTypes[i].Test1, kTypes[i].Test2})
            if (test && AnsiFind(upper, test) != AnsiString::npos) return i;
    return 0;
}

AnsiString TTagDoctypeForm::Declaration(int Type, bool WithSystemId, bool BreakLine)
{
    // An out-of-range type such as -1 or 12 falls back to row 0 and yields "<!DOCTYPE html>".
    const TDocType& t = kTypes[Type >= 0 && Type < TypeCount ? Type : 0];
    const AnsiString head = AnsiString("<!DOCTYPE html") + t.Keyword + t.Identifier;
    const AnsiString system = t.SystemId;
    // A type with an empty SystemId ignores both flags, so BreakLine has no effect without a
    // system identifier.
    if (!WithSystemId || system.empty()) return head + ">";
    return head + (BreakLine ? "\r\n" : "") + system + ">";
}

int TTagDoctypeForm::CheckedType() const
{
    // Returns the lowest checked index, or 0 when no button is checked.
    for (int i = 0; i < TypeCount; ++i)
        if (FTypes[i]->Checked()) return i;
    return 0;
}

void TTagDoctypeForm::FormShow(TObject*)
{
    // The owner is cast to a control for placement; an owner that is not a control reaches
    // PlaceUnderCaret as null.
    TMain::PlaceUnderCaret(this, dynamic_cast<TControl*>(Owner()));
    // A missing key reads as 0, so both options start unticked on first use.
    WithDtd->SetChecked(TMain::ReadIniInteger(kIni, "DOCTYPE", "Dtd", 0) != 0);
    Return->SetChecked(TMain::ReadIniInteger(kIni, "DOCTYPE", "Return", 0) != 0);
    // The selection is read only when both the main window and its editor exist; otherwise it is
    // empty.
    const AnsiString selected = Main && Main->Memo ? Main->Memo->SelText() : AnsiString();
    // An empty selection checks TypeNone without scanning. Any other selection checks the
    // recognised type, which is also TypeNone when nothing matches.
    FTypes[selected.empty() ? 0 : RecogniseType(selected)]->SetChecked(true);
}

void TTagDoctypeForm::FormClose(TObject*, TCloseAction&)
{
    // Runs on every close, including Cancel and Escape, so option changes are kept even when no
    // declaration is produced.
    TMain::WriteIniInteger(kIni, "DOCTYPE", "Dtd", WithDtd->Checked() ? 1 : 0);
    TMain::WriteIniInteger(kIni, "DOCTYPE", "Return", Return->Checked() ? 1 : 0);
}

void TTagDoctypeForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

void TTagDoctypeForm::Button1Click(TObject*)
{
    // The type and both options are read at click time. With Return ticked, TagText holds a CR LF.
    TagText = Declaration(CheckedType(), WithDtd->Checked(), Return->Checked());
    // A nonzero modal result ends the modal loop, after which FormClose saves the options.
    SetModalResult(mrOk);
}

// Leaves TagText untouched; FormClose still runs and saves the options.
void TTagDoctypeForm::Button2Click(TObject*) { Close(); }
