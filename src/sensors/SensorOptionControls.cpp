// The sensors' options dialogs' common controls and base form.
#include "sensors/SensorOptionControls.h"

#include "app/UMain.h"
#include "builders/BuilderControls.h"
#include "vcl/SysUtils.h"
#include "win/Sound.h"

namespace sensoroption {

// Every group sits 8 pixels from the left and is 406 wide, so only Top and Height differ between
// dialogs.
TGroupBox* Group(TForm* Form, TWinControl* Parent, const char* Caption, int Top, int Height)
{
    return BuilderControls::Group(Form, Parent, Caption, 8, Top, 406, Height);
}

TCheckBox* Box(TForm* Form, TWinControl* Parent, const char* Name, const AnsiString& Caption, const AnsiString& Hint,
               int Left, int Top, int Width)
{
    return BuilderControls::Check(Form, Parent, Name, Caption, Hint, Left, Top, Width);
}

// The buttons are 86 wide and placed 92 apart, leaving 6 pixels between them: Left 100 puts them
// at 100, 192 and 284. All three are parented to the form itself.
void DialogButtons(TForm* Form, int Left, int Top, TButton*& Ok, TButton*& Cancel, TButton*& Apply)
{
    Ok = BuilderControls::Button(Form, Form, "Button1", "OK", Left, Top, 86, 25);
    Ok->SetDefault(true);
    Cancel = BuilderControls::Button(Form, Form, "Button2", "キャンセル", Left + 92, Top, 86, 25);
    Apply = BuilderControls::Button(Form, Form, "ApplyOption", "適用(&A)", Left + 184, Top, 86, 25);
}

// All four controls sit at y 46 of Group: the path box spans 30 to 260, then browse is at 264,
// play at 310 and stop at 356.
TSoundRow SoundRow(TForm* Form, TWinControl* Group)
{
    TSoundRow row;
    row.Path = new TEdit(Form);
    row.Path->SetName("SoundPath");
    row.Path->SetParent(Group);
    row.Path->SetBounds(30, 46, 230, 22);
    row.Browse = BuilderControls::BrowseButton(Form, Group, "GetSoundPath", 264, 46);
    // Play and stop are made as browse buttons whose caption is then replaced. The lambda captures
    // by reference and is used only inside this function.
    auto flat = [&](const char* Name, const char* Caption, int Left) {
        TSpeedButton* b = BuilderControls::BrowseButton(Form, Group, Name, Left, 46);
        b->SetCaption(Caption);
        return b;
    };
    row.Play = flat("TestPlay", "再生", 310);
    row.Stop = flat("TestStop", "停止", 356);
    return row;
}

TOpenDialog* SoundDialog(TForm* Form)
{
    auto* d = new TOpenDialog(Form);
    d->SetName("OpenDialog");
    d->SetFilter("サウンドファイル(*.wav)|*.wav");
    d->SetTitle("KELVA DORE");
    return d;
}

void EnableSoundRow(const TSoundRow& Row, bool On)
{
    // The three buttons only switch their enabled state. The path box goes through
    // EnableWithColor, so its colour changes with it.
    for (TControl* c : {static_cast<TControl*>(Row.Browse), static_cast<TControl*>(Row.Play), static_cast<TControl*>(Row.Stop)})
        c->SetEnabled(On);
    BuilderControls::EnableWithColor(Row.Path, On);
}

void BrowseSound(TOpenDialog* Dialog, TEdit* Path)
{
    const AnsiString current = Path->Text();
    // An empty path starts browsing in TMain::GetSpecialFolder(0). Otherwise browsing starts in
    // the folder part of the text typed.
    Dialog->SetInitialDir(current.empty() ? TMain::GetSpecialFolder(0) : ExtractFilePath(current));
    // A cancelled dialog leaves the path unchanged.
    if (Dialog->Execute()) Path->SetText(Dialog->FileName());
}

void PlaySoundFile(const AnsiString& Path)
{
    // A path that names no file plays nothing and reports nothing.
    if (FileExists(Path)) PlaySound(Path, SND_FILENAME | SND_ASYNC);
}

void StopSound() { PlaySound("", SND_NODEFAULT); }

}  // namespace sensoroption

// Sets up only the frame: a dialog border, KeyPreview so FormKeyDown sees keys from any control,
// and the show and key handlers. Derived forms add their controls through AddButtons,
// AddNotifyGroup and AddEditorGroup. FormShow is pure virtual, so the OnShow lambda reaches the
// derived form's version.
TSensorOptionForm::TSensorOptionForm(TComponent* AOwner, const char* Name, const char* Caption, int Width, int Height)
    : TForm(AOwner)
{
    SetName(Name);
    SetCaption(Caption);
    SetBorderStyle(bsDialog);
    SetKeyPreview(true);
    SetBounds(0, 0, Width, Height);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TSensorOptionForm::AddButtons(int Left, int Top)
{
    sensoroption::DialogButtons(this, Left, Top, Button1, Button2, ApplyOption);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    ApplyOption->OnClick = [this](TObject* s) { ApplyOptionClick(s); };
}

// The group is 80 high at Top 8 of Page. The row's controls are copied into the form's fields,
// where the click handlers find them. Nothing here greys the row; SoundNotifyClick does that from
// the box's state.
void TSensorOptionForm::AddNotifyGroup(TWinControl* Page)
{
    TGroupBox* notify = sensoroption::Group(this, Page, "お知らせ機能", 8, 80);
    SoundNotify = sensoroption::Box(this, notify, "SoundNotify", "サウンドを再生してお知らせ(&S)",
                                    "エラーを検出したときにサウンドを再生します。", 14, 20);
    const sensoroption::TSoundRow sound = sensoroption::SoundRow(this, notify);
    SoundPath = sound.Path;
    GetSoundPath = sound.Browse;
    TestPlay = sound.Play;
    TestStop = sound.Stop;
    OpenDialog = sensoroption::SoundDialog(this);
    SoundNotify->OnClick = [this](TObject* s) { SoundNotifyClick(s); };
    GetSoundPath->OnClick = [this](TObject* s) { GetSoundPathClick(s); };
    TestPlay->OnClick = [this](TObject* s) { TestPlayClick(s); };
    TestStop->OnClick = [this](TObject* s) { TestStopClick(s); };
}

void TSensorOptionForm::AddEditorGroup(TWinControl* Page, int Top)
{
    // The group is 110 high. VisibleType's item order gives the index its ItemIndex reports.
    TGroupBox* editor = sensoroption::Group(this, Page, "エディタ連携", Top, 110);
    UseLeftBar = sensoroption::Box(this, editor, "UseLeftBar", "行番号にアイコンを表示(&E)",
                                   "リンクセンサの処理が若干低下します。", 14, 20);
    VisibleType = new TRadioGroup(this);
    VisibleType->SetName("VisibleType");
    VisibleType->SetCaption("表示項目");
    VisibleType->SetParent(editor);
    VisibleType->SetBounds(14, 44, 380, 54);
    VisibleType->SetColumns(3);
    for (const char* item : {"エラー(&E)", "正常とエラー(&L)", "全てのリンク(&A)"}) VisibleType->Items()->Add(item);
    VisibleType->SetHint("行番号に表示する検査結果");
    VisibleType->SetShowHint(true);
    UseLeftBar->OnClick = [this](TObject* s) { UseLeftBarClick(s); };
}

// Applies before closing. If ApplyOptionClick throws, SetModalResult is skipped and the dialog
// stays open.
void TSensorOptionForm::Button1Click(TObject* Sender)
{
    ApplyOptionClick(Sender);
    SetModalResult(mrOk);
}

void TSensorOptionForm::Button2Click(TObject*) { SetModalResult(mrCancel); }

void TSensorOptionForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

void TSensorOptionForm::AutoRecheckClick(TObject*)
{
    // The null checks let sensors that lack either box share this handler. AutoRecheck itself is
    // used unchecked, so any form that wires this handler needs it.
    for (TCheckBox* b : {AutoRecheckLimited, AutoSwitch})
        if (b) b->SetEnabled(AutoRecheck->Checked());
}

void TSensorOptionForm::SoundNotifyClick(TObject*)
{
    // Builds the row from the form's fields, so AddNotifyGroup must have filled them first.
    sensoroption::EnableSoundRow({SoundPath, GetSoundPath, TestPlay, TestStop}, SoundNotify->Checked());
}

void TSensorOptionForm::GetSoundPathClick(TObject*) { sensoroption::BrowseSound(OpenDialog, SoundPath); }

void TSensorOptionForm::TestPlayClick(TObject*) { sensoroption::PlaySoundFile(SoundPath->Text()); }

void TSensorOptionForm::TestStopClick(TObject*) { sensoroption::StopSound(); }

// The choice of what the icons show only matters while the icons are on.
void TSensorOptionForm::UseLeftBarClick(TObject*) { VisibleType->SetEnabled(UseLeftBar->Checked()); }
