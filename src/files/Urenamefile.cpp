// The rename dialog: the name and extension boxes, the extension list of the folder, the checks and the rename that never replaces an existing item.
#include "files/Urenamefile.h"

#include "app/UMain.h"
#include "vcl/SysUtils.h"
#include "win/ShellRun.h"

// RenameFileForm points at the single instance. The destructor clears it only when it points at
// the form being destroyed, so another live instance stays assigned.
TRenameFileForm* RenameFileForm = nullptr;

TRenameFileForm::TRenameFileForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("RenameFileForm");
    // BuildNameDialog supplies the info panel, icon, name label and both buttons. This constructor
    // adds only the current-name label inside that panel, plus the name edit and the extension box
    // side by side below it.
    const TNameDialogParts p = BuildNameDialog(this, "名前の変更");
    InfoPanel = p.InfoPanel;
    FileIcon = p.FileIcon;
    Label1 = p.NameLabel;
    Button1 = p.Button1;
    Button2 = p.Button2;
    CurrentName = new TLabel(this);
    CurrentName->SetName("CurrentName");
    CurrentName->SetParent(InfoPanel);
    CurrentName->SetBounds(54, 18, 250, 16);
    Name = new TEdit(this);
    Name->SetName("Name");
    Name->SetParent(this);
    Name->SetBounds(54, 70, 170, 21);
    ExtList = new TComboBox(this);
    ExtList->SetName("ExtList");
    ExtList->SetParent(this);
    ExtList->SetBounds(230, 70, 97, 21);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TRenameFileForm::~TRenameFileForm()
{
    if (RenameFileForm == this) RenameFileForm = nullptr;
}

void TRenameFileForm::FormShow(TObject*)
{
    PrepareNameDialog(this, FileIcon, Path);
    const AnsiString name = ExtractFileName(Path);
    CurrentName->SetCaption(name);
    // For a folder the whole name is edited and the extension box is emptied and disabled.
    // Button1Click ignores that box's text whenever IsFolder is set.
    if (IsFolder) {
        Name->SetText(name);
        ExtList->SetText("");
        ExtList->SetEnabled(false);
        ExtList->SetColor(clBtnFace);
    } else {
        // The last dot splits the name. "index.old.htm" gives "index.old" and ".htm". "Makefile"
        // has no dot, so it keeps the whole name and an empty extension. ".bashrc" has its dot at
        // 0, giving an empty name and the extension ".bashrc".
        const size_t dot = name.rfind('.');
        Name->SetText(dot == AnsiString::npos ? name : name.substr(0, dot));
        ExtList->SetEnabled(true);
        ExtList->SetColor(clWindow);
        ExtList->SetText(dot == AnsiString::npos ? AnsiString() : name.substr(dot));
    }
    // Every extension of the folder once (the first file met keeps its letter case), and the
    // usual page extensions.
    TStringList files, exts;
    // ListFiles lists the item's own folder. Files without an extension give an empty string,
    // which is added once like any other extension.
    TMain::ListFiles(&files, ExtractFilePath(Path), "*.*;");
    for (int i = 0; i < files.Count(); ++i) {
        const AnsiString ext = ExtractFileExt(files.Get(i));
        if (exts.IndexOf(ext) < 0) exts.Add(ext);
    }
    for (const char* ext : {".htm", ".html", ".shtml"})
        if (exts.IndexOf(ext) < 0) exts.Add(ext);
    exts.Sort();
    // The box's text is read before its items are replaced and written back after, so the item's
    // extension set above is what the box shows.
    const AnsiString text = ExtList->Text();
    ExtList->Items()->Assign(&exts);
    ExtList->SetText(text);
    if (Name->CanFocus()) Name->SetFocus();
}

void TRenameFileForm::Button1Click(TObject*)
{
    const AnsiString name = Name->Text(), ext = IsFolder ? AnsiString() : ExtList->Text();
    // The check runs on the name joined with its extension, exactly as the item will be called.
    if (!TMain::IsValidFileName(name + ext)) {
        WarnInvalidName();
        return;
    }
    // An empty base name is refused even when an extension is given.
    if (name.empty()) {
        WarnName("ファイル名が入力されていません。");
        if (Name->CanFocus()) Name->SetFocus();
        return;
    }
    // ExtractFilePath keeps the folder with its trailing separator, so the item stays in its own
    // folder and only its name changes.
    const AnsiString target = ExtractFilePath(Path) + name + ext;
    // MovePath never replaces an existing item: renaming onto one fails with the message.
    if (MovePath(Path, target)) {
        // NewPath is written only here, so after a cancel or a failed rename it keeps whatever it
        // held before.
        NewPath = target;
        SetModalResult(mrOk);
        return;
    }
    WarnName("ファイル名の変更に失敗しました。\r\n既に " + name + ext + " は存在している可能性があります。");
    // The name is selected so that typing replaces it at once.
    Name->SelectAll();
    if (Name->CanFocus()) Name->SetFocus();
}

void TRenameFileForm::Button2Click(TObject*) { SetModalResult(mrCancel); }

void TRenameFileForm::FormKeyDown(TObject* Sender, WORD& Key, TShiftState)
{
    // The shared key handler is given Button1Click as its accept action, with this handler's
    // Sender passed on.
    NameDialogKeyDown(this, Key, [this, Sender] { Button1Click(Sender); });
}
