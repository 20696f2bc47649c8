// The shared layout, placement, icon and warnings of the rename and create-folder dialogs.
#include "files/NameDialog.h"

#include "app/UMain.h"
#include "files/Tanypicture.h"

TNameDialogParts BuildNameDialog(TForm* Form, const char* Caption)
{
    // Every control is owned by Form and freed with it. FileIcon's bounds are relative to
    // InfoPanel, its parent.
    TNameDialogParts p;
    Form->SetCaption(Caption);
    Form->SetBorderStyle(bsDialog);
    Form->SetKeyPreview(true);
    Form->SetBounds(0, 0, 335, 144);
    p.InfoPanel = new TPanel(Form);
    p.InfoPanel->SetName("InfoPanel");
    p.InfoPanel->SetParent(Form);
    p.InfoPanel->SetBevelOuter(bvLowered);
    p.InfoPanel->SetBounds(8, 8, 319, 52);
    p.FileIcon = new TImage(Form);
    p.FileIcon->SetName("FileIcon");
    p.FileIcon->SetParent(p.InfoPanel);
    p.FileIcon->SetBounds(10, 10, 32, 32);
    p.FileIcon->SetCenter(true);
    p.NameLabel = new TLabel(Form);
    p.NameLabel->SetName("Label1");
    p.NameLabel->SetCaption("名前:");
    p.NameLabel->SetParent(Form);
    p.NameLabel->SetBounds(10, 74, 40, 16);
    p.Button1 = new TButton(Form);
    p.Button1->SetName("Button1");
    p.Button1->SetCaption("OK");
    p.Button1->SetParent(Form);
    p.Button1->SetBounds(166, 108, 75, 25);
    p.Button2 = new TButton(Form);
    p.Button2->SetName("Button2");
    p.Button2->SetCaption("キャンセル");
    p.Button2->SetParent(Form);
    p.Button2->SetBounds(250, 108, 75, 25);
    return p;
}

void PrepareNameDialog(TForm* Form, TImage* Icon, const AnsiString& Path)
{
    // The dialog is placed only when the form's owner is a control; otherwise the form keeps its
    // position.
    if (auto* owner = dynamic_cast<TControl*>(Form->Owner())) TMain::PlaceUnderCaret(Form, owner);
    TIcon icon;
    TAnyPicture().GetLargeIcon(&icon, Path);
    TBitmap* picture = Icon->Picture();
    // The icon is drawn over the form's colour, so its transparent parts match the dialog.
    picture->SetSize(32, 32);
    picture->Canvas()->Brush()->SetColor(Form->Color());
    picture->Canvas()->FillRect(Rect(0, 0, 32, 32));
    icon.Draw(picture->Canvas(), 0, 0);
    Icon->SetColor(Form->Color());
    Icon->Invalidate();
}

void WarnName(const AnsiString& Text)
{
    // Shows a modal box with a single OK button, the warning icon and the program's title.
    Application->MessageBox(Text, "KELVA DORE", MB_OK | MB_ICONWARNING);
}

void WarnInvalidName()
{
    WarnName("ファイル名に次の文字は使用できません。\r\n\r\n　　　 \\ / : , ; * ? \" < > |");
}

// Forwards to the main window's shared key handling for dialogs.
void NameDialogKeyDown(TForm* Form, WORD& Key, const std::function<void()>& Ok) { TMain::DialogKeyDown(Form, Key, Ok); }
