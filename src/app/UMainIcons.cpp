// The main window's image lists: the small icons that menus, lists, tool bars and scripts name by number, and the mini icons of the small tool bars.
#include "app/UMain.h"
#include "vcl/ImgList.h"

namespace {

struct TIconDef {
    std::initializer_list<const char*> Names;  // in the desktop's icon theme, the first it has
    TColor Tint;
};

constexpr TColor kRed = 0x0000D0, kOrange = 0x0080F0, kGreen = 0x00A000, kBlue = 0xC06000, kNone = clNone;

// Indexes are fixed: the Parts and the users' scripts and tool-bar settings name them.
const TIconDef kSmallIcons[] = {
    {{"starred", "emblem-favorite", "user-bookmarks"}, kOrange},                   // 0 favourite
    {{"system-run", "application-x-executable", "document-open"}, kNone},          // 1 open with its program
    {{"folder"}, kNone},                                                           // 2 folder
    {{"go-up"}, kNone},                                                            // 3 up
    {{"go-down"}, kNone},                                                          // 4 down
    {{"document-print"}, kNone},
    {{"format-justify-left"}, kBlue},                                              // 6 element group
    {{"user-bookmarks", "bookmark-new", "starred"}, kNone},                        // 7 favourites
    {{"dialog-warning"}, kOrange},                                                 // 8 warning
    {{"dialog-information"}, kBlue},
    {{"edit-find"}, kNone},                {{"edit-find-replace"}, kNone},
    {{"dialog-error"}, kRed},                                                      // 12 error, missing folder
    {{"go-top", "window-new", "view-restore"}, kNone},                             // 13 stay on top
    {{"emblem-ok"}, kGreen},               {{"dialog-error"}, kRed},               // 14.. sensor results
    {{"dialog-warning"}, kOrange},         {{"dialog-question"}, kBlue},
    {{"insert-link"}, kGreen},             {{"edit-redo"}, kNone},                 // 19 redo
    {{"edit-undo"}, kNone},                {{"mail-unread"}, kBlue},               // 20 undo
    {{"web-browser"}, kBlue},              {{"image-x-generic"}, kNone},
    {{"text-html"}, kNone},                {{"folder-remote"}, kNone},
    {{"color-select"}, kNone},             {{"format-text-bold"}, kNone},
    {{"format-text-italic"}, kNone},       {{"format-text-underline"}, kNone},
    {{"format-text-strikethrough"}, kNone}, {{"format-justify-center"}, kNone},
    {{"edit-paste"}, kNone},               {{"format-indent-more"}, kNone},        // 32 paste
    {{"format-indent-less"}, kNone},       {{"list-add"}, kGreen},
    {{"list-remove"}, kRed},               {{"go-jump"}, kNone},
    {{"emblem-important"}, kRed},          {{"bookmark-new"}, kNone},
    {{"edit-clear"}, kNone},               {{"font-select"}, kNone},
    {{"format-text-plaintext"}, kBlue},                                            // 42 class or ID name
    {{"insert-image"}, kNone},             {{"insert-text"}, kNone},
    {{"insert-object"}, kNone},            {{"x-office-document"}, kNone},
    {{"x-office-spreadsheet"}, kNone},     {{"x-office-drawing"}, kNone},
    {{"format-justify-right"}, kNone},     {{"format-justify-fill"}, kNone},
    {{"go-home"}, kNone},                  {{"go-first"}, kNone},
    {{"go-last"}, kNone},
    {{"preferences-desktop-wallpaper", "image-x-generic"}, kNone},                 // 54 wallpaper
    {{"document-properties"}, kNone},      {{"document-edit"}, kNone},             // 56 edit
    {{"text-x-script"}, kNone},                                                    // 57 script
    {{"document-new"}, kNone},             {{"folder-new"}, kNone},
    {{"mail-message-new"}, kNone},         {{"preferences-system"}, kNone},
    {{"text-x-generic-template"}, kNone},                                          // 62 file node
    {{"edit-find", "system-search"}, kNone},                                       // 63 search hit
    {{"emblem-favorite"}, kOrange},
    {{"folder-open"}, kNone},              {{"document-open-recent"}, kNone},
    {{"go-down"}, kNone},                  {{"go-up"}, kNone},                     // 67 down, 68 up
    {{"edit-cut"}, kNone},                 {{"edit-copy"}, kNone},                 // 69 cut, 70 copy
    {{"help-browser"}, kBlue},             {{"help-about"}, kBlue},
    {{"edit-delete"}, kRed},                                                       // 73 delete
    {{"go-previous"}, kNone},              {{"go-next"}, kNone},
    {{"document-save"}, kNone},            {{"document-save-as"}, kNone},
    {{"media-playback-start"}, kGreen},    {{"media-playback-stop"}, kRed},
    {{"zoom-in"}, kNone},                  {{"zoom-out"}, kNone},
    {{"view-list"}, kNone},                {{"view-grid"}, kNone},
    {{"view-more"}, kNone},                {{"emblem-documents"}, kNone},
    {{"emblem-system"}, kNone},            {{"system-search"}, kNone},
    {{"computer"}, kNone},                 {{"drive-harddisk"}, kNone},
    {{"media-removable"}, kNone},          {{"network-server"}, kNone},
    {{"folder-documents"}, kNone},         {{"folder-pictures"}, kNone},
    {{"view-refresh"}, kNone},             {{"appointment-new"}, kNone},
    {{"edit-clear-all"}, kNone},           {{"window-close"}, kNone},
    {{"list-remove-all"}, kRed},           {{"mail-attachment"}, kNone},
    {{"document-print-preview"}, kNone},   {{"document-page-setup"}, kNone},
    {{"accessories-character-map"}, kNone}, {{"text-x-generic"}, kNone},
    {{"document-open"}, kNone},            {{"edit-select-all"}, kNone},
};

const TIconDef kMiniIcons[] = {
    // 1 is a drop-down mark: the style inspector's drop button and the clip log's clips show it.
    {{"window-close"}, kNone}, {{"pan-down", "go-down"}, kNone}, {{"text-x-generic"}, kNone}, {{"document-open"}, kNone},
    {{"emblem-default", "emblem-ok", "starred"}, kGreen},  // 4 the default browser
    {{"document-edit", "edit-rename"}, kNone},              // 5 an attribute that takes a value
    {{"view-list", "format-justify-left"}, kBlue},          // 6 an attribute with values to choose
};

void Fill(TImageList* List, const TIconDef* Defs, size_t Count)
{
    for (size_t i = 0; i < Count; ++i) List->AddThemeIcon(Defs[i].Names, Defs[i].Tint);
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
