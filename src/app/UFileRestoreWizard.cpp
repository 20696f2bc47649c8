// The file-restore wizard and the start-up check that shows it.
#include "app/UFileRestoreWizard.h"

#include <algorithm>
#include <ctime>

#include "app/DocumentFile.h"
#include "app/UMain.h"
#include "app/USplash.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

// The one wizard window while it is alive. CheckRestore points it at the new wizard before
// ShowModal, and the destructor clears it only while it still names that same window.
TFileRestoreWizardForm* FileRestoreWizardForm = nullptr;

namespace {

// Ini-style record file in the Temp folder. Each section is named by a copy's full path and holds
// the keys Modified, FullPath, LastTime and SaveInPlace that this file reads.
const char* const kRecords = "Restore.dat";
const char* const kCutSave = "保存が中断されました";
const char* const kDamagedNote = "保存が中断されたため、次のファイルはディスク上で壊れている可能性があります。";
const char* const kDamagedFiles = "%s（復元して保存し直してください）";
// Format pattern whose %s takes NameList of the damaged files that would be lost. MayEnd puts it
// to the user as a yes/no question.
const char* const kEndWithoutDamaged =
    "保存の途中で中断された %s を復元せずに終了すると、保存しようとした内容は失われます。"
    "ディスク上のファイルは壊れている可能性があります。\r\n\r\n"
    "ウィザードに戻って復元しますか？";

// The names of Paths' files for one line: the first few, and how many more.
AnsiString NameList(const std::vector<AnsiString>& Paths)
{
    // Example: five paths give the first three file names joined by the Japanese comma, then the
    // suffix with 2, the count past the first three. An empty vector gives an empty string.
    AnsiString s;
    for (size_t i = 0; i < Paths.size() && i < 3; ++i) s += (i ? "、" : "") + ExtractFileName(Paths[i]);
    if (Paths.size() > 3) s += Format(" ほか %d 個", static_cast<int>(Paths.size() - 3));
    return s;
}

// Case-insensitive suffix test. A tail longer than S is false, so substr is never asked for a
// start before the string.
bool EndsWithNoCase(const AnsiString& S, const char* Tail)
{
    const AnsiString t = Tail;
    return S.size() >= t.size() && AnsiSameText(S.substr(S.size() - t.size()), t);
}

// Swaps the last four characters of Name for ".bak", so "a1.tmp" becomes "a1.bak".
AnsiString WithBak(const AnsiString& Name) { return Name.substr(0, Name.size() - 4) + ".bak"; }

AnsiString FileTimeText(const AnsiString& Path)
{
    TDirEntry e;
    // Empty text when the path cannot be stat'ed or is a directory, so a missing document leaves
    // the save-time column blank.
    if (!FileStatus(Path, e) || e.Directory) return AnsiString();
    const std::time_t t = static_cast<std::time_t>(e.WriteTime);
    std::tm tm{};
    // Converts to local time. The output is not zero-padded, the year is tm_year plus 1900 and the
    // month is 0-based tm_mon plus 1.
    localtime_r(&t, &tm);
    return Format("%d/%d/%d %d:%d:%d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
}

TLabel* PageLabel(TForm* Form, TWinControl* Page, const char* Caption, int Y)
{
    // The label is made at x 24 and then moved onto Page. Callers that need another column move it
    // with SetLeft afterwards.
    TLabel* l = AddLabel(Form, "", Caption, 24, Y);
    l->SetParent(Page);
    return l;
}

}  // namespace

namespace {

// The header's picture: a page with a green seal, all inside 48 by 48 with a margin,
// so that nothing of it is cut at the image's edges.
void DrawHeaderPicture(TBitmap* Picture)
{
    // Outline of the picture: the page runs from x 8 to 38 and y 4 to 44, with a folded corner
    // from (30,4) to (38,12). Grey rules sit every 4 pixels from y 16 to 38. The seal is the
    // circle from 20 to 44, centred on (32,32).
    Picture->SetSize(48, 48);
    TCanvas* c = Picture->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 48, 48));
    c->Pen()->SetColor(clGray);
    c->Polyline({TPoint(8, 4), TPoint(30, 4), TPoint(38, 12), TPoint(38, 44), TPoint(8, 44), TPoint(8, 4)});
    c->Polyline({TPoint(30, 4), TPoint(30, 12), TPoint(38, 12)});
    c->Pen()->SetColor(clSilver);
    for (int y = 16; y <= 38; y += 4) c->Polyline({TPoint(13, y), TPoint(34, y)});
    // A green seal that says the files come back.
    const TColor green = 0x00A000;
    c->Pen()->SetColor(green);
    c->Brush()->SetColor(green);
    c->Ellipse(20, 20, 44, 44);
    // A clear brush lets the character draw straight onto the green disc without a white box
    // behind it. The character is centred on (32,32) by taking away half its measured width and
    // height.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetName("IPAGothic");
    c->Font()->SetStyle(fsBold);
    c->Font()->SetHeight(16);
    c->Font()->SetColor(clWhite);
    c->TextOut(32 - c->TextWidth("復") / 2, 32 - c->TextHeight("復") / 2, "復");
}

}  // namespace

// Files starts empty. CheckRestore fills it before ShowModal, and FormShow reads it.
TFileRestoreWizardForm::TFileRestoreWizardForm(TComponent* AOwner, const AnsiString& TempFolder)
    : TForm(AOwner), Files(std::make_unique<TStringList>()), FTempFolder(TempFolder)
{
    SetName("FileRestoreWizardForm");
    SetCaption("ファイル復元ウィザード");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 520, 331);

    HeaderPanel = new TPanel(this);
    HeaderPanel->SetName("HeaderPanel");
    HeaderPanel->SetParent(this);
    HeaderPanel->SetAlign(alTop);
    HeaderPanel->SetHeight(60);
    HeaderPanel->SetColor(clWhite);
    HeaderPanel->SetBevelOuter(bvNone);
    HeaderImage = new TImage(this);
    HeaderImage->SetName("HeaderImage");
    HeaderImage->SetParent(HeaderPanel);
    HeaderImage->SetBounds(8, 6, 48, 48);
    DrawHeaderPicture(HeaderImage->Picture());
    HeaderLabel = new TLabel(this);
    HeaderLabel->SetName("HeaderLabel");
    HeaderLabel->SetCaption("ファイル復元ウィザード");
    HeaderLabel->SetParent(HeaderPanel);
    HeaderLabel->SetBounds(70, 20, 300, 20);
    HeaderLabel->Font()->SetStyle(fsBold);

    NavigatorPanel = new TPanel(this);
    NavigatorPanel->SetName("NavigatorPanel");
    NavigatorPanel->SetParent(this);
    NavigatorPanel->SetAlign(alBottom);
    NavigatorPanel->SetHeight(40);
    // Each navigator button is 90 by 25, at y 8 inside NavigatorPanel. X sets its column: 8 for
    // the end button, 320 for back, 420 for next.
    auto button = [this](const char* Name, const char* Caption, int X) {
        auto* b = new TButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetParent(NavigatorPanel);
        b->SetBounds(X, 8, 90, 25);
        return b;
    };
    Button1 = button("Button1", "終了", 8);
    Preview = button("Preview", "<< 戻る(&P)", 320);
    Next = button("Next", "次(&N) >>", 420);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Preview->OnClick = [this](TObject* s) { PreviewClick(s); };
    Next->OnClick = [this](TObject* s) { NextClick(s); };

    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetAlign(alClient);
    // The tabs are hidden, so pages change only through NextClick and PreviewClick, using
    // ActivePageIndex 0, 1 and 2.
    auto page = [this](const char* Name) {
        auto* p = new TTabSheet(this);
        p->SetName(Name);
        p->SetPageControl(PageControl);
        p->SetTabVisible(false);
        return p;
    };
    Page01 = page("Page01");
    Page02 = page("Page02");
    Page03 = page("Page03");

    PageLabel(this, Page01, "前回ケルヴァドールを正常に終了することができませんでした。", 16);
    PageLabel(this, Page01, "自動バックアップされたファイルを元に作業結果をここで復元することが出来ます。", 40);
    EndNote1 = PageLabel(this, Page01, "前回正常な終了を確認したにもかかわらず、", 72);
    EndNote1->SetName("EndNote1");
    EndNote2 = PageLabel(this, Page01, "このウィザードが表示されている場合はこのまま終了してください。", 92);
    EndNote2->SetName("EndNote2");
    // FormShow writes the number of copies here. The label is right-justified so the number ends
    // before the text label placed at left 48 on the same row.
    FileCount = PageLabel(this, Page01, "0", 124);
    FileCount->SetName("FileCount");
    FileCount->Font()->SetColor(clRed);
    FileCount->SetAlignment(taRightJustify);
    PageLabel(this, Page01, "個の復元可能ファイルが見つかりました。", 124)->SetLeft(48);
    PageLabel(this, Page01, "復元処理を続けるには '次へ' をクリックしてウィザードを進めてください。", 156);

    PageLabel(this, Page02, "復元可能なファイルの一覧です。復元するデータを選択してください。", 6)->SetLeft(8);
    PageLabel(this, Page02, "Ctrlキーを押しながら複数個を選択できます。", 24)->SetLeft(8);
    PageLabel(this, Page02, "バックアップ時刻が保存時刻よりも新しいデータを復元してください。", 42)->SetLeft(8);
    RestoreList = new TListView(this);
    RestoreList->SetName("RestoreList");
    RestoreList->SetParent(Page02);
    RestoreList->SetBounds(8, 62, 496, 110);
    RestoreList->SetViewStyle(vsReport);
    RestoreList->SetMultiSelect(true);
    RestoreList->SetColumnClick(false);
    RestoreList->AddColumn("ファイル名", 119);
    RestoreList->AddColumn("最終バックアップ時刻", 125);
    RestoreList->AddColumn("最終保存時刻", 125);
    RestoreList->AddColumn("保存場所", 223);
    // A 1-pixel column that holds the ".bak" name the copy gets once GiveUpCopies renames it.
    RestoreList->AddColumn("BAK", 1);
    // Every selection change recounts RestoreCount. On the list page it also enables Next only
    // while something is chosen.
    RestoreList->OnChange = [this](TObject* s) { RestoreListChange(s); };
    RestoreCount = PageLabel(this, Page02, "0", 178);
    RestoreCount->SetName("RestoreCount");
    RestoreCount->SetLeft(8);
    PageLabel(this, Page02, "個のデータを復元します。", 178)->SetLeft(32);

    PageLabel(this, Page03, "選択されたデータを復元します（タブに開かれた状態になります）。", 16);
    PageLabel(this, Page03, "内容を確認したのち実際の保存作業を行ってください。", 40);
    PageLabel(this, Page03, "続けるには '実行' ボタンをクリックしてください。", 72);

    // These handlers are wired last, after every control they touch exists.
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
}

TFileRestoreWizardForm::~TFileRestoreWizardForm()
{
    // The list empties itself as it goes, after this object has gone.
    RestoreList->OnChange = nullptr;
    // Also runs here so the copies are given up when the form goes without FormClose. FGivenUp
    // makes any second call do nothing.
    GiveUpCopies();
    if (FileRestoreWizardForm == this) FileRestoreWizardForm = nullptr;
}

// Joins the Temp folder, PathDelim and Name. This works because TempFolder carries no trailing
// delimiter.
AnsiString TFileRestoreWizardForm::CopyPath(const AnsiString& Name) const { return FTempFolder + PathDelim + Name; }

void TFileRestoreWizardForm::FormShow(TObject*)
{
    // GiveUpCopies acts only once FShown is set. A wizard destroyed without being shown leaves
    // every copy and record in place.
    FShown = true;
    PageControl->SetActivePageIndex(0);
    Preview->SetEnabled(false);
    Next->SetEnabled(true);
    Next->SetCaption("次(&N) >>");
    FileCount->SetCaption(IntToStr(Files->Count()));
    // Each show rebuilds from nothing. The list and the four row vectors are cleared together, so
    // they stay the same length, one entry per row.
    RestoreList->ClearItems();
    FRowCopies.clear();
    FRowPaths.clear();
    FRowDamaged.clear();
    FRowRestored.clear();
    FEndAgreed = false;
    std::vector<AnsiString> damagedFiles;
    TIniFile records(CopyPath(kRecords));
    for (int i = 0; i < Files->Count(); ++i) {
        const AnsiString copy = Files->Strings(i);
        // Only copies recorded as modified become rows. Because rows are skipped, row i of
        // RestoreList need not be Files entry i, and the FRow vectors carry the mapping.
        if (records.ReadInteger(copy, "Modified", 0) == 0) continue;
        // A save cut off in the middle of a file brings its text back as that file's.
        const AnsiString damaged = DamagedByCutSave(FTempFolder, copy);
        // A damaged target wins over the recorded FullPath, since the text belongs in that file.
        const AnsiString recorded = damaged.empty() ? records.ReadString(copy, "FullPath", "") : damaged;
        // The row shows "-" when no path was recorded, while FRowPaths keeps the empty value so
        // OnRestore gets no path.
        const AnsiString path = recorded.empty() ? AnsiString("-") : recorded;
        // A name starting "NewFile <" belongs to a document that was never saved. It shows as it
        // is, with no save time and no folder.
        const bool unsaved = path.rfind("NewFile <", 0) == 0;
        TListItem* row = RestoreList->AddItem();
        row->SetCaption(unsaved ? path : ExtractFileName(path));
        row->SubItems()->Add(records.ReadString(copy, "LastTime", "-/-/- -:-:-"));
        // Save-time column: the cut-save label for a damaged row, blank for an unsaved document,
        // otherwise the file's modification time (blank when the file is gone).
        row->SubItems()->Add(!damaged.empty() ? AnsiString(kCutSave) : unsaved ? AnsiString() : FileTimeText(path));
        row->SubItems()->Add(unsaved ? AnsiString() : docfile::FolderOf(path));
        row->SubItems()->Add(WithBak(ExtractFileName(copy)));
        FRowCopies.push_back(copy);
        FRowPaths.push_back(recorded);
        FRowDamaged.push_back(!damaged.empty());
        FRowRestored.push_back(false);
        if (!damaged.empty()) damagedFiles.push_back(damaged);
    }
    // Ending without restoring is no longer the advice: the text is nowhere else.
    if (!damagedFiles.empty()) {
        EndNote1->SetCaption(kDamagedNote);
        EndNote2->SetCaption(Format(kDamagedFiles, NameList(damagedFiles).c_str()));
        for (TLabel* l : {EndNote1, EndNote2}) l->Font()->SetColor(clRed);
    }
    // Damaged rows start selected, so that pressing Next through the pages restores them by
    // default.
    SelectDamaged();
    FOldCopies.clear();
    // Collects every ".tmp" file in the Temp folder by bare name, shown as a row or not. These are
    // exactly the files GiveUpCopies renames.
    for (const TDirEntry& e : ListDirectory(FTempFolder))
        if (!e.Directory && EndsWithNoCase(e.Name, ".tmp")) FOldCopies.push_back(e.Name);
    // Sets RestoreCount to the number of rows just preselected.
    RestoreListChange(this);
}

void TFileRestoreWizardForm::SelectDamaged()
{
    // Only adds to the selection. Rows the user chose stay chosen.
    for (int i = 0; i < RestoreList->ItemCount(); ++i)
        if (FRowDamaged.at(static_cast<size_t>(i))) RestoreList->Items(i)->SetSelected(true);
}

bool TFileRestoreWizardForm::MayEnd(bool Restoring)
{
    // Once the user has answered No, later calls (the Close after it, then FormCloseQuery) end
    // without asking again.
    if (FEndAgreed) return true;
    std::vector<AnsiString> lost;
    for (int i = 0; i < RestoreList->ItemCount(); ++i) {
        const size_t r = static_cast<size_t>(i);
        // A damaged row is at risk when it is not yet restored and, when Restoring, not selected
        // now. Example: with two damaged rows, one selected and Restoring true, only the other
        // goes into lost.
        if (FRowDamaged.at(r) && !FRowRestored.at(r) && !(Restoring && RestoreList->Items(i)->Selected()))
            lost.push_back(FRowPaths.at(r));
    }
    if (lost.empty()) return true;
    // Only names at risk are listed. When none are at risk the wizard ends without asking.
    const int answer = Application->MessageBox(Format(kEndWithoutDamaged, NameList(lost).c_str()), "KELVA DORE",
                                               MB_ICONWARNING | MB_YESNO);
    // A yes/no question has no cancel: whatever does not say No keeps the text.
    if (answer == IDNO) {
        FEndAgreed = true;
        return true;
    }
    // Back to the list, with the files that need it chosen.
    PageControl->SetActivePageIndex(1);
    // The same button state that NextClick sets when it enters page 1.
    Preview->SetEnabled(true);
    Next->SetCaption("次(&N) >>");
    SelectDamaged();
    // After SelectDamaged at least one row is chosen, so Next is enabled here.
    Next->SetEnabled(RestoreList->SelCount() > 0);
    return false;
}

void TFileRestoreWizardForm::NextClick(TObject*)
{
    // The page shown decides the step: page 0 goes to the list, page 1 goes to the confirmation,
    // and page 2 runs the restore.
    switch (PageControl->ActivePageIndex()) {
    case 0:
        PageControl->SetActivePageIndex(1);
        Preview->SetEnabled(true);
        Next->SetEnabled(RestoreList->SelCount() > 0);
        break;
    case 1:
        PageControl->SetActivePageIndex(2);
        // On the last page Next becomes the run button, handled by the default branch.
        Next->SetCaption("実行(&E)");
        break;
    default:
        // Damaged rows that are selected count as kept. A Yes answer sends the user back to page 1
        // and restores nothing.
        if (!MayEnd(true)) break;
        // Restoring comes before Close so FRowRestored is already set when FormCloseQuery calls
        // MayEnd(false), which then finds nothing lost.
        RestoreSelected();
        SetModalResult(mrOk);
        Close();
        break;
    }
}

void TFileRestoreWizardForm::PreviewClick(TObject*)
{
    switch (PageControl->ActivePageIndex()) {
    case 1:
        PageControl->SetActivePageIndex(0);
        Preview->SetEnabled(false);
        Next->SetEnabled(true);
        break;
    case 2:
        PageControl->SetActivePageIndex(1);
        // Going back from the confirmation page puts Next back to a plain step, enabled only with
        // a selection.
        Next->SetCaption("次(&N)");
        Next->SetEnabled(RestoreList->SelCount() > 0);
        break;
    default: break;
    }
}

void TFileRestoreWizardForm::Button1Click(TObject*)
{
    // Close goes through FormCloseQuery and so MayEnd again. After a No, FEndAgreed lets it pass;
    // with nothing at risk it passes as well.
    if (MayEnd(false)) Close();
}

// The window's close box and every other close path meet this check.
void TFileRestoreWizardForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = MayEnd(false); }

void TFileRestoreWizardForm::RestoreListChange(TObject*)
{
    const int n = RestoreList->SelCount();
    RestoreCount->SetCaption(IntToStr(n));
    // Next is changed only on page 1. Pages 0 and 2 keep their own button state.
    if (PageControl->ActivePageIndex() == 1) Next->SetEnabled(n > 0);
}

void TFileRestoreWizardForm::RestoreSelected()
{
    for (int i = 0; i < RestoreList->ItemCount(); ++i) {
        TListItem* row = RestoreList->Items(i);
        if (!row->Selected()) continue;
        // The copy keeps its old name until the wizard closes.
        const AnsiString text = ReadWholeFile(FRowCopies.at(static_cast<size_t>(i)));
        // The path as recorded, never one pieced together from the columns: a record without
        // one comes back as a document that was never saved.
        if (OnRestore) OnRestore(FRowPaths.at(static_cast<size_t>(i)), text, FRowDamaged.at(static_cast<size_t>(i)));
        // Set even when OnRestore is empty, so GiveUpCopies treats the copy as restored either
        // way.
        FRowRestored.at(static_cast<size_t>(i)) = true;
    }
}

void TFileRestoreWizardForm::FormClose(TObject*, TCloseAction&) { GiveUpCopies(); }

void TFileRestoreWizardForm::GiveUpCopies()
{
    // Runs at most once, and only for a wizard that was shown.
    if (FGivenUp || !FShown) return;
    FGivenUp = true;
    std::vector<AnsiString> kept;
    // After an agreed end nothing is kept. Otherwise unrestored damaged copies stay ".tmp" with
    // their records, so the next start offers them again.
    if (!FEndAgreed)
        for (size_t r = 0; r < FRowCopies.size(); ++r)
            if (FRowDamaged.at(r) && !FRowRestored.at(r)) kept.push_back(FRowCopies[r]);
    TIniFile records(CopyPath(kRecords));
    for (const AnsiString& name : FOldCopies) {
        // kept holds full paths, so each bare name is compared through CopyPath.
        if (std::find(kept.begin(), kept.end(), CopyPath(name)) != kept.end()) continue;
        // Renamed, not deleted. Erasing the section keeps the ".bak" from being offered at the
        // next start.
        RenameFile(CopyPath(name), CopyPath(WithBak(name)));
        records.EraseSection(CopyPath(name));
    }
    DeleteFile(CopyPath("TempStatus.dat"));
    TStringList left;
    records.ReadSections(&left);
    // The record file itself goes once no section is left, for example when every copy was given
    // up.
    if (left.Count() == 0) DeleteFile(CopyPath(kRecords));
}

AnsiString DamagedByCutSave(const AnsiString& TempFolder, const AnsiString& Copy)
{
    TIniFile records(TempFolder + PathDelim + kRecords);
    // SaveInPlace names the document file a save was writing over when the run ended. An empty
    // value means no save was under way and is returned as it is.
    const AnsiString target = records.ReadString(Copy, "SaveInPlace", "");
    if (target.empty()) return target;
    // The write may have ended just before its mark was cleared: then the file is whole.
    TDirEntry file, copy;
    try {
        // Sizes are compared first, so files of different lengths are never read. Same size and
        // same bytes mean the save got to the end.
        if (FileStatus(target, file) && FileStatus(Copy, copy) && file.Size == copy.Size &&
            ReadWholeFile(target) == ReadWholeFile(Copy))
            return AnsiString();
    } catch (const Exception&) {
        // What cannot be read is no whole file either.
    }
    // The target is also returned when either stat fails, for example when the document file no
    // longer exists.
    return target;
}

bool CheckRestore(TComponent* Owner, const AnsiString& TempFolder, bool AutoBackup,
                  const TFileRestoreWizardForm::TRestoreEvent& Restore)
{
    TStringList names;
    // Bare ".tmp" names from the Temp folder. They are joined to TempFolder below to match the
    // record sections.
    TMain::ListFiles(&names, TempFolder, "*.tmp;");
    TIniFile records(TempFolder + PathDelim + kRecords);
    // The wizard's window is built only when there is something to offer: most starts have not.
    // A file that a cut-off save left damaged is offered even without automatic backups, since
    // its text is nowhere else.
    TStringList files;
    for (int i = 0; i < names.Count(); ++i) {
        const AnsiString copy = TempFolder + PathDelim + names[i];
        if (records.ReadInteger(copy, "Modified", 0) == 0) continue;
        // With AutoBackup off, only copies left by a cut-off save qualify.
        if (AutoBackup || !DamagedByCutSave(TempFolder, copy).empty()) files.Add(copy);
    }
    // Nothing to offer: the form is never built and the caller learns no wizard was shown.
    if (files.Count() == 0) return false;
    // The wizard is destroyed when CheckRestore returns after ShowModal. Its destructor then runs
    // GiveUpCopies (a no-op once FormClose has done it) and clears FileRestoreWizardForm.
    auto wizard = std::make_unique<TFileRestoreWizardForm>(Owner, TempFolder);
    wizard->Files->Assign(&files);
    wizard->OnRestore = Restore;
    FileRestoreWizardForm = wizard.get();
    // Modal, so every OnRestore call happens inside this call, before CheckRestore returns.
    wizard->ShowModal();
    return true;
}
