// The main window's command menus, the sensor and class-finder pop-up menus, and the binding of its editor's events.
#include <iterator>
#include <vector>

#include "app/UMain.h"
#include "css/Tkeyassist.h"
#include "css/Tsmartedit.h"
#include "editor/VEditor.h"
#include "settings/Ufilebaroption.h"
#include "settings/Ufileselectoroption.h"

namespace {

using THandler = void (TMain::*)(TObject*);

// One command's row in the tables below: the add helper in BuildCommandMenus turns each row into a
// TMenuItem, setting the name only when Name is non-empty, the shortcut only when Key is non-zero
// and OnClick only when Handler is non-null; a Caption of "-" is the VCL convention for a
// separator line.
struct TItemDef {
    const char* Name;  // empty: a separator
    const char* Caption;
    // Zero means no shortcut, since add skips SetShortCut for it.
    TShortCut Key;
    THandler Handler;  // null: wired when the subsystem behind the command arrives
    int Icon = 0;      // the Tag: the command's picture in EditButtonList
};

// Builds a Ctrl+letter shortcut by OR-ing scCtrl with the key code; the cast through unsigned char
// keeps a char above 127 from sign-extending into the modifier bits, e.g. Ctrl('S') is scCtrl |
// 0x53.
constexpr TShortCut Ctrl(char K) { return static_cast<TShortCut>(scCtrl | static_cast<unsigned char>(K)); }
constexpr TShortCut kNone = 0;

// Inserted at the top of the existing File menu, one index after another, so they keep this order
// ahead of the saving and closing items; ClosedFileLog has no handler because its list is rebuilt
// when the menu opens.
const TItemDef kFileItems[] = {
    {"CreateNewFile", "新規作成(&N)", Ctrl('N'), &TMain::CreateNewFileClick, 7},
    {"DirectFileOpen", "ファイル名を指定して開く(&D)", kNone, &TMain::DirectFileOpenClick, 4},
    {"", "-", kNone, nullptr},
    {"ActiveRightSideTab", "右のタブ(&R)", static_cast<TShortCut>(scCtrl | VK_TAB), &TMain::ActiveRightSideTabClick, 16},
    {"ActiveLeftSideTab", "左のタブ(&L)", static_cast<TShortCut>(scCtrl | scShift | VK_TAB),
     &TMain::ActiveLeftSideTabClick, 15},
    {"", "-", kNone, nullptr},
    {"ClosedFileLog", "最近閉じたファイル(&L)", kNone, nullptr, 61},
    {"", "-", kNone, nullptr},
};

// The file bar's menu of one tab and the menu of a tab's icon; the commands that close, save,
// move and open in other programs arrive with the file bar and saving.
const TItemDef kFileBarItems[] = {
    {"CloseFile", "このファイルを閉じる(&C)", kNone, &TMain::CloseFileClick},
    {"CloseFilesExceptThisFile", "このファイル以外をすべて閉じる(&E)", kNone, &TMain::CloseFilesExceptThisFileClick},
    {"CloseGroup", "このグループを閉じる(&P)", kNone, &TMain::CloseGroupClick},
    {"CloseFilesExceptThisGroup", "このグループ以外をすべて閉じる(&G)", kNone, &TMain::CloseFilesExceptThisGroupClick},
    {"CloseAllFiles2", "すべて閉じる(&C)", kNone, &TMain::CloseAllFiles2Click},
    {"", "-", kNone, nullptr},
    {"MoveTabToRight", "右に移動(&R)", kNone, &TMain::MoveTabToRightClick},
    {"MoveTabToLeft", "左に移動(&L)", kNone, &TMain::MoveTabToLeftClick},
    {"", "-", kNone, nullptr},
    {"Reopen2", "再読込(&R)", kNone, &TMain::Reopen2Click},
    {"SetActiveFolder2", "作業フォルダを表示(&F)", kNone, &TMain::SetActiveFolder2Click},
    {"", "-", kNone, nullptr},
    {"OptionFileBar2", "設定(&O)", kNone, nullptr},
};

// After filling, BuildCommandMenus stores the menu's item count in FFileTabFixedItems, so 8 of
// these rows when the menu is new, which separates these fixed items from any added after them.
const TItemDef kFileTabItems[] = {
    {"CloseFileFromTab", "閉じる(&C)", kNone, &TMain::CloseFileFromTabClick},
    {"", "-", kNone, nullptr},
    {"Reopen", "再読込(&R)", kNone, &TMain::ReopenClick},
    {"SetActiveFolder", "作業フォルダを表示&F)", kNone, &TMain::SetActiveFolderClick},
    {"", "-", kNone, nullptr},
    {"RelativeFilesMenu", "関連ファイルを開く(&A)", kNone, nullptr},
    {"ExecuteFileByRefferer", "関連づけで開く(&R)", kNone, &TMain::ExecuteFileByReffererClick},
    {"", "-", kNone, nullptr},
};

// Items of the Edit menu, appended in this order; the Icon values index pictures in
// EditButtonList.
const TItemDef kEditItems[] = {
    {"EditUndo", "元に戻す(&U)", Ctrl('Z'), &TMain::EditUndoClick, 17},
    {"EditRedo", "やり直し(&R)", Ctrl('Y'), &TMain::EditRedoClick, 18},
    {"", "-", kNone, nullptr},
    {"EditCut", "切り取り(&T)", Ctrl('X'), &TMain::EditCutClick, 19},
    {"EditCopy", "コピー(&C)", Ctrl('C'), &TMain::EditCopyClick, 20},
    {"EditPaste", "貼り付け(&P)", Ctrl('V'), &TMain::EditPasteClick, 21},
    {"ReplaceClipMenu", "クリップボード交換(&E)", kNone, &TMain::ReplaceClipMenuClick, 22},
    {"PasteFromFileMenu", "ファイルから貼り付け(&F)", kNone, &TMain::PasteFromFileMenuClick, 23},
    {"", "-", kNone, nullptr},
    {"SelectAllText", "全て選択(&A)", Ctrl('A'), &TMain::SelectAllTextClick, 24},
    {"SelectLineUnderPos", "行選択(&L)", kNone, &TMain::SelectLineUnderPosClick, 25},
    {"SelectWordUnderPos", "単語選択(&W)", kNone, &TMain::SelectWordUnderPosClick, 26},
    {"", "-", kNone, nullptr},
    {"DeleteSelText", "削除(&D)", kNone, &TMain::DeleteSelTextClick, 27},
    {"DeleteWord", "単語削除(&G)", kNone, &TMain::DeleteWordClick, 28},
    {"", "-", kNone, nullptr},
    {"BoxSelectionMode", "ボックス選択(&S)", kNone, &TMain::BoxSelectionModeClick, 63},
    {"EnableWordWrap", "ワードラップ(&F)", kNone, &TMain::EnableWordWrapClick, 64},
};

// VK_F1 + 2 is F3 because Windows virtual key codes for F1 to F12 are consecutive, so FindToBottom
// is F3 and FindToTop is Shift+F3.
const TItemDef kFindItems[] = {
    {"FindWords", "検索(&S)", Ctrl('F'), &TMain::FindWordsClick, 67},
    {"ReplaceWords", "置換(&R)", Ctrl('R'), &TMain::ReplaceWordsClick, 68},
    {"", "-", kNone, nullptr},
    {"FindToTop", "上に検索(&U)", static_cast<TShortCut>(scShift | (VK_F1 + 2)), &TMain::FindToTopClick, 69},
    {"FindToBottom", "下に検索(&B)", (VK_F1 + 2), &TMain::FindToBottomClick, 70},
    {"", "-", kNone, nullptr},
    {"LineJump", "指定行(&L)", kNone, &TMain::LineJumpClick, 83},
    {"FileSearch", "ファイル検索(&F)", kNone, &TMain::FileSearchClick, 71},
};

// The tool bars and panels of the View menu; ShowClipLog and ShowFavoriteColor carry icons but no
// handler here.
const TItemDef kShowItems[] = {
    {"ShowFileSelector", "ファイルセレクタ(&F)", kNone, &TMain::ShowFileSelectorClick, 2},
    {"ShowUserTag", "ユーザータグ(&U)", kNone, &TMain::ShowUserTagClick, 35},
    {"ShowClassFinder", "クラスファインダ(&T)", kNone, &TMain::ShowClassFinderClick, 37},
    {"ShowStyleInspector", "スタイルインスペクタ(&S)", kNone, &TMain::ShowStyleInspectorClick, 38},
    {"", "-", kNone, nullptr},
    {"ShowLinkSensor", "リンクセンサ(&L)", kNone, &TMain::ShowLinkSensorClick, 39},
    {"ShowColorSensor", "カラーセンサ(&C)", kNone, &TMain::ShowColorSensorClick, 40},
    {"ShowClassSensor", "クラスセンサ(&S)", kNone, &TMain::ShowClassSensorClick, 41},
    {"ShowSearchSensor", "サーチセンサ(&K)", kNone, &TMain::ShowSearchSensorClick, 42},
    {"ShowSearchToolBar", "サーチツールバーの表示(&K)", kNone, &TMain::ShowSearchToolBarClick, 43},
    {"", "-", kNone, nullptr},
    {"ShowClipLog", "クリップボード履歴(&W)", kNone, nullptr, 65},
    {"ShowFavoriteColor", "お気に入りの色(&G)", kNone, nullptr, 66},
    {"ShowPictureBrowser", "ピクチャーブラウザ(&P)", kNone, &TMain::ShowPictureBrowserClick, 47},
    {"", "-", kNone, nullptr},
    {"ShowEditToolBar", "編集ツールバーの表示(&E)", kNone, &TMain::ShowEditToolBarClick, 72},
    {"ShowHtmlToolBar", "HTMLツールバーの表示(&H)", kNone, &TMain::ShowHtmlToolBarClick, 73},
    {"ShowScriptToolBar", "スクリプトツールバーの表示(&S)", kNone, &TMain::ShowScriptToolBarClick, 74},
};

// Text conversions appended to the conversion submenu of the Tool menu, which BuildCommandMenus
// builds under the template submenu.
const TItemDef kConvertItems[] = {
    {"toUpperMenu", "小文字(a) -> 大文字(A)", kNone, &TMain::toUpperMenuClick, 48},
    {"toLowerMenu", "大文字(A) -> 小文字(a)", kNone, &TMain::toLowerMenuClick, 49},
    {"", "-", kNone, nullptr},
    {"toSpecialMenu", "通常文字 -> 特殊文字", kNone, &TMain::toSpecialMenuClick, 50},
    {"toNormalMenu", "特殊文字 -> 通常文字", kNone, &TMain::toNormalMenuClick, 51},
    {"", "-", kNone, nullptr},
    {"toHankakuMenu", "全角 -> 半角", kNone, &TMain::toHankakuMenuClick, 52},
    {"toZenkakuMenu", "半角 -> 全角", kNone, &TMain::toZenkakuMenuClick, 53},
    {"toZenkakuKataMenu", "全角ひらがな -> 全角カタカナ", kNone, &TMain::toZenkakuKataMenuClick, 54},
    {"toZenkakuHiraMenu", "全角カタカナ -> 全角ひらがな", kNone, &TMain::toZenkakuHiraMenuClick, 55},
    {"", "-", kNone, nullptr},
    {"RefreshTagFormatInSelection", "選択範囲のタグの書式を更新(&R)", kNone, &TMain::RefreshTagFormatInSelectionClick, 56},
    {"DeleteAllTagsInSelection", "選択範囲のタグを削除(&D)", kNone, &TMain::DeleteAllTagsInSelectionClick, 57},
    {"CloseNearTag", "直前のタグを閉じる(&C)", kNone, &TMain::CloseNearTagClick, 58},
    {"DeleteEndLineSpace", "行末の空白を削除(&L)", kNone, &TMain::DeleteEndLineSpaceClick, 59},
    {"AddBrEachEndLine", "選択範囲の行末に <BR> を付加(B)", kNone, &TMain::AddBrEachEndLineClick, 60},
};

// The template menu keeps its command and separator; the templates follow them.
const TItemDef kTemplateItems[] = {
    {"ShowTemplate", "定型文の編集(&E)", kNone, &TMain::ShowTemplateClick, 33},
    {"TemplateSep", "-", kNone, nullptr, 0},
};

// Appended as the last item of the Tool menu, after the second separator.
const TItemDef kToolItems[] = {
    {"ShowScriptAssist", "エラーアシスト(&A)", kNone, &TMain::ShowScriptAssistClick, 34},
};

// FavoriteSep is a named separator, unlike the unnamed ones elsewhere, so Item("FavoriteSep") can
// find it after the rows are added.
const TItemDef kFavoriteItems[] = {
    {"RegNewFavorite", "お気に入りに追加(&A)", kNone, &TMain::RegNewFavoriteClick, 29},
    {"EditFavorite", "お気に入りの整理(&S)", kNone, &TMain::EditFavoriteClick, 30},
    {"FavoriteSep", "-", kNone, nullptr, 0},
};

// OptionFileSelector and OptionFileBar have no handler in the table; BuildCommandMenus wires them
// to the settings dialogs after the file bar menu exists, while OptionStyleInspector gets no
// handler in this file.
const TItemDef kOptionItems[] = {
    {"OptionEditor", "エディタの設定(&E)", kNone, &TMain::OptionEditorClick, 75},
    {"OptionEnvironment", "全般的な設定(&A)", kNone, &TMain::OptionEnvironmentClick, 76},
    {"", "-", kNone, nullptr},
    {"OptionFileSelector", "ファイルセレクタの設定(&F)", kNone, nullptr, 77},
    {"OptionFileBar", "ファイルバーの設定(&B)", kNone, nullptr, 78},
    {"OptionToolBar", "通常ツールバーの設定(&T)", kNone, &TMain::OptionToolBarClick, 79},
    {"OptionScriptToolBar", "スクリプトツールバーの設定(&N)", kNone, &TMain::OptionScriptToolBarClick, 80},
    {"OptionShortCut", "ショートカットの設定(&S)", kNone, &TMain::OptionShortCutClick, 81},
    {"OptionStyleInspector", "スタイルインスペクタの設定(&P)", kNone, nullptr, 82},
    {"", "-", kNone, nullptr},
    {"OptionLinkSensor", "リンクセンサの設定(&L)", kNone, &TMain::OptionLinkSensorClick, 84},
    {"OptionColorSensor", "カラーセンサの設定(&C)", kNone, &TMain::OptionColorSensorClick, 85},
    {"OptionClassSensor", "クラスセンサの設定(&S)", kNone, &TMain::OptionClassSensorClick, 86},
    {"OptionSearchSensor", "サーチセンサの設定(&K)", kNone, &TMain::OptionSearchSensorClick, 87},
};

// The four sensor menus share their tail: the mode submenu, the view style, refresh and options.
const TItemDef kLinkSensorItems[] = {
    {"OpenLink", "新しいタブで開く(&S)", Ctrl('O'), &TMain::OpenLinkClick},
    {"OpenLinkAsTab", "カレントタブで開く(&T)", static_cast<TShortCut>(scCtrl | scShift | 'O'), &TMain::OpenLinkAsTabClick},
    {"OpenLinkByBrowser", "ブラウザで閲覧(&B)", kNone, &TMain::OpenLinkByBrowserClick},
    {"ExecuteLinkByApp", "関連づけで起動(&R)", kNone, &TMain::ExecuteLinkByAppClick},
    {"OpenLinkByPictureBrowser", "ピクチャーブラウザで閲覧(&P)", kNone, &TMain::OpenLinkByPictureBrowserClick},
    {"OpenLinkFolder", "フォルダを開く(&F)", kNone, &TMain::OpenLinkFolderClick},
    {"", "-", kNone, nullptr},
    {"CopyRelativePath", "検出値をコピー(&C)", kNone, &TMain::CopyRelativePathClick},
    {"CopyAbsolutePath", "処理値をコピー(&A)", kNone, &TMain::CopyAbsolutePathClick},
    {"", "-", kNone, nullptr},
    {"SelectItem", "選択(&S)", kNone, &TMain::SelectItemClick},
    {"ModifyItem", "項目修正(&M)", kNone, &TMain::ModifyItemClick},
    {"ReplaceModifyItem", "連続修正(&A)", kNone, &TMain::ReplaceModifyItemClick},
};
// The colour and class sensors' menus group their fixes under "修正(&M)": the head goes before
// that submenu, the tail after it.
const TItemDef kColorSensorItems[] = {
    {"AddColorToFavoriteColor", "お気に入りに追加(&F)", kNone, &TMain::AddColorToFavoriteColorClick},
};
// These reuse the handlers of the link sensor's ModifyItem and ReplaceModifyItem but need their
// own names, because VCL component names must be unique within one owner and every item here is
// owned by the main window.
const TItemDef kColorSensorFixes[] = {
    {"ModifyItem2", "項目修正(&M)", kNone, &TMain::ModifyItemClick},
    {"ReplaceModifyItem2", "連続修正(&A)", kNone, &TMain::ReplaceModifyItemClick},
    {"ConvertColorCode", "カラーコード矯正(&F)", kNone, &TMain::ConvertColorCodeClick},
};
// Appended to the colour sensor menu right after its fix submenu.
const TItemDef kColorSensorTail[] = {
    {"CopyColorCode", "コピー(&C)", kNone, &TMain::CopyColorCodeClick},
    {"SelectItem2", "選択(&S)", kNone, &TMain::SelectItemClick},
};
// The class sensor's head, inserted after the refresh command and its separator.
const TItemDef kClassSensorItems[] = {
    {"OpenSelectorFile", "定義先を開く(&O)", Ctrl('O'), &TMain::OpenSelectorFileClick},
};
// The class sensor's fix submenu; names end in 3 or differ to stay unique among the window's
// components.
const TItemDef kClassSensorFixes[] = {
    {"ClassSensorModify", "項目修正(&M)", kNone, &TMain::ModifyItemClick},
    {"ReplaceModifyItem3", "連続修正(&A)", kNone, &TMain::ReplaceModifyItemClick},
};
// Appended to the class sensor menu after its fix submenu.
const TItemDef kClassSensorTail[] = {
    {"CopySelectorName", "コピー(&C)", kNone, &TMain::CopySelectorNameClick},
    {"SelectItem3", "選択(&S)", kNone, &TMain::SelectItemClick},
};
// The search sensor's head; it has no fix submenu and follows the link sensor's layout.
const TItemDef kSearchSensorItems[] = {
    {"SearchSensorCopy", "コピー(&C)", kNone, &TMain::SearchSensorCopyClick},
    {"", "-", kNone, nullptr},
    {"SelectItem4", "選択(&S)", kNone, &TMain::SelectItemClick},
    {"ReplaceModifyItem4", "修正(&M)", kNone, &TMain::ReplaceModifyItemClick},
};

// All handlers here are null, so none of these items does anything until code elsewhere sets
// OnClick; refresh gets F5 (VK_F1 + 4) and edit gets Ctrl+E.
const TItemDef kClassFinderItems[] = {
    {"RefreshClassFinder", "最新の情報に更新(&R)", (VK_F1 + 4), nullptr},
    {"", "-", kNone, nullptr},
    {"ClassJump", "定義箇所を表示(&J)", kNone, nullptr},
    {"OpenClassFile", "定義ファイルを開く(&O)", kNone, nullptr},
    {"EditSelector", "編集(&E)", Ctrl('E'), nullptr},
    {"RenameSelector", "名称の変更(&R)", kNone, nullptr},
    {"", "-", kNone, nullptr},
    {"ClassFinderCopy", "コピー(&C)", kNone, nullptr},
};
// Becomes the submenu of the ClassFinderCopy item, found by name once kClassFinderItems has been
// added.
const TItemDef kClassFinderCopyItems[] = {
    {"CopySelector", "全てコピー(&A)", kNone, nullptr},
    {"CopyBody", "内容のコピー(&B)", kNone, nullptr},
    {"CopyName", "名称のコピー(&C)", kNone, nullptr},
};

// The two view styles of the class finder, in a pop-up whose OnPopup is ClassFinderViewModePopup.
const TItemDef kClassViewItems[] = {
    {"ClassDetailView", "詳細表示(&E)", kNone, &TMain::ClassDetailViewClick},
    {"ClassListView", "一覧表示(&T)", kNone, &TMain::ClassListViewClick},
};

// All handlers are null here; refresh gets F5.
const TItemDef kUserTagItems[] = {
    {"CreateUserTagItem", "タグの作成(&T)", kNone, nullptr},
    {"CreateUserTagFolder", "グループの作成(&F)", kNone, nullptr},
    {"", "-", kNone, nullptr},
    {"InsertUserTag", "挿入(&T)", kNone, nullptr},
    {"EditUserTag", "編集(&E)", kNone, nullptr},
    {"RenameUserTag", "名前の変更(&R)", kNone, nullptr},
    {"DeleteUserTag", "削除(&D)", kNone, nullptr},
    {"", "-", kNone, nullptr},
    {"RefreshUserTagTree", "最新の情報に更新(&U)", (VK_F1 + 4), nullptr},
};

}  // namespace

// Looks a component up by name among those the main window owns; FindComponent returns null when
// no component has the name, and dynamic_cast returns null when it is not a menu item, so callers
// get null in both cases.
TMenuItem* TMain::Item(const AnsiString& Name) const { return dynamic_cast<TMenuItem*>(FindComponent(Name)); }

// Builds every command menu from the tables, in an order the lookups need: items must exist before
// Item() can find them by name, and each sensor menu must exist before SensorView is given
// LinkSensorMenu at the end.
void TMain::BuildCommandMenus()
{
    // Index -1 appends; any other value inserts at that position. The handler pointer is copied
    // into the lambda, so OnClick calls the member function on this window with the sender.
    auto add = [this](TMenuItem* Parent, const TItemDef& D, int Index = -1) {
        auto* m = new TMenuItem(this);
        // Separators are left unnamed, because many share the empty name and a second identical
        // non-empty name among the window's components would raise an error.
        if (*D.Name) m->SetName(D.Name);
        m->SetCaption(D.Caption);
        if (D.Key) m->SetShortCut(D.Key);
        if (D.Handler) m->OnClick = [this, h = D.Handler](TObject* s) { (this->*h)(s); };
        // Tag holds the icon index by default; the mode items below overwrite it with their mode
        // number.
        m->Tag = D.Icon;
        if (Index < 0) Parent->Add(m);
        else Parent->Insert(Index, m);
        return m;
    };
    // A generic lambda so it takes each table as a reference to a fixed-size array and a range-for
    // walks all its rows.
    auto fill = [&](TMenuItem* Parent, const auto& Items) {
        for (const TItemDef& d : Items) add(Parent, d);
    };
    TMenuItem* bar = MainMenu->Items();
    // Shortcuts of the saving and closing commands the file code put into the File menu.
    const std::pair<TMenuItem*, TShortCut> keys[] = {
        {AddSave1, Ctrl('S')},
        {SaveAll1, static_cast<TShortCut>(scCtrl | scShift | 'S')},
        {CloseCurrentFile1, static_cast<TShortCut>(scCtrl | (VK_F1 + 3))},
        {CloseAllFiles1, static_cast<TShortCut>(scCtrl | scShift | (VK_F1 + 3))},
    };
    // Each item is checked for null, so a saving or closing command the file code did not make is
    // simply skipped.
    for (const auto& k : keys)
        if (k.first) k.first->SetShortCut(k.second);
    // The File menu opens with these, before the saving and closing commands.
    int first = 0;
    // first runs 0, 1, 2, ..., so the eight rows of kFileItems land at the top of the File menu in
    // table order, before the items already there.
    for (const TItemDef& d : kFileItems) add(FileMenu, d, first++);
    // The run-time lists: rebuilt each time their menu opens.
    ClosedFileLog = Item("ClosedFileLog");
    // Index 0 and then 1 put the help list and a separator at the top of the Help menu.
    HelpListMenu = add(HelpMenu, {"HelpListMenu", "ヘルプ(&H)", kNone, nullptr}, 0);
    add(HelpMenu, {"", "-", kNone, nullptr}, 1);
    // The top menus in the order of the menu bar; the Make menu follows the Find menu.
    int at = bar->IndexOf(FileMenu) + 1;
    EditMenu = add(bar, {"EditMenu", "編集(&E)", kNone, &TMain::EditMenuClick}, at++);
    fill(EditMenu, kEditItems);
    FindMenu = add(bar, {"FindMenu", "検索(&S)", kNone, &TMain::FindMenuClick}, at++);
    fill(FindMenu, kFindItems);
    FavoriteMenuItem = add(bar, {"FavoriteMenu", "お気に入り(&F)", kNone, nullptr}, at++);
    fill(FavoriteMenuItem, kFavoriteItems);
    // BrowseMenu already exists; inserting it here places it between the Favorite and Tool menus.
    bar->Insert(at++, BrowseMenu);
    // The templates come first; the value commands go in before the conversions later.
    ToolMenu = add(bar, {"ToolMenu", "ツール(&T)", kNone, nullptr}, at++);
    // The Tool menu reads: the template submenu, a separator, the conversion submenu, a separator
    // and then the error assist command.
    TemplateMenu = add(ToolMenu, {"TemplateMenu", "定型文(&T)", kNone, nullptr});
    fill(TemplateMenu, kTemplateItems);
    add(ToolMenu, {"", "-", kNone, nullptr});
    ConvertionMenu = add(ToolMenu, {"ConvertionMenu", "変換(&E)", kNone, nullptr});
    fill(ConvertionMenu, kConvertItems);
    add(ToolMenu, {"", "-", kNone, nullptr});
    fill(ToolMenu, kToolItems);
    ShowMenu = add(bar, {"ShowMenu", "表示(&V)", kNone, nullptr}, at++);
    fill(ShowMenu, kShowItems);
    OptionMenu = add(bar, {"OptionMenu", "オプション(&O)", kNone, nullptr}, at++);
    fill(OptionMenu, kOptionItems);

    // Makes a named pop-up owned by the window, so Item() and FindComponent can reach its items.
    auto popup = [this](const char* Name) {
        auto* m = new TPopupMenu(this);
        m->SetName(Name);
        return m;
    };
    // The file bar's code made the two tab menus; their items are the commands here.
    if (!FileBarMenu) FileBarMenu = popup("FileBarMenu");
    fill(FileBarMenu->Items(), kFileBarItems);
    // These three items had null handlers in their tables; they are wired here with lambdas
    // because the settings functions take the window, not a sender. OptionFileBar2 exists only
    // after the fill just above, so this must follow it.
    if (TMenuItem* item = Item("OptionFileSelector")) item->OnClick = [this](TObject*) { ShowFileSelectorOption(this); };
    for (const char* name : {"OptionFileBar", "OptionFileBar2"})
        if (TMenuItem* item = Item(name)) item->OnClick = [this](TObject*) { ShowFileBarOption(this); };
    if (!FileTabMenu) FileTabMenu = popup("FileTabMenu");
    fill(FileTabMenu->Items(), kFileTabItems);
    // Recorded after the fill, so it counts any items the file bar code put in before as well as
    // the eight rows here.
    FFileTabFixedItems = FileTabMenu->Items()->Count();
    FileTabMenu->OnPopup = [this](TObject* s) { FileTabMenuPopup(s); };
    FileBarTabListMenu = popup("FileBarTabListMenu");
    FileBarTabListMenu->OnPopup = [this](TObject* s) { FileBarTabListMenuPopup(s); };
    // The button shows FileBarTabListMenu as its drop-down; its click calls CheckMenuDropdown.
    FileBarTabListButton->SetDropdownMenu(FileBarTabListMenu);
    FileBarTabListButton->OnClick = [this](TObject*) { FileBarTabListButton->CheckMenuDropdown(); };
    ClassFinderMenu = popup("ClassFinderMenu");
    fill(ClassFinderMenu->Items(), kClassFinderItems);
    // Item("ClassFinderCopy") finds the item just added by the fill above, so this line must
    // follow it.
    fill(Item("ClassFinderCopy"), kClassFinderCopyItems);
    ClassFinderViewMode = popup("ClassFinderViewMode");
    fill(ClassFinderViewMode->Items(), kClassViewItems);
    ClassFinderViewMode->OnPopup = [this](TObject* s) { ClassFinderViewModePopup(s); };
    UserTagMenu = popup("UserTagMenu");
    fill(UserTagMenu->Items(), kUserTagItems);
    // The sensor menus; selecting, fixing and re-checking arrive with the sensors.
    struct TSensorMenu {
        // Address of the window's field, so the loop can store the new pop-up in LinkSensorMenu,
        // ColorSensorMenu, ClassSensorMenu or SearchSensorMenu.
        TPopupMenu** Menu;
        const char* Name;
        const char* Suffix;  // of the names of the shared tail's items
        const char* Section;
        THandler Popup, Detail, Simple;
    };
    const TSensorMenu sensorMenus[] = {
        {&LinkSensorMenu, "LinkSensorMenu", "", "LinkSensor", &TMain::LinkSensorMenuPopup,
         &TMain::LinkSensorDetailClick, &TMain::LinkSensorSimpleClick},
        {&ColorSensorMenu, "ColorSensorMenu", "2", "ColorSensor", &TMain::ColorSensorMenuPopup,
         &TMain::ColorSensorDetailClick, &TMain::ColorSensorSimpleClick},
        {&ClassSensorMenu, "ClassSensorMenu", "3", "ClassSensor", &TMain::ClassSensorMenuPopup,
         &TMain::ClassSensorDetailClick, &TMain::ClassSensorSimpleClick},
        {&SearchSensorMenu, "SearchSensorMenu", "4", "SearchSensor", &TMain::SearchSensorMenuPopup,
         &TMain::SearchSensorDetailClick, &TMain::SearchSensorSimpleClick},
    };
    // heads and headCounts must stay in the same order as sensorMenus, since index k picks all
    // three; each array decays to a pointer to its first row.
    const std::vector<const TItemDef*> heads = {kLinkSensorItems, kColorSensorItems, kClassSensorItems,
                                                kSearchSensorItems};
    const size_t headCounts[] = {std::size(kLinkSensorItems), std::size(kColorSensorItems),
                                 std::size(kClassSensorItems), std::size(kSearchSensorItems)};
    // k is 0 for the link sensor, 1 for colour, 2 for class and 3 for search.
    for (size_t k = 0; k < 4; ++k) {
        const TSensorMenu& sm = sensorMenus[k];
        // Stores the new pop-up both in the local menu and, through sm.Menu, in the window's
        // field.
        TPopupMenu* menu = *sm.Menu = popup(sm.Name);
        const AnsiString suffix = sm.Suffix;
        // Indexed by k, so the link sensor's settings command runs O3Click.
        const THandler options[] = {&TMain::O3Click, &TMain::OptionColorSensorClick, &TMain::OptionClassSensorClick,
                                    &TMain::OptionSearchSensorClick};
        // The suffix keeps the names unique: the link sensor gets "RenewSensor" and the class
        // sensor "RenewSensor3".
        const AnsiString renewName = "RenewSensor" + suffix, settingName = "SensorOption" + suffix;
        // The refresh command gets F5 for k of 0, 1 and 2; the search sensor's gets no shortcut.
        // The row points into renewName, which lives until the end of this iteration, past both
        // uses below.
        const TItemDef renew = {renewName.c_str(), "最新の情報に更新(&R)", k < 3 ? TShortCut(VK_F1 + 4) : kNone,
                                &TMain::RenewSensorClick};
        const TItemDef setting = {settingName.c_str(), "設定(&O)", kNone, options[k]};
        const AnsiString detail = AnsiString(sm.Section) + "Detail", simple = AnsiString(sm.Section) + "Simple";
        // Colour and class sensors: refresh and a separator, the head, the fix submenu, the tail,
        // a separator, the mode submenu, a view submenu with Detail and Simple, a separator and
        // the settings command.
        if (k == 1 || k == 2) {
            add(menu->Items(), renew);
            add(menu->Items(), {"", "-", kNone, nullptr});
            for (size_t i = 0; i < headCounts[k]; ++i) add(menu->Items(), heads[k][i]);
            // The temporary AnsiString lives until the end of the full expression, so its c_str()
            // stays valid through the add call.
            TMenuItem* fixes = add(menu->Items(), {(AnsiString(sm.Section) + "FixMenu").c_str(), "修正(&M)", kNone, nullptr});
            if (k == 1) {
                fill(fixes, kColorSensorFixes);
                fill(menu->Items(), kColorSensorTail);
            } else {
                fill(fixes, kClassSensorFixes);
                fill(menu->Items(), kClassSensorTail);
            }
            add(menu->Items(), {"", "-", kNone, nullptr});
            TMenuItem* modes = add(menu->Items(), {"", "センサーモード(&M)", kNone, nullptr});
            const char* modeCaptions[] = {"リンクセンサ(&L)", "カラーセンサ(&C)", "クラスセンサ(&S)", "サーチセンサ(&F)"};
            const char* modeNames[] = {"ModeLinkSensor", "ModeColorSensor", "ModeClassSensor", "ModeSearchSensor"};
            for (int mode = 0; mode < 4; ++mode) {
                const AnsiString name = AnsiString(modeNames[mode]) + suffix;
                // Every mode item shares ModeLinkSensorClick; Tag is set to the mode index 0 to 3,
                // e.g. the class sensor's "ModeSearchSensor3" gets Tag 3.
                add(modes, {name.c_str(), modeCaptions[mode], kNone, &TMain::ModeLinkSensorClick})->Tag = mode;
            }
            TMenuItem* view = add(menu->Items(), {(AnsiString(sm.Section) + "ViewMenu").c_str(), "表示(&S)", kNone, nullptr});
            add(view, {detail.c_str(), "詳細(&D)", kNone, sm.Detail});
            add(view, {simple.c_str(), "簡易(&S)", kNone, sm.Simple});
            add(menu->Items(), {"", "-", kNone, nullptr});
            add(menu->Items(), setting);
            menu->OnPopup = [this, h = sm.Popup](TObject* s) { (this->*h)(s); };
            // Skips the link and search layout below.
            continue;
        }
        // Link and search sensors: the head, a separator, the mode submenu, Detail and Simple
        // inline, a separator, refresh and settings.
        for (size_t i = 0; i < headCounts[k]; ++i) add(menu->Items(), heads[k][i]);
        add(menu->Items(), {"", "-", kNone, nullptr});
        // The mode submenu is made directly and left unnamed; as a parent it needs no handler.
        TMenuItem* modes = new TMenuItem(this);
        modes->SetCaption("センサーモード(&M)");
        menu->Items()->Add(modes);
        const char* modeCaptions[] = {"リンクセンサ(&L)", "カラーセンサ(&C)", "クラスセンサ(&S)", "サーチセンサ(&F)"};
        const char* modeNames[] = {"ModeLinkSensor", "ModeColorSensor", "ModeClassSensor", "ModeSearchSensor"};
        for (int mode = 0; mode < 4; ++mode) {
            const AnsiString name = AnsiString(modeNames[mode]) + suffix;
            TMenuItem* m = add(modes, {name.c_str(), modeCaptions[mode], kNone, &TMain::ModeLinkSensorClick});
            m->Tag = mode;
        }
        add(menu->Items(), {detail.c_str(), "詳細(&D)", kNone, sm.Detail});
        add(menu->Items(), {simple.c_str(), "簡易(&S)", kNone, sm.Simple});
        add(menu->Items(), {"", "-", kNone, nullptr});
        add(menu->Items(), renew);
        add(menu->Items(), setting);
        menu->OnPopup = [this, h = sm.Popup](TObject* s) { (this->*h)(s); };
    }
    // A command without effect, shown disabled.
    Item("ConvertColorCode")->SetEnabled(false);

    // The filter holds two description|pattern pairs: the related file types and all files.
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetTitle("KELVA DORE");
    OpenDialog->SetFilter(
        "関連ファイル(*.htm;*.html;*.shtm;*.shtml;*.pl;*.cgi;*.php;*.asp;*.txt;*.dat;*.ini)|*.htm;*.html;*.shtm;"
        "*.shtml;*.pl;*.cgi;*.php;*.asp;*.txt;*.dat;*.ini|全て(*.*)|*.*");

    // The editor's events are forwarded to the window's Memo handlers with their arguments
    // unchanged.
    Memo->OnChange = [this](TObject* s) { MemoChange(s); };
    Memo->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { MemoMouseDown(s, b, sh, x, y); };
    Memo->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { MemoMouseUp(s, b, sh, x, y); };
    Memo->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { MemoMouseMove(s, sh, x, y); };
    Memo->OnMouseWheelDown = [this](TObject* s, TShiftState sh, TPoint p, bool& h) { MemoMouseWheelDown(s, sh, p, h); };
    Memo->OnMouseWheelUp = [this](TObject* s, TShiftState sh, TPoint p, bool& h) { MemoMouseWheelUp(s, sh, p, h); };
    Memo->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { MemoKeyDown(s, k, sh); };
    Memo->OnKeyUp = [this](TObject* s, WORD& k, TShiftState sh) { MemoKeyUp(s, k, sh); };
    // The IME result reaches KeyAssist only when KeyAssist exists and SmartEdit is absent or not
    // showing.
    Memo->OnImeResult = [this](TObject*) {
        if (KeyAssist && !(SmartEdit && SmartEdit->Showing())) KeyAssist->ImeResult();
    };
    Memo->OnKeyPress = [this](TObject* s, char& k) { MemoKeyPress(s, k); };
    Memo->OnResize = [this](TObject* s) { MemoResize(s); };
    Memo->OnCaretMoved = [this](TObject* s) { MemoCaretMoved(s); };
    Memo->OnSelectionChange = [this](TObject* s, bool b) { MemoSelectionChange(s, b); };

    SensorView->OnCustomDrawItem = [this](TListView* v, TListItem* i, TListCellStyle& st) {
        SensorViewCustomDrawItem(v, i, st);
    };
    SensorView->OnCustomDrawSubItem = [this](TListView* v, TListItem* i, int sub, TListCellStyle& st) {
        SensorViewCustomDrawSubItem(v, i, sub, st);
    };
    // LinkSensorMenu is the sensor list's pop-up at start; it was set by the loop above.
    SensorView->SetPopupMenu(LinkSensorMenu);
    SensorView->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        SensorViewMouseDown(s, b, sh, x, y);
    };
    SearchToolBar->OnResize = [this](TObject* s) { SearchToolBarResize(s); };
    SearchBox->OnKeyPress = [this](TObject* s, char& k) { SearchBoxKeyPress(s, k); };
}
