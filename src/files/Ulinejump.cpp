// The go-to-line dialog: its history and the move of the editor's caret.
#include "files/Ulinejump.h"

#include <algorithm>
#include <climits>

#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "vcl/SysUtils.h"

namespace {

// The same settings file the other dialogs use.
const char* const kIni = "Kelvadore.ini";

}  // namespace

TLineJumpForm::TLineJumpForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("LineJumpForm");
    SetCaption("指定行");
    SetBorderStyle(bsDialog);
    SetKeyPreview(true);
    SetBounds(0, 0, 240, 118);
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetCaption("移動先");
    GroupBox1->SetParent(this);
    GroupBox1->SetBounds(8, 6, 224, 60);
    LineNum = new TComboBox(this);
    LineNum->SetName("LineNum");
    LineNum->SetParent(GroupBox1);
    LineNum->SetBounds(12, 24, 200, 21);
    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetCaption("OK");
    Button1->SetParent(this);
    Button1->SetBounds(70, 80, 78, 25);
    Button1->SetDefault(true);
    Button2 = new TButton(this);
    Button2->SetName("Button2");
    Button2->SetCaption("キャンセル");
    Button2->SetParent(this);
    Button2->SetBounds(154, 80, 78, 25);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

// The history is reloaded on every showing. A read that throws leaves it empty.
void TLineJumpForm::FormShow(TObject*)
{
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    if (LineNum->CanFocus()) LineNum->SetFocus();
    try {
        TMain::ReadIniList(kIni, "LineJumpLog", LineNum->Items(), 30);
    } catch (const Exception&) {
        LineNum->Items()->Clear();
    }
}

// Returns a 0-based row. " 12 " gives 11 and "+3" gives 2, while "", "+", "-3", "0" and "1a" all
// give 0, the first row. Clamping at INT_MAX on each digit keeps long inputs from overflowing;
// "99999999999" gives INT_MAX - 1.
int TLineJumpForm::RowOf(const AnsiString& Text)
{
    const AnsiString t = Trim(Text);
    size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) ++i;
    if (i == t.size()) return 0;
    long long n = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return 0;
        // A number too large for a row is beyond the last row.
        n = std::min<long long>(n * 10 + (t[i] - '0'), INT_MAX);
    }
    // Negative numbers and zero go to the first row, like text that is no number.
    if (negative || n < 1) return 0;
    return static_cast<int>(n - 1);
}

// The text goes into the history even when it is no number.
void TLineJumpForm::Button1Click(TObject*)
{
    const AnsiString text = LineNum->Text();
    LineNum->Items()->Insert(0, text);
    try {
        TMain::WriteIniList(kIni, "LineJumpLog", LineNum->Items(), 30);
    } catch (const Exception&) {
        // The caret still goes where it was asked to.
    }
    TEditorEx* memo = Main->Memo;
    // Moving the caret keeps a selection: one left behind elsewhere would take the next key.
    memo->CleanSelection();
    // Column 0 puts the caret at the line's start, and EM_SCROLLCARET brings it into view.
    memo->SetRow(RowOf(text));
    memo->SetCol(0);
    memo->Perform(EM_SCROLLCARET, 0, 0);
    SetModalResult(mrOk);
}

// The caret is left where it was.
void TLineJumpForm::Button2Click(TObject*) { SetModalResult(mrCancel); }

// KeyPreview lets Escape reach the form while the combo box has focus.
void TLineJumpForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }
