// The main window's pictures: the picture browser's toggle and the commands that show a file in it.
#include "app/UMain.h"
#include "files/Upicturebrowser.h"

TImageList* TMain::SmallIcons()
{
    BuildIconLists();
    return SmallIconList;
}

void TMain::ShowPictureBrowserClick(TObject*)
{
    TMenuItem* mark = Item("ShowPictureBrowser");
    if (mark && mark->Checked()) {
        if (PictureBrowserForm) PictureBrowserForm->Close();
        mark->SetChecked(false);
    } else {
        PictureBrowserForm = new TPictureBrowserForm(this);
        PictureBrowserForm->Show();
        if (mark) mark->SetChecked(true);
    }
    UpdateToolButtons();
}

void TMain::ShowPictureInBrowser(const AnsiString& Path)
{
    TMenuItem* mark = Item("ShowPictureBrowser");
    if (!mark || !mark->Checked() || !PictureBrowserForm) ShowPictureBrowserClick(this);
    if (PictureBrowserForm) PictureBrowserForm->OpenPicture(Path, true);
}
