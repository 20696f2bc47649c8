// What every tag dialog shares: the result members, OK and Cancel, Escape, placement against the owner, the style slot, colour boxes, browse buttons and the assembly of tag text.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

// A tag dialog is created by its command, given its mode and presets, shown modally and read:
// TagText is the finished opening tag, written only by OK; empty after the dialog closed means
// the user cancelled. The style slot (Style, Button3, StyleType) sets one CLASS, ID or STYLE
// attribute: AttrName names it, AttrValue holds its value, and an empty value writes none.
// The picture files a SRC or BACKGROUND field browses for.
inline constexpr const char* kPictureFilter =
    "画像ファイル(*.jpg;*.jpeg;*.bmp;*.gif;*.png;)|*.jpg;*.jpeg;*.bmp;*.gif;*.png;|全て(*.*)|*.*";

class TTagDlgForm : public TForm {
public:
    AnsiString AttrName = "STYLE";
    AnsiString AttrValue;
    AnsiString TagText;

    TPageControl* PageControl1 = nullptr;
    TTabSheet* BasePage = nullptr;
    TButton* Button1 = nullptr;  // OK, the default button
    TButton* Button2 = nullptr;  // "キャンセル"
    TEdit* Style = nullptr;
    TButton* Button3 = nullptr;  // "作成": the style-apply dialog
    TLabel* StyleType = nullptr;

    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void Button2Click(TObject* Sender);
    void StyleChange(TObject* Sender);
    void Button3Click(TObject* Sender);

    // " NAME=\"Value\"": a blank, the name, an equals sign and the value in double quotes as
    // typed; a double quote inside the value is written &quot; so that the tag stays whole.
    static AnsiString AttrPiece(const AnsiString& Name, const AnsiString& Value);
    // AttrPiece of Value, or nothing when Value is empty.
    static AnsiString AttrPieceIfAny(const AnsiString& Name, const AnsiString& Value);
    // The style slot's piece: present exactly when AttrValue is not empty.
    AnsiString StylePiece() const;

    // The folder of the active document without a trailing '/', empty for a document never saved.
    static AnsiString DocumentFolder();
    // Path relative to the active document, with the notices of a document never saved and of
    // another drive; empty when there is no relative path.
    static AnsiString RelativeToDocument(const AnsiString& Path);

    // Colour boxes: filled from the favourite colours with "未指定" as item 0, selected.
    static void FillColorBox(TComboBox* Box);
    // The colour picker on the selected colour; a picked colour becomes item 1, selected.
    static void PickColorToBox(TComboBox* Box);
    // The selected item's text, empty for item 0 ("未指定") or no selection.
    static AnsiString SelectedColor(TComboBox* Box);

protected:
    TTagDlgForm(TComponent* AOwner, const char* Name, const AnsiString& Caption, int Width, int Height);
    // The element name the style-apply dialog is asked for.
    virtual AnsiString StyleElement() const = 0;
    // Places the dialog against its owner and shows the first page; each dialog's OnShow calls it first.
    void ShowFirstPage();
    // OK with the finished tag: stores it and closes.
    void Finish(const AnsiString& Tag);

    // A page of PageControl1; the first one is BasePage. A dialog with one page hides its tab.
    TTabSheet* AddPage(const char* Name, const AnsiString& Caption);
    TLabel* AddLabel(TWinControl* Parent, const AnsiString& Caption, int X, int Y);
    TEdit* AddEdit(TWinControl* Parent, const char* Name, const AnsiString& Hint, int X, int Y, int Width);
    TComboBox* AddCombo(TWinControl* Parent, const char* Name, const AnsiString& Hint, TComboBoxStyle Kind, int X,
                        int Y, int Width, std::initializer_list<const char*> Items);
    // The open-file dialog of the browse buttons, named "OpenDialog", with Filter (and the
    // program's title where Titled).
    TOpenDialog* AddOpenDialog(const AnsiString& Filter, bool Titled = false);
    TSpeedButton* AddBrowseButton(TWinControl* Parent, const char* Name, int X, int Y);
    TCheckBox* AddCheck(TWinControl* Parent, const char* Name, const AnsiString& Caption, const AnsiString& Hint,
                        int X, int Y, int Width);
    // The lowered window-coloured preview panel across the page at Y.
    TPanel* AddPreview(TWinControl* Parent, const char* Name, int Y, int Height);
    // An image filling Panel, for previews drawn into its picture.
    TImage* AddPreviewImage(TPanel* Panel);
    // Makes the picture of a preview image as large as the image, filled with the window colour.
    static TBitmap* ClearPreview(TImage* Image);
    // Label "スタイルシート(&S):", Style, Button3 "作成" and StyleType at Y; text typed into
    // Style replaces AttrValue and keeps AttrName.
    void AddStyleSlot(TWinControl* Parent, int Y);
};
