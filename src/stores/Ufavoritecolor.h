// The favourite-colour window: a tool window that stays on top, showing the current colour file with its pop-up menu of colour commands.
#pragma once

#include <memory>

#include "stores/Tfavoritecolor.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

class TFavoriteColorForm : public TForm {
public:
    explicit TFavoriteColorForm(TComponent* AOwner);
    ~TFavoriteColorForm() override;

    TPanel* FavoriteColorPanel = nullptr;
    TPanel* FavoriteColorInfoPanel = nullptr;
    TPopupMenu* FavoriteColorMenu = nullptr;
    TMenuItem* AddNewColor = nullptr;
    TMenuItem* AddNewColorName = nullptr;
    TMenuItem* EditColor = nullptr;
    TMenuItem* EditComment = nullptr;
    TMenuItem* DeleteColor = nullptr;
    TMenuItem* CopyColor = nullptr;
    TMenuItem* DrawStyle = nullptr;
    TMenuItem* DrawStyle1 = nullptr;
    TMenuItem* ChangeColorFile = nullptr;
    // The one favourite-colour object of the program; every reader of the favourites goes here.
    std::unique_ptr<TFavoriteColor> FavoriteColor;

    void FavoriteColorMenuPopup(TObject* Sender);
    AnsiString ClassName() const override { return "TFavoriteColorForm"; }
};

// Made by the program entry after the main window and the clip-log window.
extern TFavoriteColorForm* FavoriteColorForm;

// The favourite-colour object of FavoriteColorForm, null while there is none.
TFavoriteColor* FavoriteColors();
// The current colour file's name ("default.clr" while there is no window).
AnsiString CurrentColorFile();
