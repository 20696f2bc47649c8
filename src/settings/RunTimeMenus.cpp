// The main window's run-time menus: the lists emptied and filled again each time their menu opens, their clicks, and the states of the menus' fixed items.
#include <memory>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "script/Tkvsscript.h"
#include "stores/StoreFiles.h"
#include "stores/UClipLog.h"
#include "stores/Ufavoritecolor.h"
#include "stores/Tusertag.h"
#include "vcl/Icons.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

namespace {

// The settings file that every menu in this file reads from and writes to.
const char* const kIni = "Kelvadore.ini";
// The caption of the disabled placeholder shown when a list has nothing to offer.
const char* const kNone = "（なし）";
// This text is both the default read for a folder's IndexFile and the value that means no index
// file is set. A folder with no key therefore behaves the same as one set to this text.
const char* const kNoIndexFile = "指定しない";
// A current folder or favourite path equal to this text stands for the drive list, not a real
// folder.
const char* const kDriveList = "My Computer";
// The look of an inserted-tag log item, drawn by the script engine's painter.
const char* const kTagLogStyle = "fontname=ＭＳ ゴシック,width=250,left=8,height=32";
// The small-icon index used for favourites that point at the drive list.
constexpr int kComputerPicture = 96;

// A numbered list of the settings file; a broken total lists nothing.
void ReadList(const char* Section, TStringList& List)
{
    // Only a conversion error is caught. The list is then cleared, so no partly read entries are
    // shown; any other exception propagates.
    try {
        TMain::ReadIniList(kIni, Section, &List);
    } catch (const EConvertError&) {
        List.Clear();
    }
}

// The item is owned by Parent and appended at the end. The click handler is moved in; a null
// handler with caption "-" gives a separator.
TMenuItem* AddItem(TMenuItem* Parent, const AnsiString& Caption, const AnsiString& Hint, TNotifyEvent Click)
{
    auto* m = new TMenuItem(Parent);
    m->SetCaption(Caption);
    m->SetHint(Hint);
    m->OnClick = std::move(Click);
    Parent->Add(m);
    return m;
}

// The shell's small icon of Path as the item's own picture.
void SetShellPicture(TMenuItem* Item, TAnyPicture* Pictures, const AnsiString& Path)
{
    // When the shell gives no icon, the item's picture is left untouched.
    TIcon icon;
    Pictures->GetSmallIcon(&icon, Path);
    if (icon.Empty()) return;
    TBitmap b;
    icon.ToBitmap(&b, clMenu);
    Item->SetBitmap(&b);
}

// Names of Folder's files with the extension Ext ("*.si;"), sorted, each without its extension.
std::vector<AnsiString> SortedNames(const AnsiString& Folder, const char* Mask)
{
    TStringList files;
    TMain::ListFiles(&files, Folder, Mask);
    files.Sort();
    std::vector<AnsiString> names;
    // The names keep their extensions. Callers strip them with WithoutExt where needed, and
    // BuildEditorProfileMenu compares the full name against the active file.
    for (int i = 0; i < files.Count(); ++i) names.push_back(files[i]);
    return names;
}

AnsiString WithoutExt(const AnsiString& Name)
{
    // Cuts at the last dot, so "a.b.editor" gives "a.b". A name without a dot is returned whole,
    // and ".editor" gives an empty string.
    const size_t dot = Name.rfind('.');
    return dot == AnsiString::npos ? Name : Name.substr(0, dot);
}

}  // namespace

// Shared pieces ---------------------------------------------------------------------------------------

TMenuItem* TMain::AddPlaceholderItem(TMenuItem* Parent, const AnsiString& Caption, int Tag)
{
    // The placeholder is disabled, so it can never be clicked. Tag lets a caller mark it the same
    // way as its real entries.
    auto* none = new TMenuItem(Parent);
    none->SetCaption(Caption);
    none->SetEnabled(false);
    none->Tag = Tag;
    Parent->Add(none);
    return none;
}

// Removes items from the end until Keep remain, clearing each removed item's own submenu first.
// Keep 0 empties the item; a Keep at or above Count removes nothing.
void TMain::ClearMenuItemsFrom(TMenuItem* Item, int Keep)
{
    while (Item->Count() > Keep) {
        TMenuItem* last = Item->Items(Item->Count() - 1);
        ClearMenuItems(last);
        delete last;
    }
}

// Wiring ---------------------------------------------------------------------------------------------

void TMain::BuildRunTimeMenus()
{
    // With a null Handler the menu gets no OnPopup handler; all six menus below pass one.
    auto popup = [this](const char* Name, void (TMain::*Handler)(TObject*)) {
        auto* m = new TPopupMenu(this);
        m->SetName(Name);
        m->SetImages(SmallIcons());
        if (Handler) m->OnPopup = [this, Handler](TObject* s) { (this->*Handler)(s); };
        return m;
    };
    TemplateDropdownMenu = popup("TemplateDropdownMenu", &TMain::TemplateDropdownMenuPopup);
    BrowseDropdownMenu = popup("BrowseDropdownMenu", &TMain::BrowseDropdownMenuPopup);
    UserTagDropdownMenu = popup("UserTagDropdownMenu", &TMain::UserTagDropdownMenuPopup);
    UserTagDropdownMenu->Items()->SetSubMenuImages(SmallIcons());
    TagLogDropdownMenu = popup("TagLogDropdownMenu", &TMain::TagLogDropdownMenuPopup);
    ClosedFileLogDropdownMenu = popup("ClosedFileLogDropdownMenu", &TMain::ClosedFileLogDropdownMenuPopup);
    BrowseFileMenu = popup("BrowseFileMenu", &TMain::BrowseFileMenuPopup);
    // The browse-file menu starts with two fixed items, this one and the separator below it, which
    // is why BrowseFileMenuPopup clears from index 2.
    auto* selected = new TMenuItem(this);
    selected->SetName("BrowseSelectedFile");
    selected->SetCaption("選択ファイルを閲覧(&B)");
    selected->OnClick = [this](TObject* s) { OpenFileByBrowserClick(s); };
    BrowseFileMenu->Items()->Add(selected);
    AddItem(BrowseFileMenu->Items(), "-", "", nullptr);
    // The menu is attached only when the toolbar button exists.
    if (auto* browse = dynamic_cast<TToolButton*>(FindComponent("BrowseIndexFileButton")))
        browse->SetDropdownMenu(BrowseFileMenu);

    // Each of these menus is emptied and rebuilt every time it opens, so it reflects the files and
    // settings at that moment.
    SubFolderMenu->OnPopup = [this](TObject*) { SubFolderMenuPopup(); };
    QuickFavoriteMenu->OnPopup = [this](TObject*) {
        ClearMenuItems(QuickFavoriteMenu->Items());
        // Favourite groups use small-icon 2 and favourite entries use 0, the same indexes
        // FavoriteMenuClick passes.
        BuildFavoriteMenu(QuickFavoriteMenu->Items(), AppInfo->FavoriteFolder, 2, 0);
    };
    EditorProfileMenu->OnPopup = [this](TObject*) {
        ClearMenuItems(EditorProfileMenu->Items());
        BuildEditorProfileMenu(EditorProfileMenu->Items());
    };
    InspectorFileMenu->OnPopup = [this](TObject*) {
        ClearMenuItems(InspectorFileMenu->Items());
        BuildInspectorFileMenu(InspectorFileMenu->Items());
    };

    // Clicking a main-menu title rebuilds the lists inside it and updates its fixed items before
    // the menu drops down.
    FileMenu->OnClick = [this](TObject* s) { FileMenuClick(s); };
    FavoriteMenuItem->OnClick = [this](TObject* s) { FavoriteMenuClick(s); };
    BrowseMenu->OnClick = [this](TObject* s) { BrowseMenuClick(s); };
    ToolMenu->OnClick = [this](TObject* s) { ToolMenuClick(s); };
    MakeMenu->OnClick = [this](TObject* s) { MakeMenuClick(s); };
    ShowMenu->OnClick = [this](TObject* s) { ShowMenuClick(s); };
    HelpMenu->OnClick = [this](TObject* s) { HelpMenuClick(s); };
    FavoriteMenuItem->SetSubMenuImages(SmallIcons());
    // The user tags of the Make menu show the small icons, not the Make menu's own pictures.
    Item("UserTagMainMenu")->SetSubMenuImages(SmallIcons());

    BuildToolBarMenus();
}

// Builders -------------------------------------------------------------------------------------------

void TMain::BuildSpecialWordMenu(TMenuItem* Item)
{
    TStringList list, parts;
    // Each entry holds a name and a reference separated by a comma.
    ReadList("SPECIALWORDLIST", list);
    int added = 0;
    for (int i = 0; i < list.Count(); ++i) {
        SplitText(list[i], ",", &parts);
        // An entry without a reference has nothing to insert.
        if (parts.Count() < 2) continue;
        const AnsiString name = parts[0], reference = parts[1];
        // The caption shows the reference as written: an "&" is doubled there, never in the hint.
        const AnsiString shown = !reference.empty() && reference[0] == '&' ? "&" + reference : reference;
        TMenuItem* m = AddItem(Item, name + "　" + shown, reference, [this](TObject* s) {
            // The click inserts the hint, which holds the reference unchanged, in place of the
            // current selection.
            if (auto* item = dynamic_cast<TMenuItem*>(s)) Memo->SetSelText(item->Hint());
        });
        // Tag -1 marks every generated entry, matching the placeholder's tag.
        m->Tag = -1;
        ++added;
    }
    // Only entries that were actually added count, so a list in which every entry lacks a
    // reference still gets the placeholder.
    if (added == 0) AddPlaceholderItem(Item, "（登録されていません）", -1);
}

void TMain::BuildTagLogMenu(TMenuItem* Item)
{
    // Without HtmlMethod the count is zero and only the placeholder is shown.
    const TStringList* log = HtmlMethod ? HtmlMethod->InsertTagLog() : nullptr;
    const int count = log ? log->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const AnsiString entry = (*log)[i];
        AnsiString open, close;
        THtmlMethod::SplitTagLogEntry(entry, open, close);
        auto* m = new TMenuItem(Item);
        m->SetCaption(open + "\r\n" + close);
        // The hint holds the style text for the script painter, not help text. Without Script, no
        // custom handlers are set and the item is drawn the default way.
        m->SetHint(kTagLogStyle);
        m->SetImageIndex(-1);
        if (Script) {
            m->OnMeasureItem = [this](TObject* s, TCanvas* c, int& w, int& h) { Script->MenuMeasureItem(s, c, w, h); };
            m->OnDrawItem = [this](TObject* s, TCanvas* c, const TRect& r, bool sel) { Script->MenuDrawItem(s, c, r, sel); };
        }
        // The entry itself says where the opening tag ends: its line breaks and "|" stay its own.
        m->OnClick = [this, open, close](TObject*) {
            // With an empty closing part the entry is inserted as a single tag. Otherwise the pair
            // is wrapped around the current selection.
            if (!close.empty()) HtmlMethod->InsertTagPair(Memo, open, close, Memo->SelText(), false);
            else HtmlMethod->InsertTag(Memo, open, false);
        };
        Item->Add(m);
    }
    if (count == 0) AddPlaceholderItem(Item, kNone);
}

void TMain::BuildEditorProfileMenu(TMenuItem* Item)
{
    // The active profile is stored as a full file name, extension included, and it defaults to
    // "標準.editor".
    const AnsiString active = ReadIniString(kIni, "EDITOR", "ActiveFile", "標準.editor");
    const std::vector<AnsiString> names = SortedNames(ProgramFolder(), "*.editor;");
    for (const AnsiString& name : names) {
        TMenuItem* m = AddItem(Item, WithoutExt(name), "", [this](TObject* s) {
            // The click rebuilds the file name from the stripped caption by adding ".editor" back.
            if (auto* item = dynamic_cast<TMenuItem*>(s)) LoadEditorProfile(item->Caption() + ".editor");
        });
        // The check compares full file names. BuildInspectorFileMenu compares stripped names,
        // because that menu stores its choice without the extension.
        m->SetChecked(name == active);
    }
    if (names.empty()) AddPlaceholderItem(Item, "（プロファイルが見つかりません）");
}

void TMain::BuildInspectorFileMenu(TMenuItem* Item)
{
    const AnsiString active = ReadIniString(kIni, "STYLEINSPECTOR", "InspectorFile", "IE6");
    const std::vector<AnsiString> names = SortedNames(AppInfo->InspectorFolder, "*.si;");
    for (const AnsiString& name : names) {
        TMenuItem* m = AddItem(Item, WithoutExt(name), "", [this](TObject* s) {
            auto* item = dynamic_cast<TMenuItem*>(s);
            if (!item) return;
            // The stripped caption is what gets stored. The inspector is reloaded only when a
            // reload handler is set.
            WriteIniString(kIni, "STYLEINSPECTOR", "InspectorFile", item->Caption());
            if (ReloadInspector) ReloadInspector();
        });
        m->SetChecked(WithoutExt(name) == active);
    }
    if (names.empty()) AddPlaceholderItem(Item, "（スタイルファイルが見つかりません）");
}

void TMain::BuildBrowserListMenu(TMenuItem* Item, int Kind)
{
    TStringList list, parts;
    ReadList("BROWSERLIST", list);
    int added = 0;
    for (int i = 0; i < list.Count(); ++i) {
        SplitText(list[i], ",", &parts);
        // Entries must have exactly three comma-separated fields. The second field, the browser's
        // path, becomes the hint and supplies the icon.
        if (parts.Count() != 3) continue;
        TMenuItem* m = AddItem(Item, parts[0], parts[1], [this, Kind](TObject* s) {
            auto* item = dynamic_cast<TMenuItem*>(s);
            if (!item) return;
            AnsiString document;
            // Kind 0 browses the active file, Kind 1 the current folder's index file, and any
            // other value the tab at FileTabMenuIndex.
            switch (Kind) {
            case 0: document = ActivePath(); break;
            case 1: {
                const AnsiString folder = CurrentFolder();
                const AnsiString index = ReadIniString(kIni, folder, "IndexFile", kNoIndexFile);
                // A folder with no index file set makes the click do nothing.
                if (index == kNoIndexFile) return;
                document = folder + PathDelim + index;
                break;
            }
            default: document = TabPathAt(FileTabMenuIndex()); break;
            }
            // An empty document is not browsed. The browser's path comes from the hint.
            if (!document.empty()) BrowseFile(document, item->Hint());
        });
        SetShellPicture(m, AnyPicture.get(), parts[1]);
        ++added;
    }
    if (added == 0) AddPlaceholderItem(Item, kNone);
}

void TMain::BuildTemplateMenu(TMenuItem* Item)
{
    const AnsiString folder = AppInfo->TemplateFolder;
    TStringList files, stored;
    ListFiles(&files, folder, "*.tpl;");
    // Template.lst holds the stored order of the templates.
    const AnsiString lst = folder + "/Template.lst";
    if (FileExists(lst)) {
        try {
            stored.LoadFromFile(lst);
        } catch (const EStreamError&) {
            stored.Clear();  // an unreadable order: the folder's own order
        }
    } else {
        // Without Template.lst, the folder listing itself serves as the stored order.
        stored.Assign(&files);
    }
    // The order is mended here for the menu only: the template window says what it mends.
    const stores::TOrder order = stores::ReconcileOrder(files, stored, ".tpl");
    TIniFile ini(folder + "/Template.ini");
    for (const AnsiString& name : order.Names)
        AddItem(Item, ini.ReadString(name, "Title", "Untitled"), name, [this](TObject* s) { TemplateItemClick(s); });
    if (order.Names.empty()) AddPlaceholderItem(Item, kNone);
}

void TMain::TemplateItemClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    const AnsiString folder = AppInfo->TemplateFolder;
    const AnsiString name = item->Hint();
    // A template that went since the menu opened inserts nothing.
    if (!stores::IsPlainFileName(name, ".tpl") || !FileExists(folder + PathDelim + name)) return;
    const AnsiString text = TAppInfo::TemplateText(folder + PathDelim + name);
    const AnsiString ini = folder + "/Template.ini";
    // The use count is raised before the text is inserted; a missing count starts at 0 and becomes
    // 1.
    WriteIniInteger(ini, name, "Count", ReadIniInteger(ini, name, "Count", 0) + 1);
    Memo->SetSelText(text);
}

// A favourite's hint is the path of its .dat file. Clicking raises that file's use count, then
// moves to its Path, falling back to the current folder when Path is absent.
void TMain::BuildFavoriteMenu(TMenuItem* Item, const AnsiString& Folder, int GroupImage, int EntryImage)
{
    BuildFavoriteTree(Item, Folder, GroupImage, EntryImage, [this](TObject* s) {
        auto* item = dynamic_cast<TMenuItem*>(s);
        if (!item) return;
        const AnsiString file = item->Hint();
        WriteIniInteger(file, "FAVORITE", "Count", ReadIniInteger(file, "FAVORITE", "Count", 0) + 1);
        AppInfo->SetCurrentDir(ReadIniString(file, "FAVORITE", "Path", AppInfo->CurrentFolder), true);
    });
}

namespace {

// Groups (subfolders) come before entries (.dat files) on each level. When Walk.Enter refuses the
// folder, nothing is listed and the level shows only the placeholder.
void BuildFavoriteLevel(TMenuItem* Item, const AnsiString& Folder, int GroupImage, int EntryImage,
                        const TNotifyEvent& Click, stores::TFolderWalk& Walk)
{
    std::vector<AnsiString> files, folders;
    if (Walk.Enter(Folder)) {
        stores::ListSorted(Folder, ".dat", files, folders);
        TKvsScript* painter = Main ? Main->Script : nullptr;
        for (const AnsiString& name : folders) {
            auto* group = new TMenuItem(Item);
            group->SetCaption(name);
            group->SetImageIndex(GroupImage);
            if (painter) {
                // The painter pointer is captured by value, so these handlers use the painter that
                // existed when the menu was built.
                group->OnMeasureItem = [painter](TObject* s, TCanvas* c, int& w, int& h) { painter->MenuMeasureItem(s, c, w, h); };
                group->OnDrawItem = [painter](TObject* s, TCanvas* c, const TRect& r, bool sel) {
                    painter->MenuDrawItem(s, c, r, sel);
                };
            }
            Item->Add(group);
            // The same Walk is passed down, so every Enter and Leave across the whole tree goes
            // through one object.
            BuildFavoriteLevel(group, Folder + PathDelim + name, GroupImage, EntryImage, Click, Walk);
        }
        for (const AnsiString& name : files) {
            const AnsiString file = Folder + PathDelim + name;
            const AnsiString path = TIniFile(file).ReadString("FAVORITE", "Path", "");
            TMenuItem* m = AddItem(Item, WithoutExt(name), file, Click);
            // An entry is enabled only when its path is the drive list or an existing folder. An
            // empty path leaves it disabled.
            m->SetEnabled(path == kDriveList || (!path.empty() && DirectoryExists(path)));
            m->SetImageIndex(path == kDriveList ? kComputerPicture : EntryImage);
        }
        // Leave is called only for a folder that Enter accepted.
        Walk.Leave(Folder);
    }
    // The placeholder also appears when Enter refused the folder, because both lists are then
    // empty.
    if (files.empty() && folders.empty()) TMain::AddPlaceholderItem(Item, kNone);
}

}  // namespace

void TMain::BuildFavoriteTree(TMenuItem* Item, const AnsiString& Folder, int GroupImage, int EntryImage,
                              const TNotifyEvent& Click)
{
    // Each build starts with a new walk, so nothing carries over from an earlier opening of the
    // menu.
    stores::TFolderWalk walk;
    BuildFavoriteLevel(Item, Folder, GroupImage, EntryImage, Click, walk);
}

void TMain::BuildSubFolderItems(TMenuItem* Item, const AnsiString& Folder, const TNotifyEvent& Click)
{
    TStringList names;
    ListSubFolders(&names, Folder);
    names.Sort();
    TAnyPicture pictures;
    for (int i = 0; i < names.Count(); ++i) {
        const AnsiString name = names[i];
        // The icon is shared with the draw handler, which runs long after this function returns.
        auto icon = std::make_shared<TIcon>();
        pictures.GetSmallIcon(icon.get(), Folder + PathDelim + name);
        auto* m = new TMenuItem(Item);
        m->SetCaption(name);
        m->SetHint(name);
        m->OnClick = Click;
        // The width is the 29-pixel icon area, plus the text, plus 16 pixels; the height is fixed
        // at 20.
        m->OnMeasureItem = [name](TObject*, TCanvas* Canvas, int& Width, int& Height) {
            Canvas->Font()->SetName("ＭＳ ゴシック");
            Canvas->Font()->SetSize(9);
            Width = 29 + Canvas->TextWidth(name) + 16;
            Height = 20;
        };
        // The icon is drawn at left + 5, top + 2 and the text at left + 29, top + 4. When the item
        // is selected, the focus frame starts at left + 25, leaving the icon outside it.
        m->OnDrawItem = [name, icon](TObject*, TCanvas* Canvas, const TRect& Rect, bool Selected) {
            Canvas->Brush()->SetStyle(bsSolid);
            Canvas->Brush()->SetColor(clMenu);
            Canvas->FillRect(Rect);
            if (!icon->Empty()) icon->Draw(Canvas, Rect.Left + 5, Rect.Top + 2);
            Canvas->Font()->SetName("ＭＳ ゴシック");
            Canvas->Font()->SetSize(9);
            Canvas->Font()->SetColor(clMenuText);
            Canvas->Brush()->SetStyle(bsClear);
            Canvas->TextOut(Rect.Left + 29, Rect.Top + 4, name);
            if (Selected) Canvas->DrawFocusRect(::Rect(Rect.Left + 25, Rect.Top, Rect.Right, Rect.Bottom));
        };
        Item->Add(m);
    }
}

void TMain::SubFolderMenuPopup()
{
    ClearMenuItems(SubFolderMenu->Items());
    const AnsiString folder = AppInfo->CurrentFolder;
    // The drive list has no subfolders to list, so the menu is left empty.
    if (folder == kDriveList) return;
    // The folder is captured when the menu opens, so a click goes into that folder's subfolder
    // even if the current folder has changed since.
    BuildSubFolderItems(SubFolderMenu->Items(), folder, [this, folder](TObject* s) {
        if (auto* item = dynamic_cast<TMenuItem*>(s)) AppInfo->SetCurrentDir(folder + PathDelim + item->Hint(), true);
    });
}

void TMain::BuildHelpListMenu(TMenuItem* Item)
{
    TStringList list;
    ReadList("HELPLIST", list);
    for (int i = 0; i < list.Count(); ++i) {
        const AnsiString entry = list[i];
        const size_t comma = entry.find(',');
        // Only the first comma splits the entry: "a,b,c" gives caption "a" and target "b,c". An
        // entry without a comma gets an empty caption and uses the whole entry as its target.
        const AnsiString target = comma == AnsiString::npos ? entry : entry.substr(comma + 1);
        TMenuItem* m = AddItem(Item, comma == AnsiString::npos ? AnsiString() : entry.substr(0, comma), target,
                               [this](TObject* s) { HelpListItemClick(s); });
        SetShellPicture(m, AnyPicture.get(), target);
    }
    // No entry is ever skipped, so checking the list's count is enough to decide on the
    // placeholder.
    if (list.Count() == 0) AddPlaceholderItem(Item, kNone);
}

void TMain::HelpListItemClick(TObject* Sender)
{
    // The item's hint holds the target that is opened.
    if (auto* m = dynamic_cast<TMenuItem*>(Sender)) ShellOpen(this, m->Hint(), "0");
}

// Menus as they open ---------------------------------------------------------------------------------

void TMain::FileMenuClick(TObject*)
{
    if (TMenuItem* back = Item("BackDir")) back->SetEnabled(AppInfo->CanFolderBack());
    if (TMenuItem* next = Item("NextDir")) next->SetEnabled(AppInfo->CanFolderForward());
    // The side-tab items are enabled for any button count other than one, zero included.
    const bool several = FileBar->ButtonCount() != 1;
    Item("ActiveRightSideTab")->SetEnabled(several);
    Item("ActiveLeftSideTab")->SetEnabled(several);
    ClearMenuItems(ClosedFileLog);
    AppInfo->BuildClosedFileMenu(ClosedFileLog);
}

void TMain::FavoriteMenuClick(TObject*)
{
    // The first three fixed items of the favourites menu are kept.
    ClearMenuItemsFrom(FavoriteMenuItem, 3);
    BuildFavoriteMenu(FavoriteMenuItem, AppInfo->FavoriteFolder, 2, 0);
}

void TMain::BrowseMenuClick(TObject*)
{
    // BrowseIndexFile is enabled only when the current folder has an index file set.
    Item("BrowseIndexFile")->SetEnabled(ReadIniString(kIni, CurrentFolder(), "IndexFile", kNoIndexFile) != kNoIndexFile);
    ClearMenuItemsFrom(BrowseMenu, 3);
    BuildBrowserListMenu(BrowseMenu, 0);
}

void TMain::BrowseFileMenuPopup(TObject*)
{
    // BrowseSelectedFile is enabled only while a file is selected.
    Item("BrowseSelectedFile")->SetEnabled(SelectedFileItem() != nullptr);
    ClearMenuItemsFrom(BrowseFileMenu->Items(), 2);
    BuildBrowserListMenu(BrowseFileMenu->Items(), 1);
}

void TMain::ToolMenuClick(TObject*)
{
    // The template menu's first two fixed items are kept.
    ClearMenuItemsFrom(TemplateMenu, 2);
    BuildTemplateMenu(TemplateMenu);
    const bool text = !Memo->SelText().empty();
    for (const char* name : {"toLowerMenu", "toUpperMenu", "toSpecialMenu", "toNormalMenu", "toZenkakuKataMenu",
                             "toZenkakuHiraMenu", "toZenkakuMenu", "toHankakuMenu"})
        Item(name)->SetEnabled(text);
    // CloseNearTag is disabled while the caret sits between "<" and ">".
    Item("CloseNearTag")->SetEnabled(!THtmlMethod::IsCaretBetween(Memo, "<", ">"));
    const bool selected = Memo->SelLength() != 0;
    for (const char* name : {"DeleteAllTagsInSelection", "RefreshTagFormatInSelection", "AddBrEachEndLine"})
        Item(name)->SetEnabled(selected);
}

void TMain::MakeMenuClick(TObject*)
{
    TMenuItem* userTags = Item("UserTagMainMenu");
    ClearMenuItems(userTags);
    UserTag->BuildMenu(userTags, AppInfo->UserTagFolder);
    TMenuItem* words = Item("SpecialwordMainMenu");
    ClearMenuItems(words);
    BuildSpecialWordMenu(words);
    TMenuItem* log = Item("InsertTagLogMenu");
    // The tag log's first two fixed items are kept.
    ClearMenuItemsFrom(log, 2);
    BuildTagLogMenu(log);
}

void TMain::ShowMenuClick(TObject*)
{
    auto check = [this](const char* Name, bool On) {
        // Items that cannot be found are skipped here, unlike the unchecked Item calls elsewhere
        // in this file.
        if (TMenuItem* m = Item(Name)) m->SetChecked(On);
    };
    const bool expansion = ExpansionPanel->Visible();
    // The style inspector counts as shown on expansion page 0 and the class finder on any other
    // page. Both are unchecked while the expansion panel is hidden.
    check("ShowStyleInspector", expansion && ExpansionPage() == 0);
    check("ShowClassFinder", expansion && ExpansionPage() != 0);
    check("ShowClipLog", ClipLogForm && ClipLogForm->Visible());
    check("ShowFavoriteColor", FavoriteColorForm && FavoriteColorForm->Visible());
    // When the left panel shows some other page, neither check is changed and both keep their
    // previous state.
    if (!LeftPanel->Visible()) {
        check("ShowFileSelector", false);
        check("ShowUserTag", false);
    } else if (LeftPanel->ActivePage() == FileSelectorSheet) {
        check("ShowFileSelector", true);
        check("ShowUserTag", false);
    } else if (LeftPanel->ActivePage() == UserTagSheet) {
        check("ShowFileSelector", false);
        check("ShowUserTag", true);
    }
    SyncSensorChecks();
    check("ShowEditToolBar", MainToolBar->Visible());
    check("ShowHtmlToolBar", HtmlToolBar->Visible());
    check("ShowScriptToolBar", ScriptToolBar->Visible());
    check("ShowSearchToolBar", SearchToolBar->Visible());
}

void TMain::HelpMenuClick(TObject*)
{
    ClearMenuItems(HelpListMenu);
    BuildHelpListMenu(HelpListMenu);
}

void TMain::TemplateDropdownMenuPopup(TObject*)
{
    // The dropdown menus have no fixed items, so each one is emptied completely before it is
    // rebuilt.
    ClearMenuItems(TemplateDropdownMenu->Items());
    BuildTemplateMenu(TemplateDropdownMenu->Items());
}

void TMain::BrowseDropdownMenuPopup(TObject*)
{
    ClearMenuItems(BrowseDropdownMenu->Items());
    BuildBrowserListMenu(BrowseDropdownMenu->Items(), 0);
}

void TMain::UserTagDropdownMenuPopup(TObject*)
{
    ClearMenuItems(UserTagDropdownMenu->Items());
    UserTag->BuildMenu(UserTagDropdownMenu->Items(), AppInfo->UserTagFolder);
}

void TMain::TagLogDropdownMenuPopup(TObject*)
{
    ClearMenuItems(TagLogDropdownMenu->Items());
    BuildTagLogMenu(TagLogDropdownMenu->Items());
}

void TMain::ClosedFileLogDropdownMenuPopup(TObject*)
{
    ClearMenuItems(ClosedFileLogDropdownMenu->Items());
    AppInfo->BuildClosedFileMenu(ClosedFileLogDropdownMenu->Items());
}

void TMain::ShowFartherToolMenuClick(TObject*) {}
