// The file-path dialog: the path relative to the active document, the file's facts, its jump targets and the other files of its folder.
#include "script/Ucommonfilepathdlg.h"

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

// The constructor sets this pointer; the destructor clears it only while it still points at that
// instance.
TCommonFilePathDlgForm* CommonFilePathDlgForm = nullptr;

namespace {

const char* const kNoTarget = "(指定しない)";
const char* const kNoCandidates = "(候補なし)";

}  // namespace

TCommonFilePathDlgForm::TCommonFilePathDlgForm(TComponent* AOwner)
    : TCommonPathDlgForm(AOwner, "CommonFilePathDlgForm", 420, 196, "ファイルサイズ")
{
    CommonFilePathDlgForm = this;
    AddLabel("Label1", "ファイル名(&F):", 10, 10);
    AddLabel("Label2", "ジャンプ先(&A)", 10, 128);
    AnchorList = AddCombo("AnchorList", csDropDownList, 100, 124, 310);
    AnchorList->SetEnabled(false);
    OpenDialog->SetFilter("全て(*.*)|*.*");
    AddOkCancel(160);
    OnShow = [this](TObject* s) { FormShow(s); };
    GetFile->OnClick = [this](TObject* s) { GetFileClick(s); };
    ValueBox->OnChange = [this](TObject* s) { ValueBoxChange(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TCommonFilePathDlgForm::~TCommonFilePathDlgForm()
{
    if (CommonFilePathDlgForm == this) CommonFilePathDlgForm = nullptr;
}

// Item 0 is always a placeholder, so an index of 0 means no jump target; Button1Click relies on
// this. The list is enabled only when the file has at least one NAME= value.
void TCommonFilePathDlgForm::ListAnchors(const AnsiString& Path)
{
    TStringList entries;
    if (FileExists(Path)) {
        TStringList names;
        if (Main && Main->HtmlMethod) Main->HtmlMethod->CollectAttributeValuesFromFile(Path, "NAME=", &names);
        entries.Add(kNoTarget);
        entries.AddStrings(&names);
        AnchorList->SetEnabled(names.Count() > 0);
    } else {
        entries.Add(kNoCandidates);
        AnchorList->SetEnabled(false);
    }
    AnchorList->Items()->Assign(&entries);
    AnchorList->SetItemIndex(0);
}

void TCommonFilePathDlgForm::FormShow(TObject*)
{
    ShowCaption(ValueBox);
    // InitText is split at its last '#': "doc.html#top" puts "doc.html" in the box and looks for
    // "top" as the target.
    const size_t hash = InitText.rfind('#');
    {
        // FShowing silences ValueBoxChange while the box is filled, so the facts, targets and
        // folder files are computed once below instead.
        TValueRestore<bool> showing(FShowing, true);
        ValueBox->SetText(hash == AnsiString::npos ? InitText : InitText.substr(0, hash));
    }
    const AnsiString path = ValuePath();
    ShowFacts(path);
    ListAnchors(path);
    ListFolderFiles(path);
    if (AnchorList->Enabled() && hash != AnsiString::npos) {
        const AnsiString target = InitText.substr(hash + 1);
        TStrings* items = AnchorList->Items();
        // The search starts at 1 to skip the placeholder and ignores case. When nothing matches,
        // the selection stays on the placeholder.
        for (int i = 1; i < items->Count(); ++i)
            if (AnsiSameText(items->Get(i), target)) {
                AnchorList->SetItemIndex(i);
                break;
            }
    }
}

void TCommonFilePathDlgForm::GetFileClick(TObject*)
{
    AnsiString path;
    {
        // ChooseFile writes the box text, and FShowing keeps that change from running
        // ValueBoxChange before the three updates below.
        TValueRestore<bool> showing(FShowing, true);
        if (!ChooseFile(path)) return;
    }
    ShowFacts(path);
    ListAnchors(path);
    ListFolderFiles(path);
}

void TCommonFilePathDlgForm::ValueBoxChange(TObject*)
{
    // Typing refreshes the facts and targets but not the folder listing; only show and browse
    // refresh that.
    if (FShowing) return;
    const AnsiString path = ValuePath();
    ShowFacts(path);
    ListAnchors(path);
}

void TCommonFilePathDlgForm::Button1Click(TObject*)
{
    const int target = AnchorList->ItemIndex();
    // With a target chosen, the value is built from the active document's path, the box text and
    // the target name. Otherwise the box text is answered as typed.
    if (target > 0) {
        const AnsiString active = Main && Main->AppInfo ? Main->AppInfo->GetActivePath() : AnsiString();
        Confirm(THtmlMethod::MakeLinkTarget(active, ValueBox->Text(), AnchorList->Items()->Get(target)));
    } else {
        Confirm(ValueBox->Text());
    }
}
