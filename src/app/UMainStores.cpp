// The main window's side of the personal stores: the template window command, the favourites' dialogs and the user-tag page's menu.
#include <memory>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "stores/Tusertag.h"
#include "stores/Ufavoriteeditor.h"
#include "stores/Uregfavorite.h"
#include "stores/Utemplate.h"

// Toggles the template window by the item's check. A checked item means the window is open, so the
// click closes it and the check then follows whether TemplateForm is still set. An unchecked item
// makes a new window and shows it modeless.
void TMain::ShowTemplateClick(TObject*)
{
    TMenuItem* item = Item("ShowTemplate");
    if (item->Checked()) {
        if (TemplateForm) TemplateForm->Close();
        // The window stays while its save question was cancelled.
        item->SetChecked(TemplateForm != nullptr);
        return;
    }
    // A new window is made on each opening, and TemplateForm keeps it so the checked branch can
    // close it.
    TemplateForm = new TTemplateForm(this);
    TemplateForm->Show();
    item->SetChecked(true);
}

void TMain::RegNewFavoriteClick(TObject*)
{
    // The unique_ptr owns the modal dialog and frees it when the method returns, while
    // RegFavoriteForm holds only a non-owning pointer to it.
    auto dialog = std::make_unique<TRegFavoriteForm>(this);
    RegFavoriteForm = dialog.get();
    // The dialog starts at the folder the application currently has open.
    dialog->FolderPath = AppInfo->CurrentFolder;
    dialog->ShowModal();
}

void TMain::EditFavoriteClick(TObject*)
{
    auto dialog = std::make_unique<TFavoriteEditorForm>(this);
    FavoriteEditorForm = dialog.get();
    dialog->ShowModal();
}

void TMain::BindUserTagMenu()
{
    // Binds a named item's click to a TUserTag member. A name that Item does not find is skipped
    // and gets no handler. The member pointer is captured by value, and UserTag is read through
    // this at click time.
    auto bind = [this](const char* Name, void (TUserTag::*Op)()) {
        if (TMenuItem* m = Item(Name)) m->OnClick = [this, Op](TObject*) { (UserTag->*Op)(); };
    };
    bind("CreateUserTagItem", &TUserTag::NewTag);
    bind("CreateUserTagFolder", &TUserTag::NewGroup);
    bind("InsertUserTag", &TUserTag::InsertSelected);
    bind("EditUserTag", &TUserTag::EditTag);
    bind("RenameUserTag", &TUserTag::RenameItem);
    bind("DeleteUserTag", &TUserTag::DeleteItem);
    bind("RefreshUserTagTree", &TUserTag::Reload);
    UserTagMenu->OnPopup = [this](TObject* s) { UserTagMenuPopup(s); };
}

void TMain::UserTagMenuPopup(TObject*)
{
    // Edit and Insert need one tag rather than a group, while Delete and Rename need only some
    // selection; all four are recomputed each time the menu pops up.
    const bool tag = UserTag->HasSelection() && !UserTag->IsGroupSelected();
    Item("EditUserTag")->SetEnabled(tag);
    Item("InsertUserTag")->SetEnabled(tag);
    Item("DeleteUserTag")->SetEnabled(UserTag->HasSelection());
    Item("RenameUserTag")->SetEnabled(UserTag->HasSelection());
}
