// The value dialog for a number, with its history and a menu of quick values.
#pragma once

#include "script/Ucommondlg.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"

class TCommonNumDlgForm : public TCommonDlgForm {
public:
    explicit TCommonNumDlgForm(TComponent* AOwner);
    ~TCommonNumDlgForm() override;
    TComboBox* ValueBox = nullptr;
    TLabel* ExpLabel = nullptr;
    TSpeedButton* GetNum = nullptr;
    TPopupMenu* NumMenu = nullptr;
    void FormShow(TObject* Sender);
    void GetNumClick(TObject* Sender);
    void NumMenuClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    // What a quick value does to a text: "＋" and "－" put a sign in front and "％" a percent
    // sign behind, each unless it is there; any other value replaces the text.
    static AnsiString ApplyQuickValue(const AnsiString& Text, const AnsiString& Item);
    AnsiString ClassName() const override { return "TCommonNumDlgForm"; }
};

extern TCommonNumDlgForm* CommonNumDlgForm;
