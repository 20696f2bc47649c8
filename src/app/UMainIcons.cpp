// The main window's image lists: the small icons that menus, lists, tool bars and scripts name by number, and the mini icons of the small tool bars.
#include "app/UMain.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"

namespace {

struct TIconDef {
    std::initializer_list<const char*> Names;  // in the desktop's icon theme, the first it has
    TColor Tint;
    // Drawn instead when the theme has none of Names: a short label on a plate of this colour.
    const char* Label;
    TColor Plate;
};

constexpr TColor kRed = 0x0000D0, kOrange = 0x0080F0, kGreen = 0x00A000, kBlue = 0xC06000, kNone = clNone;
constexpr TColor kFolder = 0x2090D0, kGrey = 0x606060, kPurple = 0x802080;

// Indexes are fixed: the Parts and the users' scripts and tool-bar settings name them. The
// sensors' result pictures (14 to 40) must differ from each other, as they tell results apart.
const TIconDef kSmallIcons[] = {
    {{"starred", "emblem-favorite", "user-bookmarks"}, kOrange, "★", kOrange},                      // 0 favourite
    {{"folder-open", "document-open"}, kNone, "開", kFolder},                                        // 1 an opened folder; open with its program
    {{"folder"}, kNone, "F", kFolder},                                                              // 2 folder
    {{"go-up"}, kNone, "↑", kGrey},                                                                 // 3 up
    {{"go-down"}, kNone, "↓", kGrey},                                                               // 4 down
    {{"document-print"}, kNone, "印", kGrey},
    {{"format-justify-left"}, kBlue, "≡", kBlue},                                                   // 6 element group
    {{"user-bookmarks", "bookmark-new", "starred"}, kNone, "☆", kOrange},                           // 7 favourites
    {{"dialog-warning"}, kOrange, "！", kOrange},                                                    // 8 warning
    {{"dialog-information"}, kBlue, "i", kBlue},
    {{"edit-find"}, kNone, "検", kGrey},
    {{"edit-find-replace"}, kNone, "置", kGrey},
    {{"dialog-error"}, kRed, "×", kRed},                                                            // 12 error, missing folder
    {{"go-top", "window-new", "view-restore"}, kNone, "前", kGrey},                                  // 13 stay on top
    {{"emblem-ok"}, kGreen, "○", kGreen},                                                           // 14.. sensor results: 14 normal
    {{"dialog-error"}, kRed, "×", kRed},                                                            // 15 missing
    {{"dialog-warning"}, kOrange, "@", kOrange},                                                    // 16 mail
    {{"dialog-question"}, kBlue, "W", kBlue},                                                       // 17 web site
    {{"insert-link"}, kGreen, "#", kRed},                                                           // 18 no anchor
    {{"edit-redo"}, kNone, "再", kGrey},                                                             // 19 redo
    {{"edit-undo"}, kNone, "元", kGrey},                                                             // 20 undo
    {{"mail-unread"}, kBlue, "JS", kBlue},                                                          // 21
    {{"web-browser"}, kBlue, "？", kBlue},                                                           // 22
    {{"image-x-generic"}, kNone, "△", kOrange},                                                     // 23
    {{"text-html"}, kNone, "H", kGrey},
    {{"folder-remote"}, kNone, "N", kFolder},
    {{"color-select"}, kNone, "色", kPurple},                                                        // 26 colour
    {{"format-text-bold"}, kNone, "B", kGrey},
    {{"format-text-italic"}, kNone, "I", kGrey},
    {{"format-text-underline"}, kNone, "U", kGrey},
    {{"format-text-strikethrough"}, kNone, "S", kGrey},
    {{"format-justify-center"}, kNone, "中", kGrey},
    {{"edit-paste"}, kNone, "貼", kGrey},                                                            // 32 paste
    {{"format-indent-more"}, kNone, "→", kGrey},
    {{"format-indent-less"}, kNone, "起", kGreen},                                                   // 34 a start-up template
    {{"list-add"}, kGreen, "＋", kGreen},
    {{"list-remove"}, kRed, "－", kRed},
    {{"go-jump"}, kNone, "跳", kGrey},
    {{"emblem-important"}, kRed, "！", kRed},
    {{"bookmark-new"}, kNone, "栞", kGrey},
    {{"edit-clear"}, kNone, "空", kGrey},                                                            // 40 empty
    {{"font-select"}, kNone, "字", kGrey},
    {{"format-text-plaintext"}, kBlue, ".c", kBlue},                                                // 42 class or ID name
    {{"insert-image"}, kNone, "絵", kGrey},
    {{"insert-text"}, kNone, "文", kGrey},
    {{"insert-object"}, kNone, "物", kGrey},
    {{"x-office-document"}, kNone, "書", kGrey},
    {{"x-office-spreadsheet"}, kNone, "表", kGrey},
    {{"x-office-drawing"}, kNone, "図", kGrey},
    {{"format-justify-right"}, kNone, "右", kGrey},
    {{"format-justify-fill"}, kNone, "両", kGrey},
    {{"go-home"}, kNone, "家", kGrey},
    {{"go-first"}, kNone, "|<", kGrey},
    {{"go-last"}, kNone, ">|", kGrey},
    {{"preferences-desktop-wallpaper", "image-x-generic"}, kNone, "壁", kGrey},                      // 54 wallpaper
    {{"document-properties"}, kNone, "属", kGrey},
    {{"accessories-text-editor", "document-edit"}, kNone, "編", kGrey},                              // 56 edit
    {{"text-x-script"}, kNone, "S", kPurple},                                                       // 57 script
    {{"document-new"}, kNone, "新", kGrey},
    {{"folder-new"}, kNone, "F+", kFolder},
    {{"mail-message-new"}, kNone, "〒", kGrey},
    {{"preferences-system"}, kNone, "T", kPurple},                                                  // 61 user tag
    {{"text-x-generic-template"}, kNone, "■", kGrey},                                               // 62 file node
    {{"edit-find", "system-search"}, kNone, "探", kGrey},                                            // 63 search hit
    {{"emblem-favorite"}, kOrange, "♪", kOrange},
    {{"folder-open"}, kNone, "定", kFolder},                                                         // 65 a template
    {{"document-open-recent"}, kNone, "歴", kGrey},
    {{"go-down"}, kNone, "▼", kGrey},                                                               // 67 down
    {{"go-up"}, kNone, "▲", kGrey},                                                                 // 68 up
    {{"edit-cut"}, kNone, "切", kGrey},                                                              // 69 cut
    {{"edit-copy"}, kNone, "写", kGrey},                                                             // 70 copy
    {{"help-browser"}, kBlue, "？", kBlue},
    {{"help-about"}, kBlue, "i", kBlue},
    {{"edit-delete"}, kRed, "削", kRed},                                                             // 73 delete
    {{"go-previous"}, kNone, "←", kGrey},
    {{"go-next"}, kNone, "→", kGrey},
    {{"document-save"}, kNone, "保", kGrey},
    {{"document-save-as"}, kNone, "名", kGrey},
    {{"media-playback-start"}, kGreen, "始", kGreen},
    {{"media-playback-stop"}, kRed, "■", kRed},
    {{"zoom-in"}, kNone, "拡", kGrey},
    {{"zoom-out"}, kNone, "縮", kGrey},
    {{"view-list"}, kNone, "詳", kGrey},                                                             // 82 details
    {{"view-grid"}, kNone, "並", kGrey},
    {{"view-more"}, kNone, "…", kGrey},
    {{"emblem-documents"}, kNone, "書", kFolder},
    {{"emblem-system"}, kNone, "設", kGrey},
    {{"system-search"}, kNone, "索", kGrey},
    {{"edit-clear-all"}, kNone, "消", kGrey},
    {{"drive-harddisk"}, kNone, "HD", kGrey},
    {{"media-removable"}, kNone, "FD", kGrey},
    {{"network-server"}, kNone, "鯖", kGrey},
    {{"folder-documents"}, kNone, "D", kFolder},
    {{"folder-pictures"}, kNone, "P", kFolder},
    {{"view-refresh"}, kNone, "更", kGrey},
    {{"text-html", "appointment-new"}, kNone, "DT", kGrey},                                                      // 95 the status bar's DOCTYPE panel
    {{"computer"}, kNone, "PC", kGrey},                                                             // 96 the computer
    {{"window-close"}, kNone, "閉", kGrey},
    {{"list-remove-all"}, kRed, "全", kRed},
    {{"mail-attachment"}, kNone, "添", kGrey},
    {{"document-print-preview"}, kNone, "プ", kGrey},
    {{"document-page-setup"}, kNone, "頁", kGrey},
    {{"accessories-character-map"}, kNone, "特", kGrey},
    {{"text-x-generic"}, kNone, "文", kGrey},
    {{"document-open"}, kNone, "開", kGrey},
    {{"edit-select-all"}, kNone, "全", kGrey},
};

const TIconDef kMiniIcons[] = {
    {{"window-close"}, kNone, "x", kGrey},
    {{"pan-down", "go-down"}, kNone, "v", kGrey},                   // 1 a drop-down mark: the style inspector's drop button, the clip log's clips
    {{"text-x-generic"}, kNone, "=", kGrey},
    {{"document-open"}, kNone, "o", kFolder},
    {{"emblem-default", "emblem-ok", "starred"}, kGreen, "*", kGreen},  // 4 the default browser
    {{"document-edit", "edit-rename"}, kNone, "=", kBlue},              // 5 an attribute that takes a value
    {{"view-list", "format-justify-left"}, kBlue, "v", kBlue},          // 6 an attribute with values to choose
};

void Fill(TImageList* List, const TIconDef* Defs, size_t Count)
{
    for (size_t i = 0; i < Count; ++i)
        if (List->AddThemeIcon(Defs[i].Names, Defs[i].Tint) < 0) TMain::AddLabelPicture(List, Defs[i].Label, Defs[i].Plate);
}

}  // namespace

void TMain::BuildIconLists()
{
    if (SmallIconList) return;
    SmallIconList = new TImageList(this);
    SmallIconList->SetName("SmallIconList");
    Fill(SmallIconList, kSmallIcons, std::size(kSmallIcons));
    MiniIconList = new TImageList(this);
    MiniIconList->SetName("MiniIconList");
    MiniIconList->SetWidth(12);
    MiniIconList->SetHeight(12);
    Fill(MiniIconList, kMiniIcons, std::size(kMiniIcons));
}

void TMain::ShowSmallIcon(TImage* Image, int Index)
{
    TImageList* list = SmallIcons();
    TBitmap* picture = Image->Picture();
    picture->SetSize(list->Width(), list->Height());
    const TWinControl* parent = Image->Parent();
    picture->Canvas()->Brush()->SetColor(parent ? parent->Color() : clBtnFace);
    picture->Canvas()->FillRect(Rect(0, 0, list->Width(), list->Height()));
    list->Draw(picture->Canvas(), 0, 0, Index);
    Image->SetCenter(true);
    Image->PictureChanged();
}
