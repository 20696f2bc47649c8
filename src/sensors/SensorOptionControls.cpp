// The sensors' options dialogs' common controls.
#include "sensors/SensorOptionControls.h"

#include "app/UMain.h"
#include "builders/BuilderControls.h"
#include "vcl/SysUtils.h"
#include "win/Sound.h"

namespace sensoroption {

TGroupBox* Group(TForm* Form, TWinControl* Parent, const char* Caption, int Top, int Height)
{
    return BuilderControls::Group(Form, Parent, Caption, 8, Top, 406, Height);
}

TCheckBox* Box(TForm* Form, TWinControl* Parent, const char* Name, const AnsiString& Caption, const AnsiString& Hint,
               int Left, int Top, int Width)
{
    return BuilderControls::Check(Form, Parent, Name, Caption, Hint, Left, Top, Width);
}

void DialogButtons(TForm* Form, int Left, int Top, TButton*& Ok, TButton*& Cancel, TButton*& Apply)
{
    Ok = BuilderControls::Button(Form, Form, "Button1", "OK", Left, Top, 86, 25);
    Ok->SetDefault(true);
    Cancel = BuilderControls::Button(Form, Form, "Button2", "キャンセル", Left + 92, Top, 86, 25);
    Apply = BuilderControls::Button(Form, Form, "ApplyOption", "適用(&A)", Left + 184, Top, 86, 25);
}

TSoundRow SoundRow(TForm* Form, TWinControl* Group)
{
    TSoundRow row;
    row.Path = new TEdit(Form);
    row.Path->SetName("SoundPath");
    row.Path->SetParent(Group);
    row.Path->SetBounds(30, 46, 230, 22);
    row.Browse = BuilderControls::BrowseButton(Form, Group, "GetSoundPath", 264, 46);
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
    for (TControl* c : {static_cast<TControl*>(Row.Browse), static_cast<TControl*>(Row.Play), static_cast<TControl*>(Row.Stop)})
        c->SetEnabled(On);
    BuilderControls::EnableWithColor(Row.Path, On);
}

void BrowseSound(TOpenDialog* Dialog, TEdit* Path)
{
    const AnsiString current = Path->Text();
    Dialog->SetInitialDir(current.empty() ? TMain::GetSpecialFolder(0) : ExtractFilePath(current));
    if (Dialog->Execute()) Path->SetText(Dialog->FileName());
}

void PlaySoundFile(const AnsiString& Path)
{
    if (FileExists(Path)) PlaySound(Path, SND_FILENAME | SND_ASYNC);
}

void StopSound() { PlaySound("", SND_NODEFAULT); }

}  // namespace sensoroption
