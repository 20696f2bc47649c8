// The favourite-colour window: its panels, its pop-up menu and its place and visibility from the settings.
#include "stores/Ufavoritecolor.h"

#include "app/UMain.h"

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
TFavoriteColorForm* FavoriteColorForm = nullptr;

// Null before the window exists, and also while FavoriteColor is unset: before it is made in the
// constructor and after the destructor resets it.
TFavoriteColor* FavoriteColors() { return FavoriteColorForm ? FavoriteColorForm->FavoriteColor.get() : nullptr; }

AnsiString CurrentColorFile()
{
    TFavoriteColor* f = FavoriteColors();
    // Callers get a usable file name even before the window is made.
    return f ? f->ClrName : AnsiString("default.clr");
}

TFavoriteColorForm::TFavoriteColorForm(TComponent* AOwner) : TForm(AOwner)
{
    // FavoriteColor is only made further down, so FavoriteColors() gives null until the
    // constructor reaches it.
    FavoriteColorForm = this;
    SetName("FavoriteColorForm");
    SetCaption("お気に入りの色");
    SetBorderStyle(bsSizeToolWin);
    SetFormStyle(fsStayOnTop);

    FavoriteColorInfoPanel = new TPanel(this);
    FavoriteColorInfoPanel->SetName("FavoriteColorInfoPanel");
    FavoriteColorInfoPanel->SetParent(this);
    FavoriteColorInfoPanel->SetAlign(alBottom);
    FavoriteColorInfoPanel->SetHeight(20);
    FavoriteColorInfoPanel->SetBevelOuter(bvLowered);
    FavoriteColorInfoPanel->SetColor(clWindow);
    FavoriteColorInfoPanel->SetHint("現在のカラーファイル");
    FavoriteColorInfoPanel->SetShowHint(true);
    FavoriteColorPanel = new TPanel(this);
    FavoriteColorPanel->SetName("FavoriteColorPanel");
    FavoriteColorPanel->SetParent(this);
    FavoriteColorPanel->SetAlign(alClient);
    FavoriteColorPanel->SetBevelOuter(bvNone);

    FavoriteColorMenu = new TPopupMenu(this);
    FavoriteColorMenu->SetName("FavoriteColorMenu");
    // Helper for one menu item. An empty Name leaves the item unnamed, and a null Action leaves
    // OnClick unset; both cases are used for the "-" separators and for the submenu parent.
    auto item = [this](TMenuItem* Parent, const char* Name, const char* Caption, std::function<void()> Action) {
        auto* m = new TMenuItem(this);
        if (*Name) m->SetName(Name);
        m->SetCaption(Caption);
        if (Action) m->OnClick = [Action](TObject*) { Action(); };
        Parent->Add(m);
        return m;
    };
    TMenuItem* root = FavoriteColorMenu->Items();
    // Each command fetches the favourite-colour object when it is clicked, because FavoriteColor
    // does not exist yet while the menu is built.
    auto f = [this] { return FavoriteColor.get(); };
    AddNewColor = item(root, "AddNewColor", "追加(&N)", [f] { f()->AddNewColor(); });
    AddNewColorName = item(root, "AddNewColorName", "カラーネーム追加(&A)", [f] { f()->AddNewColorName(); });
    item(root, "", "-", nullptr);
    EditColor = item(root, "EditColor", "編集(&E)", [f] { f()->EditColor(); });
    EditComment = item(root, "EditComment", "コメント(&O)", [f] { f()->EditComment(); });
    item(root, "", "-", nullptr);
    DeleteColor = item(root, "DeleteColor", "削除(&D)", [f] { f()->DeleteColor(); });
    CopyColor = item(root, "CopyColor", "コピー(&C)", [f] { f()->CopyColor(); });
    item(root, "", "-", nullptr);
    DrawStyle = item(root, "DrawStyle", "通常表示(&S)", [f] { f()->SetDrawStyle(0); });
    DrawStyle1 = item(root, "DrawStyle1", "詳細表示(&D)", [f] { f()->SetDrawStyle(1); });
    item(root, "", "-", nullptr);
    // The first two entries of this submenu are fixed, the create command and a separator;
    // FavoriteColorMenuPopup rebuilds everything after them.
    ChangeColorFile = item(root, "ChangeColorFile", "カラーファイル(&F)", nullptr);
    item(ChangeColorFile, "CreateColorFile", "新規作成(&C)", [f] { f()->CreateColorFile(); });
    item(ChangeColorFile, "", "-", nullptr);
    FavoriteColorMenu->OnPopup = [this](TObject* s) { FavoriteColorMenuPopup(s); };
    FavoriteColorPanel->SetPopupMenu(FavoriteColorMenu);

    const AnsiString ini = "Kelvadore.ini";
    // Without stored values the window opens at the main window's top-left corner, 200 by 300.
    const int top = TMain::ReadIniInteger(ini, "FavoriteColor", "Top", Main ? Main->Top() : 0);
    const int left = TMain::ReadIniInteger(ini, "FavoriteColor", "Left", Main ? Main->Left() : 0);
    SetBounds(left, top, TMain::ReadIniInteger(ini, "FavoriteColor", "Width", 200),
              TMain::ReadIniInteger(ini, "FavoriteColor", "Height", 300));
    // Closing only hides the window, so the favourite-colour object and its state stay alive.
    OnClose = [](TObject*, TCloseAction& Action) { Action = caHide; };

    FavoriteColor = std::make_unique<TFavoriteColor>(FavoriteColorPanel, Main ? Main->Memo : nullptr);
    // The colour list gets the same menu, so right-clicks on the list and on the panel open the
    // same commands.
    FavoriteColor->ColorList->SetPopupMenu(FavoriteColorMenu);
    // Shown at start-up only when the stored Visible value is non-zero.
    if (TMain::ReadIniInteger(ini, "FavoriteColor", "Visible", 0) != 0) Show();
}

TFavoriteColorForm::~TFavoriteColorForm()
{
    // The object is destroyed before the global is cleared and before the components the form
    // owns.
    FavoriteColor.reset();
    if (FavoriteColorForm == this) FavoriteColorForm = nullptr;
}

void TFavoriteColorForm::FavoriteColorMenuPopup(TObject*)
{
    const bool selected = FavoriteColor->HasSelection();
    // Commands that act on one colour are enabled only while a colour is selected.
    for (TMenuItem* m : {EditColor, EditComment, DeleteColor, CopyColor}) m->SetEnabled(selected);
    DrawStyle->SetChecked(FavoriteColor->DrawStyle == 0);
    DrawStyle1->SetChecked(FavoriteColor->DrawStyle == 1);
    // Every entry from index 2 on is removed from the menu and freed. For example, with five
    // entries three are deleted, and BuildFileMenu then appends a fresh list, so entries never
    // pile up across popups.
    while (ChangeColorFile->Count() > 2) {
        TMenuItem* m = ChangeColorFile->Items(2);
        ChangeColorFile->Delete(2);
        delete m;
    }
    FavoriteColor->BuildFileMenu(ChangeColorFile);
}
