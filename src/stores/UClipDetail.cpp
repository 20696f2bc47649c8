// The clip detail window: building it and filling it from its clip.
#include "stores/UClipDetail.h"

#include "app/UMain.h"
#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "stores/UClipLog.h"

TClipDetailForm::TClipDetailForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("ClipDetailForm");
    SetCaption("クリップの詳細");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    // The dialog has a fixed size, centred on its owner.
    SetBounds(0, 0, 442, 322);
    // Key preview lets FormKeyDown see Enter and Escape before the memo does.
    SetKeyPreview(true);

    InfoPanel = new TPanel(this);
    InfoPanel->SetName("InfoPanel");
    InfoPanel->SetParent(this);
    InfoPanel->SetAlign(alBottom);
    InfoPanel->SetHeight(36);
    InfoPanel->SetBevelOuter(bvNone);
    // Each info field is a lowered panel in the bottom strip, 7 pixels from its top and 22 high,
    // with its meaning shown as a hint.
    auto field = [this](const char* Name, const char* Hint, int Left, int Width) {
        auto* p = new TPanel(this);
        p->SetName(Name);
        p->SetParent(InfoPanel);
        p->SetBevelOuter(bvLowered);
        p->SetBounds(Left, 7, Width, 22);
        p->SetHint(Hint);
        p->SetShowHint(true);
        return p;
    };
    Num = field("Num", "クリップ番号", 8, 40);
    Date = field("Date", "クリップ時刻", 52, 140);
    Date->SetAlignment(taRightJustify);
    Count = field("Count", "総文字数", 196, 80);
    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(InfoPanel);
    Button1->SetCaption("閉じる");
    Button1->SetBounds(356, 6, 78, 25);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };

    MemoPanel = new TPanel(this);
    MemoPanel->SetName("MemoPanel");
    MemoPanel->SetParent(this);
    MemoPanel->SetAlign(alClient);
    MemoPanel->SetBevelOuter(bvLowered);
    MemoPanel->SetBorderWidth(4);
    // The memo is read-only and uses the main window's HTML lexer when one exists.
    Memo = NewObject<TEditor>(this);
    Memo->SetName("Memo");
    Memo->SetParent(MemoPanel);
    Memo->SetAlign(alClient);
    Memo->SetReadOnly(true);
    Memo->Font()->SetName("ＭＳ ゴシック");
    if (Main) Memo->SetLexer(Main->HTMLLexer);

    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TClipDetailForm::FormShow(TObject*)
{
    // The main editor's settings are copied on every show, so the memo follows any changes made
    // since.
    if (Main) TMain::CopyEditorSettings(Main->Memo, Memo);
    // The clip is looked up by index in the owning clip-log window. With any other owner, or no
    // such clip, the text and time stay empty.
    auto* log = dynamic_cast<TClipLogForm*>(Owner());
    TToolButton* clip = log ? log->Clip(ClipIndex) : nullptr;
    Memo->Lines()->SetText(clip ? clip->Caption() : AnsiString());
    // The shown number is one-based, matching the number drawn on the clip button.
    Num->SetCaption(IntToStr(ClipIndex + 1));
    // The hint's first line is the label and the clip's time.
    AnsiString time = clip ? clip->Hint() : AnsiString();
    // Only the part before the first CRLF is kept, and the time label is then stripped when it
    // starts that part.
    time = time.substr(0, time.find("\r\n"));
    const AnsiString label = "クリップ時刻：";
    if (time.compare(0, label.size(), label) == 0) time.erase(0, label.size());
    Date->SetCaption(time);
    // Count shows the byte size of the memo's text as read back from its lines.
    Count->SetCaption(IntToStr(static_cast<long long>(Memo->Lines()->Text().size())));
}

void TClipDetailForm::Button1Click(TObject*) { SetModalResult(mrOk); }

void TClipDetailForm::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    // "閉じる" is the default button: Enter closes as well.
    if (Key == VK_RETURN) Button1Click(this);
    // Escape is handled after Enter, through the shared close helper.
    TMain::CloseOnEscape(this, Key);
}
