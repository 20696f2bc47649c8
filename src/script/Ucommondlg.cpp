// The shared parts of the value dialogs: construction, closing without a value, buttons and histories.
#include "script/Ucommondlg.h"

#include <algorithm>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "files/Tanypicture.h"
#include "html/Thtmlmethod.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Icons.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

TCommonDlgForm::TCommonDlgForm(TComponent* AOwner, const char* Name, int Width, int Height) : TForm(AOwner)
{
    SetName(Name);
    SetBorderStyle(bsDialog);
    // KeyPreview lets the form see key presses before the focused control does, so the handler
    // below can close the dialog on Escape wherever the focus is.
    SetKeyPreview(true);
    SetBounds(0, 0, Width, Height);
    OnKeyDown = [this](TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); };
    // Any close whose modal result is not mrOk, including Escape and the close box, clears
    // ResultText and sets Cancelled. Confirm sets mrOk, so only that path keeps the value. A
    // derived dialog that replaces OnClose loses this guarantee.
    OnClose = [this](TObject*, TCloseAction&) {
        if (ModalResult() == mrOk) return;
        ResultText.clear();
        Cancelled = true;
    };
}

// The section is first read into a temporary list and then appended under an update lock, so List
// is never cleared. With 40 stored entries and Max 30, only the first 30 are added.
void TCommonDlgForm::ReadList(const AnsiString& Section, TStrings* List, int Max)
{
    TStringList items;
    TIniFile(TMain::ResolveIniFile(IniName)).ReadNumberedList(Section, &items);
    TUpdateLock lock(List);
    for (int i = 0; i < items.Count() && i < Max; ++i) List->Add(items.Get(i));
}

// An empty Name leaves the label unnamed. A positive Width turns AutoSize off and fixes the label
// at Width by 16 pixels. Otherwise only the position is set and the label sizes itself to its
// caption.
TLabel* TCommonDlgForm::AddLabel(const char* Name, const AnsiString& Caption, int X, int Y, int Width)
{
    auto* l = new TLabel(this);
    if (*Name) l->SetName(Name);
    l->SetParent(this);
    l->SetCaption(Caption);
    if (Width > 0) {
        l->SetAutoSize(false);
        l->SetBounds(X, Y, Width, 16);
    } else {
        l->SetLeft(X);
        l->SetTop(Y);
    }
    return l;
}

// Every button made here is 75 by 25 pixels. Only the one passed IsDefault answers Enter.
TButton* TCommonDlgForm::AddButton(const char* Name, const AnsiString& Caption, int X, int Y, bool IsDefault)
{
    auto* b = new TButton(this);
    b->SetName(Name);
    b->SetParent(this);
    b->SetCaption(Caption);
    b->SetBounds(X, Y, 75, 25);
    b->SetDefault(IsDefault);
    return b;
}

TComboBox* TCommonDlgForm::AddCombo(const char* Name, TComboBoxStyle Style, int X, int Y, int Width)
{
    auto* c = new TComboBox(this);
    c->SetName(Name);
    c->SetParent(this);
    c->SetStyle(Style);
    c->SetBounds(X, Y, Width, 24);
    return c;
}

// Both buttons are placed from the form's current Width(), so this must run after the constructor
// has set the bounds. For a width of 420, OK sits at x 250 and Cancel at x 334. Button1 gets no
// click handler here: each dialog assigns its own, which must call Confirm.
void TCommonDlgForm::AddOkCancel(int Y)
{
    Button1 = AddButton("Button1", "OK", Width() - 170, Y, true);
    Button2 = AddButton("Button2", "キャンセル", Width() - 86, Y, false);
    // Clearing ResultText before Close matters: Close runs OnClose, which sees no mrOk and sets
    // Cancelled.
    Button2->OnClick = [this](TObject*) {
        ResultText.clear();
        Close();
    };
}

// Setting the modal result ends the modal loop. OnClose then finds mrOk and leaves ResultText and
// Cancelled as set here.
void TCommonDlgForm::Confirm(const AnsiString& Result)
{
    ResultText = Result;
    Cancelled = false;
    SetModalResult(mrOk);
}

void TCommonDlgForm::ShowCaption(TWinControl* Focus)
{
    SetCaption(CaptionText);
    // The CanFocus check skips a control that is hidden or disabled, since focusing it would fail.
    if (Focus && Focus->CanFocus()) Focus->SetFocus();
}

// The box text is saved and put back around the append, so a preset or typed value survives.
// Calling this on a box that already has entries appends after them.
void TCommonDlgForm::LoadHistory(TComboBox* Box, const char* Section)
{
    const AnsiString text = Box->Text();
    ReadList(Section, Box->Items(), HistoryMax);
    Box->SetText(text);
}

// The box's items are copied so the control itself is left unchanged. Entry goes in at index 0,
// and WriteIniList limits the written list to HistoryMax.
void TCommonDlgForm::SaveHistory(TComboBox* Box, const char* Section, const AnsiString& Entry)
{
    TStringList list;
    list.Assign(Box->Items());
    list.Insert(0, Entry);
    TMain::WriteIniList(IniName, Section, &list, HistoryMax);
}

// TCommonPathDlgForm ------------------------------------------------------------------------------

TCommonPathDlgForm::TCommonPathDlgForm(TComponent* AOwner, const char* Name, int Width, int Height,
                                       const char* SizeHint)
    : TCommonDlgForm(AOwner, Name, Width, Height)
{
    // The box takes Width - 75 and leaves room for the browse button at Width - 60, 50 wide. For a
    // width of 420, the box spans x 10 to 355 and the button x 360 to 410.
    ValueBox = AddCombo("ValueBox", csDropDown, 10, 30, Width - 75);
    GetFile = new TSpeedButton(this);
    GetFile->SetName("GetFile");
    GetFile->SetParent(this);
    GetFile->SetFlat(true);
    GetFile->SetCaption("参照");
    GetFile->SetBounds(Width - 60, 30, 50, 24);
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetTitle("KELVA DORE");
    iIcon = new TImage(this);
    iIcon->SetName("iIcon");
    iIcon->SetParent(this);
    iIcon->SetBounds(10, 66, 32, 32);
    iIcon->SetCenter(true);
    // Name and type each take a full row next to the icon; size and date share the third row.
    iName = AddLabel("iName", "-", 52, 64, Width - 62);
    iType = AddLabel("iType", "-", 52, 82, Width - 62);
    iSize = AddLabel("iSize", "-", 52, 100, 120);
    iDate = AddLabel("iDate", "-", 180, 100, Width - 190);
    iType->SetHint("ファイルの種類");
    iSize->SetHint(SizeHint);
    iDate->SetHint("最終更新日");
    for (TLabel* l : {iType, iSize, iDate}) l->SetShowHint(true);
}

AnsiString TCommonPathDlgForm::DocumentFolder()
{
    // Without Main or its AppInfo the path is empty, which leads to the empty result below.
    const AnsiString active = Main && Main->AppInfo ? Main->AppInfo->GetActivePath() : AnsiString();
    const size_t slash = active.rfind('/');
    if (slash == AnsiString::npos) return AnsiString();
    // The path is cut at its last '/': "/a/b.html" gives "/a", while "/b.html" gives "/" so the
    // root keeps its slash.
    return slash == 0 ? AnsiString("/") : active.substr(0, slash);
}

AnsiString TCommonPathDlgForm::ValuePath() const
{
    return THtmlMethod::MakeAbsolutePath(ValueBox->Text(), DocumentFolder());
}

// The folder is Path up to its last '/', but at least one character long, so "/a/b.txt" gives "/a"
// and "/x" gives "/". A path with no '/' gives no folder, and the drop-down is emptied.
void TCommonPathDlgForm::ListFolderFiles(const AnsiString& Path)
{
    const size_t slash = Path.rfind('/');
    const AnsiString folder = slash == AnsiString::npos ? AnsiString() : Path.substr(0, std::max<size_t>(slash, 1));
    TStringList names;
    if (!folder.empty()) TMain::ListFiles(&names, folder, "*.*;");
    const AnsiString document = DocumentFolder();
    TUpdateLock lock(&names);
    for (int i = 0; i < names.Count(); ++i) {
        // For the root, the folder is left out before "/" is added, so "/" plus "x" becomes "/x",
        // not "//x".
        const AnsiString full = (folder == "/" ? AnsiString() : folder) + "/" + names.Get(i);
        const AnsiString relative =
            Main && Main->HtmlMethod ? Main->HtmlMethod->MakeRelativePath(document, full, true) : AnsiString();
        // When no relative form comes back, the bare file name is kept.
        if (!relative.empty()) names.Put(i, relative);
    }
    // The typed text is saved and restored because replacing the items can change the combo's
    // text.
    const AnsiString text = ValueBox->Text();
    ValueBox->Items()->Assign(&names);
    ValueBox->SetText(text);
}

bool TCommonPathDlgForm::ShowFacts(const AnsiString& Path)
{
    TBitmap* icon = iIcon->Picture();
    // The emptiness test is on the box text, not on Path, so an empty box shows no facts even if
    // Path names a file.
    if (ValueBox->Text().empty() || !FileExists(Path)) {
        icon->SetSize(0, 0);
        iIcon->Invalidate();
        for (TLabel* l : {iName, iType, iSize, iDate}) l->SetCaption("-");
        return false;
    }
    TIcon shell;
    if (Main && Main->AnyPicture) Main->AnyPicture->GetLargeIcon(&shell, Path);
    // The icon is drawn onto a 32 by 32 bitmap first filled with the form colour, so any
    // transparent parts of the shell icon match the background.
    icon->SetSize(32, 32);
    icon->Canvas()->Brush()->SetColor(Color());
    icon->Canvas()->FillRect(Rect(0, 0, 32, 32));
    shell.Draw(icon->Canvas(), 0, 0);
    iIcon->SetColor(Color());
    iIcon->Invalidate();
    AnsiString type, date;
    int64_t size = -1;
    TMain::GetFileDetails(Path, type, date, size);
    iName->SetCaption(ExtractFileName(Path));
    iType->SetCaption(type);
    iSize->SetCaption(TMain::FormatFileSize(size));
    iDate->SetCaption(date);
    return true;
}

bool TCommonPathDlgForm::ChooseFile(AnsiString& Path)
{
    AnsiString start = Main ? Main->CurrentFolder() : AnsiString();
    // The dialog opens in the program's current folder unless the box has text whose folder
    // exists. Cancelling the dialog returns false and leaves the box untouched.
    if (!ValueBox->Text().empty()) {
        const AnsiString folder = ExtractFilePath(ValuePath());
        if (DirectoryExists(folder)) start = folder;
    }
    OpenDialog->SetInitialDir(start);
    if (!OpenDialog->Execute()) return false;
    Path = OpenDialog->FileName();
    // Not silent: the notice for a document never saved shows.
    ValueBox->SetText(Main && Main->HtmlMethod ? Main->HtmlMethod->MakeRelativePath(DocumentFolder(), Path, false)
                                               : Path);
    return true;
}
