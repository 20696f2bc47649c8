// The JavaScript wizards' shared frame and helpers.
#include "builders/Ubuildscriptwizard.h"

#include "app/UMain.h"
#include "editor/VEditor.h"
#include "script/Ucommondlg.h"
#include "vcl/SysUtils.h"

const char* const TBuildScriptWizardForm::FileFilter =
    "画像ファイル(*.jpg;*.jpeg;*.bmp;*.gif;*.png;)|*.jpg;*.jpeg;*.bmp;*.gif;*.png;|関連ファイル(*.html;*.shtml;*.htm;*."
    "shtm;*.css;*.cgi;*.pl;*.php;*.asp)|*.html;*.shtml;*.htm;*.shtm;*.css;*.cgi;*.pl;*.php;*.asp|全て(*.*)|*.*";

// The constructor builds the 480×340 dialog: a white header, a page control with three pages, and
// Cancel, Back and Next along the bottom. Each greeting line goes on page 1, 26 pixels below the
// one before it, starting at y=20; three lines land at 20, 46 and 72.
TBuildScriptWizardForm::TBuildScriptWizardForm(TComponent* AOwner, const char* Name, const AnsiString& Caption,
                                               std::initializer_list<const char*> Greeting)
    : TBuilderForm(AOwner)
{
    SetName(Name);
    SetCaption(Caption);
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 480, 340);
    HeaderPanel = new TPanel(this);
    HeaderPanel->SetName("HeaderPanel");
    HeaderPanel->SetParent(this);
    HeaderPanel->SetBounds(0, 0, 480, 48);
    HeaderPanel->SetColor(clWhite);
    HeaderPanel->SetBevelOuter(bvNone);
    auto* title = AddText(HeaderPanel, "JavaScript Wizard", 16, 12);
    title->Font()->SetSize(14);
    title->Font()->SetStyle(fsBold);
    HeaderImage = new TImage(this);
    HeaderImage->SetName("HeaderImage");
    HeaderImage->SetParent(HeaderPanel);
    HeaderImage->SetBounds(432, 8, 32, 32);
    // When Main is null the header picture is left empty.
    if (Main) Main->ShowSmallIcon(HeaderImage, 57);
    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetBounds(8, 56, 464, 232);
    auto page = [this](const char* N) {
        auto* p = new TTabSheet(this);
        p->SetName(N);
        p->SetPageControl(PageControl1);
        // The tabs are hidden, so only Back and Next change the page.
        p->SetTabVisible(false);
        return p;
    };
    Page01 = page("Page01");
    Page02 = page("Page02");
    Page03 = page("Page03");
    int y = 20;
    for (const char* line : Greeting) {
        AddText(Page01, line, 20, y);
        y += 26;
    }
    auto button = [this](const char* N, const AnsiString& C, int X) {
        auto* b = new TButton(this);
        b->SetName(N);
        b->SetParent(this);
        b->SetCaption(C);
        b->SetBounds(X, 298, 88, 25);
        return b;
    };
    Cancel = button("Cancel", "キャンセル", 188);
    Back = button("Back", "戻る(&B)", 284);
    Next = button("Next", "進む(&N)", 380);
    // Next is the default button, so Enter advances. Back starts disabled because the wizard opens
    // on page 1.
    Next->SetDefault(true);
    Back->SetEnabled(false);
    Cancel->OnClick = [this](TObject* s) { CancelClick(s); };
    Back->OnClick = [this](TObject* s) { BackClick(s); };
    Next->OnClick = [this](TObject* s) { NextClick(s); };
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetTitle("KELVA DORE");
    OpenDialog->SetFilter(FileFilter);
}

// The label is owned by the form, which frees it, but its parent is Parent, which shows it.
TLabel* TBuildScriptWizardForm::AddText(TWinControl* Parent, const AnsiString& Text, int X, int Y, int Width)
{
    auto* l = new TLabel(this);
    l->SetParent(Parent);
    l->SetCaption(Text);
    l->SetLeft(X);
    l->SetTop(Y);
    (void)Width;
    return l;
}

TEdit* TBuildScriptWizardForm::AddEdit(TWinControl* Parent, const char* Name, const AnsiString& Caption, int Y,
                                       int Width)
{
    // The caption sits at x=20, four pixels lower than the edit, so its text lines up with the
    // edit's text. The edit starts at x=150.
    AddText(Parent, Caption, 20, Y + 4);
    auto* e = new TEdit(this);
    e->SetName(Name);
    e->SetParent(Parent);
    e->SetBounds(150, Y, Width, 22);
    return e;
}

void TBuildScriptWizardForm::FormShow(TObject*)
{
    PlaceAgainstOwner();
    PageControl1->SetActivePageIndex(0);
}

void TBuildScriptWizardForm::CancelClick(TObject*) { Close(); }

// Each press moves one page forward, keyed by the current index. Page 1 enables Back and asks the
// derived form whether page 2 is complete. Page 2 turns Next into the finish button. Any other
// page generates and closes.
void TBuildScriptWizardForm::NextClick(TObject*)
{
    switch (PageControl1->ActivePageIndex()) {
    case 0:
        PageControl1->SetActivePageIndex(1);
        Back->SetEnabled(true);
        Next->SetEnabled(Page2Complete());
        break;
    case 1:
        PageControl1->SetActivePageIndex(2);
        Next->SetCaption("完了(&C)");
        break;
    default:
        // Generate runs before the modal result is set, so the document is changed while the form
        // is still open.
        Generate();
        SetModalResult(mrOk);
        break;
    }
}

// Nothing happens on page 1, where Back is disabled anyway.
void TBuildScriptWizardForm::BackClick(TObject*)
{
    if (PageControl1->ActivePageIndex() == 1) {
        PageControl1->SetActivePageIndex(0);
        Next->SetEnabled(true);
        Back->SetEnabled(false);
    } else if (PageControl1->ActivePageIndex() == 2) {
        PageControl1->SetActivePageIndex(1);
        Next->SetCaption("進む(&N)");
        // Page 2's completeness is checked again on the way back, because Next was always enabled
        // on page 3.
        Next->SetEnabled(Page2Complete());
    }
}

// A backslash or apostrophe gets a backslash in front of it. For example, it's becomes it\'s, and
// a\b becomes a\\b. A lead byte in the last position has no trail byte to pair with, so it falls
// through to the single-byte path.
AnsiString TBuildScriptWizardForm::JsString(const AnsiString& Text)
{
    AnsiString out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Text[i]);
        // A trail byte may be a backslash: a double-byte character is copied whole.
        if (IsLeadByte(c) && i + 1 < Text.size()) {
            out += Text.substr(i, 2);
            ++i;
            continue;
        }
        if (c == '\\' || c == '\'') out += '\\';
        out += static_cast<char>(c);
    }
    return out;
}

// Only the double quote is replaced. Ampersands and angle brackets pass through unchanged.
AnsiString TBuildScriptWizardForm::AttrValue(const AnsiString& Text)
{
    AnsiString out;
    out.reserve(Text.size());
    for (char c : Text) {
        if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// Example: Position 10, and Insert adds 5 characters at offset 3. The text at 15 now equals the
// probe taken at 10, so the result is 15. If the 5 characters go in at offset 20 instead, the text
// at 15 is not the probe, so the result stays 10. Near the end of the text the probe is shorter
// than 256 characters.
int TBuildScriptWizardForm::PositionAfter(TEditor* Editor, int Position, const std::function<void()>& Insert)
{
    // The text just after the position tells where an insertion went: when it reappears shifted
    // by the inserted length, the insertion lay at or before the position.
    constexpr int kProbe = 256;
    const int before = Editor->ListStore()->TextLength();
    const AnsiString probe = Editor->ListStore()->TextRange(Position, kProbe);
    Insert();
    const int added = Editor->ListStore()->TextLength() - before;
    // When nothing was inserted the position cannot have moved, so no comparison is needed.
    if (added == 0) return Position;
    return Editor->ListStore()->TextRange(Position + added, kProbe) == probe ? Position + added : Position;
}

// Passes the question on to the common path dialog's static of the same name.
AnsiString TBuildScriptWizardForm::DocumentFolder() { return TCommonPathDlgForm::DocumentFolder(); }
