// The link dialog.
#include "tags/Utaga.h"

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "script/Ucommonmaildlg.h"
#include "script/Ucommonurldlg.h"
#include "tags/Utaganchors.h"
#include "tags/Utagframe.h"
#include "vcl/SysUtils.h"

// The one open link dialog, as other code reaches it. The constructor sets it, so the newest
// instance wins, and the destructor clears it only while it still points at that instance.
TTagAForm* TagAForm = nullptr;

namespace {

// Empty when the main form or its app info is absent. RefillAnchors compares a link target with
// this path to decide between reading the editor text and reading the file.
AnsiString ActivePath() { return Main && Main->AppInfo ? Main->AppInfo->GetActivePath() : AnsiString(); }

}  // namespace

// Width w is the page control's width less 10. For this 460-wide form that is 460 - 16 - 10 = 434.
// Adding DetailPage makes AddPage show the tabs of both pages.
TTagAForm::TTagAForm(TComponent* AOwner) : TTagDlgForm(AOwner, "TagAForm", "リンクの作成 <A>", 460, 370)
{
    TagAForm = this;
    TTabSheet* p = BasePage;
    const int w = PageControl1->Width() - 10;
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(p);
    GroupBox1->SetCaption("基本情報");
    GroupBox1->SetBounds(10, 6, w - 20, 112);
    const int gw = GroupBox1->Width();
    Href = AddEdit(GroupBox1, "Href", "HREF", 10, 20, gw - 20);
    // All four target buttons share one row at y 48 and differ only in caption, hint, x and width.
    // Each x leaves a 4-pixel gap after the previous button: 10 + 100 = 110 → 114, 114 + 60 = 174
    // → 178, 178 + 60 = 238 → 242.
    auto button = [&](const char* Name, const char* Caption, const char* Hint, int X, int Width) {
        TSpeedButton* b = AddBrowseButton(GroupBox1, Name, X, 48);
        b->SetCaption(Caption);
        b->SetHint(Hint);
        b->SetShowHint(true);
        b->SetWidth(Width);
        return b;
    };
    SpeedButton1 = button("SpeedButton1", "現在のファイル", "現在編集中のファイルを取得", 10, 100);
    SpeedButton2 = button("SpeedButton2", "参照", "ファイル取得", 114, 60);
    SpeedButton3 = button("SpeedButton3", "メール", "登録されたメールアドレスを取得", 178, 60);
    SpeedButton4 = button("SpeedButton4", "URL", "インターネットショートカットファイル(*.url)から抽出", 242, 60);
    AnchorList = AddCombo(GroupBox1, "AnchorList", "リンク先のジャンプ先アンカーを指定", csDropDownList, 10, 78,
                          gw - 20, {});

    GroupBox2 = new TGroupBox(this);
    GroupBox2->SetName("GroupBox2");
    GroupBox2->SetParent(p);
    GroupBox2->SetCaption("読込先ウインドウターゲット");
    GroupBox2->SetBounds(10, 124, w - 20, 52);
    // An editable drop-down, so a window name that is not listed can be typed. Its width leaves
    // room for SpeedButton5, placed 56 pixels in from the group box's right edge.
    Target = AddCombo(GroupBox2, "Target", "TARGET", csDropDown, 10, 20, GroupBox2->Width() - 76,
                      {"_top", "_blank", "_parent"});
    SpeedButton5 = AddBrowseButton(GroupBox2, "SpeedButton5", GroupBox2->Width() - 56, 20);
    // AddStyleSlot reads AttrName at this point for the edit's hint and the StyleType caption, so
    // both show the default name until Button3 changes it.
    AddStyleSlot(p, 188);

    DetailPage = AddPage("DetailPage", "詳細設定");
    AddLabel(DetailPage, "タイトル(&T):", 10, 10);
    Title = AddEdit(DetailPage, "Title", "TITLE", 120, 10, w - 140);

    // SpeedButton2 and SpeedButton5 share this one dialog.
    OpenDialog = AddOpenDialog(tagfilters::LinkTargets());

    OnShow = [this](TObject* s) { FormShow(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
    SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagAForm::~TTagAForm()
{
    // Clears the global only while it still refers to this instance, so destroying an older dialog
    // leaves a newer one reachable.
    if (TagAForm == this) TagAForm = nullptr;
}

void TTagAForm::RefillAnchors(const AnsiString& Path)
{
    TStringList names;
    // If Path equals the active document's path, the editor's memo is read so that unsaved anchors
    // appear. Any other path is read from disk. An empty path adds no names, so ShowAnchors
    // disables the list.
    if (!Path.empty() && Path == ActivePath()) taganchors::ReadEditorAnchors(Main ? Main->Memo : nullptr, &names);
    else taganchors::ReadFileAnchors(Path, &names);
    taganchors::ShowAnchors(AnchorList, &names);
}

void TTagAForm::FormShow(TObject*)
{
    // Placement and page 0 come first, as the base class expects from every OnShow.
    ShowFirstPage();
    // No target has been chosen yet, so the anchor list starts disabled.
    RefillAnchors(AnsiString());
    // The current folder's index page may be a frame set: its frames are targets too.
    AnsiString index;
    if (Main) index = Main->CurrentFolder() + "/" + Main->FileSelectorDrawingInfo.IndexFile;
    // When IndexFile is empty an empty path is passed, and Target then offers only the three
    // window names.
    taganchors::FillFrameTargets(Target, Main && !Main->FileSelectorDrawingInfo.IndexFile.empty() ? index : "");
    // With no item selected, TARGET is left out of the tag unless the user picks or types a name,
    // because AttrPieceIfAny drops an empty value.
    Target->SetItemIndex(-1);
    Href->SetFocus();
}

void TTagAForm::SpeedButton1Click(TObject*)
{
    const AnsiString path = ActivePath();
    if (!Main || !Main->HtmlMethod) return;
    // A document not yet saved has no name to link to; its own anchors need none.
    Href->SetText(TAppInfo::IsNewFileName(path) ? AnsiString()
                                                : Main->HtmlMethod->MakeRelativePath(DocumentFolder(), path, false));
    // The full path is passed, so RefillAnchors matches it against ActivePath and reads the editor
    // text rather than the file.
    RefillAnchors(path);
}

void TTagAForm::SpeedButton2Click(TObject*)
{
    OpenDialog->SetInitialDir(Main ? Main->CurrentFolder() : AnsiString());
    // Filter indices start at 1. The index is reset before every browse, so a filter chosen during
    // an earlier browse does not carry over.
    OpenDialog->SetFilterIndex(1);
    if (!OpenDialog->Execute()) return;
    const AnsiString path = OpenDialog->FileName();
    Href->SetText(RelativeToDocument(path));
    // Anchors come from the absolute path the user chose, not from the relative text shown in
    // Href.
    RefillAnchors(path);
}

template <class TDialog>
AnsiString TTagAForm::AskValue(const AnsiString& Text)
{
    // The value dialog lives on the stack, is owned by this form and starts from Href's current
    // text. ResultText is returned whatever ShowModal answered, and callers treat an empty answer
    // as a cancel.
    TDialog dialog(this);
    dialog.ExpText = Text;
    dialog.CaptionText = Text;
    dialog.InitText = Href->Text();
    TMain::PlaceUnderCaret(&dialog, this);
    dialog.ShowModal();
    return dialog.ResultText;
}

void TTagAForm::SpeedButton3Click(TObject*)
{
    const AnsiString address = AskValue<TCommonMailDlgForm>("メールアドレスの取得");
    if (address.empty()) return;
    // Href is replaced only for a non-empty answer. The anchor list is then emptied, since a mail
    // address has no anchors to read.
    Href->SetText("mailto:" + address);
    RefillAnchors(AnsiString());
}

void TTagAForm::SpeedButton4Click(TObject*)
{
    const AnsiString url = AskValue<TCommonUrlDlgForm>("サイトアドレスの取得");
    if (url.empty()) return;
    // The URL is used as returned. No local file is read, so the anchor list is emptied.
    Href->SetText(url);
    RefillAnchors(AnsiString());
}

void TTagAForm::SpeedButton5Click(TObject*)
{
    OpenDialog->SetInitialDir(Main ? Main->CurrentFolder() : AnsiString());
    OpenDialog->SetFilterIndex(1);
    if (!OpenDialog->Execute()) return;
    // FillFrameTargets puts the three window names at items 0 to 2, so index 3 is the first frame
    // name. It is selected only when names were found.
    if (taganchors::FillFrameTargets(Target, OpenDialog->FileName())) Target->SetItemIndex(3);
}

void TTagAForm::Button1Click(TObject*)
{
    const AnsiString anchor = taganchors::SelectedAnchor(AnchorList);
    // With an anchor selected, MakeLinkTarget combines the active path, Href and the anchor.
    // Otherwise Href is used exactly as typed.
    const AnsiString href =
        anchor.empty() ? Href->Text() : THtmlMethod::MakeLinkTarget(ActivePath(), Href->Text(), anchor);
    // HREF is always written, even when empty. TARGET, the style piece and TITLE appear only when
    // filled. For example, Href "a.html", an empty Target, no style and Title "x" give <A
    // HREF="a.html" TITLE="x">.
    Finish("<A" + AttrPiece("HREF", href) + AttrPieceIfAny("TARGET", Target->Text()) + StylePiece() +
           AttrPieceIfAny("TITLE", Title->Text()) + ">");
}
