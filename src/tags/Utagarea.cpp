// The AREA dialog.
#include "tags/Utagarea.h"

#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "tags/Utaganchors.h"
#include "vcl/SysUtils.h"

// The same global-instance pattern as the link dialog: set by the constructor, cleared by the
// destructor only while it still points at this instance.
TTagAreaForm* TagAreaForm = nullptr;

// The form has only one page, so AddPage keeps its tab hidden. Rows lie 30 pixels apart, and the
// style slot sits below the last row at y 200.
TTagAreaForm::TTagAreaForm(TComponent* AOwner) : TTagDlgForm(AOwner, "TagAreaForm", "エリアの作成 <AREA>", 440, 350)
{
    TagAreaForm = this;
    TTabSheet* p = BasePage;
    p->SetCaption("基本情報");
    const int w = PageControl1->Width() - 10;
    AddLabel(p, "リンク先(&H):", 10, 10);
    Href = AddEdit(p, "Href", "HREF", 120, 10, w - 180);
    SpeedButton1 = AddBrowseButton(p, "SpeedButton1", w - 54, 10);
    AddLabel(p, "アンカー(&A):", 10, 40);
    AnchorList = AddCombo(p, "AnchorList", "リンク先のジャンプ先アンカーを指定", csDropDownList, 120, 40, w - 180, {});
    AddLabel(p, "解説文(&A):", 10, 70);
    Alt = AddEdit(p, "Alt", "ALT", 120, 70, w - 180);
    AddLabel(p, "フレーム(&T):", 10, 100);
    Target = AddCombo(p, "Target", "TARGET", csDropDown, 120, 100, w - 180, {});
    SpeedButton2 = AddBrowseButton(p, "SpeedButton2", w - 54, 100);
    AddLabel(p, "シェイプ(&S):", 10, 130);
    Shape = AddCombo(p, "Shape", "SHAPE", csDropDownList, 120, 130, 120, {"rect", "circle", "poly", "default"});
    // Rect is preselected, and the item index doubles as the shape number.
    Shape->SetItemIndex(0);
    AddLabel(p, "範囲(&C):", 10, 160);
    Coords = AddEdit(p, "Coords", "COORDS", 120, 160, w - 180);
    // The marker matches Button1Click, which refuses an empty Coords in mode 0.
    RequiredLabel = AddLabel(p, "※必須", w - 54, 160);
    RequiredLabel->SetName("RequiredLabel");
    AddStyleSlot(p, 200);

    // One dialog serves both browse buttons.
    OpenDialog = AddOpenDialog("全て(*.*)|*.*");

    OnShow = [this](TObject* s) { FormShow(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

TTagAreaForm::~TTagAreaForm()
{
    if (TagAreaForm == this) TagAreaForm = nullptr;
}

void TTagAreaForm::RefillAnchors(const AnsiString& Path)
{
    TStringList names;
    // Unlike the link dialog, this always reads the file and never the editor's text.
    taganchors::ReadFileAnchors(Path, &names);
    taganchors::ShowAnchors(AnchorList, &names);
}

void TTagAreaForm::FormShow(TObject*)
{
    ShowFirstPage();
    // An empty name from the builder falls back to STYLE, so the caption, the hint and StylePiece
    // always have a name.
    if (AttrName.empty()) AttrName = "STYLE";
    StyleType->SetCaption(AttrName + "属性で設定されています。");
    Style->SetHint(AttrName);
    // Setting the edit fires its change event, which copies the text back into AttrValue.
    const AnsiString value = AttrValue;
    Style->SetText(value);
    AttrValue = value;
    // Reset on every show, so an earlier OK does not carry into this session.
    Accepted = false;
    const bool own = Mode == 0;
    // Coords and Shape are editable only in mode 0. In modes 1 and 2 the builder has preset them,
    // so they are greyed with the button-face colour. Any other mode value leaves them as they
    // were.
    if (Mode == 0 || Mode == 1 || Mode == 2) {
        for (TWinControl* c : std::initializer_list<TWinControl*>{Coords, Shape}) {
            c->SetEnabled(own);
            c->SetColor(own ? clWindow : clBtnFace);
        }
    }
    if (Mode == 0) Shape->SetItemIndex(0);
    if (Mode == 0 || Mode == 1) RefillAnchors(AnsiString());
    if (Mode == 2) {
        // rfind takes the last '#'. For "b.html#top", hash is 6, so Href becomes "b.html" and the
        // anchors are read from b.html resolved against the document folder. For "#top", hash is
        // 0, so Href keeps "#top" and no file is read.
        const size_t hash = InitialHref.rfind('#');
        // A link into the same page ("#" and an anchor) is kept whole: cutting it would hand the
        // builder back a bare "#".
        const bool samePage = hash == 0;
        Href->SetText(hash == AnsiString::npos || samePage ? InitialHref : InitialHref.substr(0, hash));
        RefillAnchors(samePage || Href->Text().empty()
                          ? AnsiString()
                          : THtmlMethod::MakeAbsolutePath(Href->Text(), DocumentFolder()));
        if (AnchorList->Enabled() && hash != AnsiString::npos && !samePage) {
            const int at = AnchorList->Items()->IndexOf(InitialHref.substr(hash + 1));
            // IndexOf gives -1 for an anchor the file does not have. Requiring at > 0 also skips
            // item 0 (NoAnchor), so both cases fall back to no anchor.
            AnchorList->SetItemIndex(at > 0 ? at : 0);
        }
    }
    Href->SetFocus();
}

void TTagAreaForm::SpeedButton1Click(TObject*)
{
    OpenDialog->SetInitialDir(Main ? Main->CurrentFolder() : AnsiString());
    OpenDialog->SetFilterIndex(1);
    if (!OpenDialog->Execute()) return;
    const AnsiString path = OpenDialog->FileName();
    Href->SetText(RelativeToDocument(path));
    RefillAnchors(path);
}

void TTagAreaForm::SpeedButton2Click(TObject*)
{
    OpenDialog->SetInitialDir(Main ? Main->CurrentFolder() : AnsiString());
    OpenDialog->SetFilterIndex(1);
    if (!OpenDialog->Execute()) return;
    // Unlike the link dialog, the frame names come without the three window names.
    TStringList names;
    if (Main && Main->HtmlMethod) Main->HtmlMethod->CollectAnchorNames(OpenDialog->FileName(), &names);
    // Assign replaces every item. When no names are found, the list is left empty and nothing is
    // selected.
    Target->Items()->Assign(&names);
    if (names.Count() > 0) Target->SetItemIndex(0);
}

AnsiString TTagAreaForm::ComposedHref() const
{
    // An empty Href gives "#" whatever anchor is selected. Otherwise Href "b.html" with anchor
    // "top" gives "b.html#top".
    if (Href->Text().empty()) return "#";
    const AnsiString anchor = taganchors::SelectedAnchor(AnchorList);
    return anchor.empty() ? Href->Text() : Href->Text() + "#" + anchor;
}

void TTagAreaForm::Button1Click(TObject*)
{
    // In modes 1 and 2 no tag is built and Coords is not checked; the builder reads the fields
    // back after the dialog closes.
    if (Mode == 1 || Mode == 2) {
        Accepted = true;
        SetModalResult(mrOk);
        return;
    }
    // In mode 0 an empty Coords leaves the dialog open without a message.
    if (Coords->Text().empty()) return;
    AnsiString tag = "<AREA" + AttrPiece("HREF", ComposedHref());
    const int shape = Shape->ItemIndex();
    // HREF, SHAPE and COORDS are always written. ALT and TARGET are written only when filled.
    tag += AttrPiece("SHAPE", shape >= 0 ? Shape->Items()->Get(shape) : AnsiString());
    tag += AttrPiece("COORDS", Coords->Text());
    tag += AttrPieceIfAny("ALT", Alt->Text()) + AttrPieceIfAny("TARGET", Target->Text());
    Finish(tag + StylePiece() + ">");
}

void TTagAreaForm::Button2Click(TObject* Sender)
{
    // Cleared before closing, so the builder sees the dialog as cancelled.
    Accepted = false;
    TTagDlgForm::Button2Click(Sender);
}
