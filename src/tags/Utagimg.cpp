// The IMG dialog.
#include "tags/Utagimg.h"

#include "app/UMain.h"
#include "files/Tanypicture.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
TTagImgForm* TagImgForm = nullptr;

namespace {

// Settings file that TMain reads and writes for the IMG section's two check box values.
const char* const kIni = "Kelvadore.ini";

}  // namespace

TTagImgForm::TTagImgForm(TComponent* AOwner) : TTagDlgForm(AOwner, "TagImgForm", "画像 <IMG>", 480, 400)
{
    TagImgForm = this;
    TTabSheet* p = BasePage;
    const int w = PageControl1->Width() - 10;
    // The preview panel holds a scroll box, and the auto-sized image inside it can be scrolled
    // when it is larger than the box.
    PreviewPanel = AddPreview(p, "PreviewPanel", 10, 150);
    PreviewBox = new TScrollBox(this);
    PreviewBox->SetName("PreviewBox");
    PreviewBox->SetParent(PreviewPanel);
    PreviewBox->SetAlign(alClient);
    PreviewBox->SetColor(clAppWorkSpace);
    iImage = new TImage(this);
    iImage->SetName("iImage");
    iImage->SetParent(PreviewBox);
    iImage->SetColor(clAppWorkSpace);
    // Auto-size gives the image the bitmap's size, so UpdateScrollRange in ShowPreview sees the
    // right extent.
    iImage->SetAutoSize(true);
    iImage->SetHint("プレビュー");

    auto* info = new TGroupBox(this);
    info->SetName("GroupBox1");
    info->SetParent(p);
    info->SetCaption("画像情報");
    info->SetBounds(10, 166, w - 20, 84);
    AddLabel(info, "画像(&P):", 10, 20);
    Src = AddEdit(info, "Src", "SRC", 120, 20, info->Width() - 180);
    SpeedButton1 = AddBrowseButton(info, "SpeedButton1", info->Width() - 54, 20);
    AddLabel(info, "代替テキスト(&A):", 10, 50);
    Alt = AddEdit(info, "Alt", "ALT", 120, 50, info->Width() - 240);
    // When checked, Button1Click writes ALT even if the alternative text is empty.
    ForceAlt = AddCheck(info, "ForceAlt", "空挿入(&E)", "代替テキストに何も入力しなくとも、属性値を空挿入します",
                        info->Width() - 112, 50, 104);

    auto* size = new TGroupBox(this);
    size->SetName("GroupBox2");
    size->SetParent(p);
    size->SetCaption("サイズ");
    size->SetBounds(10, 254, w - 20, 52);
    UseSize = AddCheck(size, "UseSize", "サイズの指定(&P)", "", 10, 22, 130);
    AddLabel(size, "横幅(&W):", 150, 20);
    Width = AddEdit(size, "Width", "WIDTH", 210, 20, 60);
    AddLabel(size, "縦幅(&H):", 290, 20);
    Height = AddEdit(size, "Height", "HEIGHT", 350, 20, 60);
    // Brings the size boxes' enabled state in line with the check box before the dialog is first
    // shown.
    UseSizeClick(UseSize);

    DetailPage = AddPage("DetailPage", "詳細設定");
    TTabSheet* d = DetailPage;
    AddLabel(d, "上下の余白(&V):", 10, 10);
    Vspace = AddEdit(d, "Vspace", "VSPACE", 120, 10, 80);
    AddLabel(d, "表示位置(&A):", 10, 40);
    Align = AddCombo(d, "Align", "ALIGN", csDropDownList, 120, 40, 120,
                     {"未指定", "top", "middle", "bottom", "texttop", "absmiddle", "absbottom", "left", "right"});
    AddLabel(d, "左右の余白(&H):", 10, 70);
    Hspace = AddEdit(d, "Hspace", "HSPACE", 120, 70, 80);
    AddLabel(d, "境界線の幅(&B):", 10, 100);
    Border = AddCombo(d, "Border", "BORDER", csDropDown, 120, 100, 80,
                      {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    AddStyleSlot(d, 130);

    OpenDialog = AddOpenDialog(kPictureFilter, true);

    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    UseSize->OnClick = [this](TObject* s) { UseSizeClick(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    // Drop handling is turned on here. The drag handlers below accept any data that carries files,
    // and WMDropFiles checks the file type.
    SetAcceptDrops(true);
}

TTagImgForm::~TTagImgForm()
{
    if (TagImgForm == this) TagImgForm = nullptr;
}

void TTagImgForm::FormShow(TObject*)
{
    ShowFirstPage();
    // Restores the value written by FormClose. A missing key reads as 0, which means unchecked.
    UseSize->SetChecked(TMain::ReadIniInteger(kIni, "IMG", "Size", 0) != 0);
    // Brings the size boxes into line with the restored check.
    UseSizeClick(UseSize);
    ForceAlt->SetChecked(TMain::ReadIniInteger(kIni, "IMG", "ForceAlt", 0) != 0);
    Align->SetItemIndex(0);
    // A preset PicturePath fills Src with a path relative to the document and shows its preview.
    // An empty or missing path leaves Src and the preview as they were.
    if (!PicturePath.empty() && FileExists(PicturePath)) {
        Src->SetText(RelativeToDocument(PicturePath));
        ShowPreview(PicturePath);
    }
}

void TTagImgForm::FormClose(TObject*, TCloseAction&)
{
    // Both check boxes are saved on every close, whether or not OK was pressed.
    TMain::WriteIniInteger(kIni, "IMG", "Size", UseSize->Checked() ? 1 : 0);
    TMain::WriteIniInteger(kIni, "IMG", "ForceAlt", ForceAlt->Checked() ? 1 : 0);
}

void TTagImgForm::ShowPreview(const AnsiString& Path)
{
    TBitmap* b = iImage->Picture();
    // Src must also be non-empty: with no source text the preview is cleared even when Path
    // exists. The main window and its picture loader must both exist.
    if (!Src->Text().empty() && FileExists(Path) && Main && Main->AnyPicture) {
        iImage->Hide();
        TAnyPicture::TFitSize fit;
        // The fit box is the scroll box's size with 17 pixels taken off the width, and never
        // smaller than 1 by 1.
        fit.Width = std::max(PreviewBox->Width() - 17, 1);
        fit.Height = std::max(PreviewBox->Height(), 1);
        fit.Enlarge = 0;
        fit.CropToPicture = 1;
        int w = -1, h = -1;
        // A picture that cannot be read shows the placeholder and leaves the sizes empty, so
        // that no size of -1 reaches the tag.
        const bool read = Main->AnyPicture->LoadThumbnailEx(Path, b, fit, w, h);
        // On success the picture's own width and height fill the size boxes.
        Width->SetText(read ? IntToStr(w) : AnsiString());
        Height->SetText(read ? IntToStr(h) : AnsiString());
        iImage->PictureChanged();
        iImage->Show();
    } else {
        // With no picture the bitmap is emptied, the image is set to 50 by 50, and both size boxes
        // show "0".
        b->SetSize(0, 0);
        iImage->SetBounds(0, 0, 50, 50);
        iImage->Invalidate();
        Width->SetText("0");
        Height->SetText("0");
    }
    // Runs after either branch, because the image's size has changed.
    PreviewBox->UpdateScrollRange();
}

void TTagImgForm::SpeedButton1Click(TObject*)
{
    // Starts in the main window's current folder. If Src names a path whose folder, resolved
    // against the document folder, exists, that folder is used instead.
    AnsiString start = Main ? Main->CurrentFolder() : AnsiString();
    if (!Src->Text().empty()) {
        const AnsiString folder = ExtractFilePath(THtmlMethod::MakeAbsolutePath(Src->Text(), DocumentFolder()));
        if (!folder.empty() && DirectoryExists(folder)) start = folder;
    }
    OpenDialog->SetInitialDir(start);
    // Cancelling leaves Src and the preview untouched.
    if (!OpenDialog->Execute()) return;
    const AnsiString path = OpenDialog->FileName();
    // Src shows the path relative to the document, but the preview reads the full path.
    Src->SetText(RelativeToDocument(path));
    ShowPreview(path);
}

void TTagImgForm::UseSizeClick(TObject*)
{
    const bool on = UseSize->Checked();
    for (TEdit* e : {Width, Height}) {
        e->SetEnabled(on);
        // Disabled boxes are greyed with the button face colour. Their text stays, but
        // Button1Click leaves it out while UseSize is unchecked.
        e->SetColor(on ? clWindow : clBtnFace);
    }
}

void TTagImgForm::Button1Click(TObject*)
{
    AnsiString tag = "<IMG" + AttrPieceIfAny("SRC", Src->Text());
    // With ForceAlt, ALT goes in even when the text is empty, as the check box's hint says.
    if (ForceAlt->Checked()) tag += AttrPiece("ALT", Alt->Text());
    else tag += AttrPieceIfAny("ALT", Alt->Text());
    // WIDTH and HEIGHT go in only while UseSize is checked.
    if (UseSize->Checked()) tag += AttrPieceIfAny("WIDTH", Width->Text()) + AttrPieceIfAny("HEIGHT", Height->Text());
    const int align = Align->ItemIndex();
    // Index 0 means no alignment. Any other item's text is written as it stands.
    if (align > 0) tag += AttrPiece("ALIGN", Align->Items()->Get(align));
    tag += AttrPieceIfAny("BORDER", Border->Text()) + AttrPieceIfAny("VSPACE", Vspace->Text()) +
           AttrPieceIfAny("HSPACE", Hspace->Text());
    Finish(tag + StylePiece() + ">");
}

// Dropped pictures ----------------------------------------------------------------------------------

void TTagImgForm::OleDragEnter(const TDropData& Data, int, TPoint, int& Effect)
{
    // Any drag carrying files shows the copy effect; the file type is checked only after the drop.
    Effect = Data.HasFiles ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

void TTagImgForm::OleDragOver(const TDropData& Data, int, TPoint, int& Effect)
{
    Effect = Data.HasFiles ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

void TTagImgForm::OleDrop(const TDropData& Data, int, TPoint, int& Effect)
{
    Effect = Data.HasFiles ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    // Passes the file names on as WM_DROPFILES, with WParam pointing at Data.Files. Perform runs
    // the handler before it returns, so the pointer is still valid while the handler uses it.
    if (Data.HasFiles) Perform(WM_DROPFILES, reinterpret_cast<WPARAM>(&Data.Files), 0);
}

void TTagImgForm::Dispatch(TMessage& Message)
{
    // Every other message goes to the base dispatcher. WM_DROPFILES is handled here and reports 0.
    if (Message.Msg != WM_DROPFILES) {
        TTagDlgForm::Dispatch(Message);
        return;
    }
    WMDropFiles(Message);
    Message.Result = 0;
}

void TTagImgForm::WMDropFiles(TMessage& Message)
{
    // WParam is read as the file-name list that OleDrop passed. Only the first name is used.
    const auto* names = reinterpret_cast<HDROP>(Message.WParam);
    // The form is brought to the front even when the drop is then rejected.
    BringToFront();
    if (!names || names->empty()) return;
    const AnsiString& path = names->front();
    // The whole extension must be one item, in its own letter case: ".JPG" is not taken, nor
    // ".jp", nor a folder.
    const AnsiString item = "*" + ExtractFileExt(path) + ";";
    // Example: a.png gives "*.png;", which is in DropExtensions. a.PNG gives "*.PNG;", which is
    // not, so the drop is ignored. A file with no extension is rejected outright.
    if (ExtractFileExt(path).empty() || AnsiString(DropExtensions).find(item) == AnsiString::npos) return;  // bytes: "*" first
    if (!FileExists(path)) return;
    // Src again takes the path relative to the document, and the preview takes the full path.
    Src->SetText(RelativeToDocument(path));
    ShowPreview(path);
}
