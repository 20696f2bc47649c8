// The picture-path dialog: the path relative to the active document, the picture's facts and size, a preview fitted into the box.
#include "script/Ucommonpicpathdlg.h"

#include "app/UMain.h"
#include "files/Tanypicture.h"
#include "vcl/SysUtils.h"

// Points at the most recently built dialog; the destructor clears it only while it still points at
// that object.
TCommonPicPathDlgForm* CommonPicPathDlgForm = nullptr;

TCommonPicPathDlgForm::TCommonPicPathDlgForm(TComponent* AOwner)
    : TCommonPathDlgForm(AOwner, "CommonPicPathDlgForm", 420, 380, "ファイルのサイズ")
{
    CommonPicPathDlgForm = this;
    AddLabel("Label1", "ファイル名(&F):", 10, 10);
    // Shows the loaded picture's size as "width x height", or "-" when there is none.
    iRange = AddLabel("iRange", "-", 52, 118, 200);
    iRange->SetHint("画像の大きさ");
    iRange->SetShowHint(true);
    PreviewBox = new TScrollBox(this);
    PreviewBox->SetName("PreviewBox");
    PreviewBox->SetParent(this);
    PreviewBox->SetBounds(10, 140, 400, 196);
    iImage = new TImage(this);
    iImage->SetName("iImage");
    iImage->SetParent(PreviewBox);
    iImage->SetBounds(0, 0, 50, 50);
    OpenDialog->SetFilter(
        "画像ファイル(*.jpg;*.jpeg;*.bmp;*.gif;*.png;)|*.jpg;*.jpeg;*.bmp;*.gif;*.png;|全て(*.*)|*.*");
    AddOkCancel(346);
    OnShow = [this](TObject* s) { FormShow(s); };
    GetFile->OnClick = [this](TObject* s) { GetFileClick(s); };
    ValueBox->OnChange = [this](TObject* s) { ValueBoxChange(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TCommonPicPathDlgForm::~TCommonPicPathDlgForm()
{
    if (CommonPicPathDlgForm == this) CommonPicPathDlgForm = nullptr;
}

void TCommonPicPathDlgForm::ShowPictureFacts(const AnsiString& Path)
{
    TBitmap* picture = iImage->Picture();
    // When ShowFacts reports no usable file, the preview is emptied: the bitmap gets zero size,
    // the image goes back to 50 by 50, the label goes back to "-" and the scroll range is
    // recomputed.
    if (!ShowFacts(Path)) {
        picture->SetSize(0, 0);
        iImage->SetBounds(0, 0, 50, 50);
        iRange->SetCaption("-");
        PreviewBox->UpdateScrollRange();
        iImage->Invalidate();
        return;
    }
    iImage->Hide();
    TAnyPicture::TFitSize fit;
    // The thumbnail must fit the scroll box less 17 pixels of width. A 400-pixel box gives 383.
    // Each size is kept at 1 or more, so a tiny box never asks for zero.
    fit.Width = std::max(1, PreviewBox->Width() - 17);
    fit.Height = std::max(1, PreviewBox->Height());
    fit.Enlarge = 0;
    fit.CropToPicture = 1;
    // If the loader leaves these unchanged, the label reads "-1 x -1".
    int width = -1, height = -1;
    TAnyPicture loader;
    (Main && Main->AnyPicture ? *Main->AnyPicture : loader).LoadThumbnailEx(Path, picture, fit, width, height);
    // The image takes the thumbnail's size and the scroll range follows it, so a thumbnail larger
    // than the box can be scrolled.
    iImage->SetBounds(0, 0, picture->Width(), picture->Height());
    iImage->Show();
    iImage->Invalidate();
    PreviewBox->UpdateScrollRange();
    iRange->SetCaption(IntToStr(width) + " x " + IntToStr(height));
}

void TCommonPicPathDlgForm::FormShow(TObject*)
{
    ShowCaption(ValueBox);
    {
        // The guard sets FShowing for this block and restores it afterwards. The OnChange raised
        // by SetText therefore loads nothing, and the picture is loaded once below.
        TValueRestore<bool> showing(FShowing, true);
        ValueBox->SetText(InitText);
    }
    const AnsiString path = ValuePath();
    ShowPictureFacts(path);
    ListFolderFiles(path);
}

void TCommonPicPathDlgForm::GetFileClick(TObject*)
{
    AnsiString path;
    {
        TValueRestore<bool> showing(FShowing, true);
        // Choosing a file writes the box under the same guard. On cancel the guard's destructor
        // restores FShowing before the return.
        if (!ChooseFile(path)) return;
    }
    ShowPictureFacts(path);
    ListFolderFiles(path);
}

void TCommonPicPathDlgForm::ValueBoxChange(TObject*)
{
    // Each edit the user makes in the box reloads the preview. Changes made by the code under the
    // FShowing guard are skipped.
    if (!FShowing) ShowPictureFacts(ValuePath());
}

void TCommonPicPathDlgForm::Button1Click(TObject*) { Confirm(ValueBox->Text()); }
