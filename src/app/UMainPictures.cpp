// The main window's pictures: its small icon list, the picture browser's toggle and the commands that show a file in it.
#include "app/UMain.h"
#include "files/Upicturebrowser.h"
#include "vcl/Icons.h"

TImageList* TMain::SmallIcons()
{
    if (SmallIconList) return SmallIconList;
    SmallIconList = new TImageList(this);
    SmallIconList->SetName("SmallIconList");
    SmallIconList->SetWidth(16);
    SmallIconList->SetHeight(16);
    // The places the windows take by index, from the desktop's icon theme; the rest stay empty
    // (a script button may pick any of them: 57 the script, 0 new, 56 edit, 73 delete, 68 up,
    // 67 down, 96 the computer).
    const struct {
        int Index;
        std::initializer_list<const char*> Names;
    } icons[] = {
        {0, {"starred", "emblem-favorite", "user-bookmarks"}},
        {1, {"system-run", "application-x-executable", "document-open"}},
        {2, {"folder"}},
        {3, {"go-up"}},
        {4, {"go-down"}},
        {7, {"user-bookmarks", "bookmark-new", "starred"}},
        {13, {"go-top", "window-new", "view-restore"}},
        {54, {"preferences-desktop-wallpaper", "image-x-generic"}},
        {56, {"document-edit", "accessories-text-editor", "document-properties"}},
        {57, {"text-x-script", "application-x-shellscript", "text-x-generic"}},
        {61, {"text-html", "text-x-generic"}},
        {67, {"go-down"}},
        {68, {"go-up"}},
        {73, {"edit-delete", "user-trash"}},
        {96, {"computer", "drive-harddisk"}},
    };
    TBitmap blank;
    blank.SetSize(16, 16);
    size_t next = 0;
    for (int i = 0; i <= 99; ++i) {
        TIcon icon;
        if (next < std::size(icons) && icons[next].Index == i) {
            GetThemeIcon(icons[next].Names, 16, &icon);
            ++next;
        }
        if (SmallIconList->AddIcon(&icon) < 0) SmallIconList->AddMasked(&blank, clWhite);
    }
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
