// The main window's shell services: opening with the desktop, browser preview, file properties, trash and moving, and the Browse and Help commands.
#include <memory>

#include "app/DocumentFile.h"
#include "app/Tappinfo.h"
#include "app/UFileProperty.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "settings/Ushortcutoption.h"
#include "vcl/Menus.h"
#include "vcl/Dialogs.h"
#include "vcl/Printers.h"
#include "vcl/SysUtils.h"
#include "win/ShellRun.h"

namespace {

const char* const kIni = "Kelvadore.ini";
const char* const kHomePage = "https://kelvadore.example/";
const char* const kMailTo = "mailto:support@kelvadore.example";
const char* const kNoIndexFile = "指定しない";

bool StartsWith(const AnsiString& S, const char* Prefix) { return S.rfind(Prefix, 0) == 0; }

// Where the system would say that nothing opens a file or that a program did not start, the
// desktop here says nothing: the program says it.
void OpenOrSay(const AnsiString& Path)
{
    if (!OpenWithDesktop(Path))
        Application->MessageBox(Path + " を開くプログラムが見つかりませんでした。\r\nブラウザなど、開くためのプログラムがインストールされているかご確認ください。",
                                "KELVA DORE", MB_ICONWARNING | MB_OK);
}

void StartOrSay(const AnsiString& Program, const std::vector<AnsiString>& Arguments)
{
    if (!StartProgram(Program, Arguments))
        Application->MessageBox(Program + " を起動できませんでした。", "KELVA DORE", MB_ICONWARNING | MB_OK);
}

// A program named by its path, or by a bare name looked up in the search path: not a folder,
// not a document without the execute permission, not an address.
bool IsRunnable(const AnsiString& Path)
{
    if (Path.find("://") != AnsiString::npos || StartsWith(Path, "mailto:")) return false;
    if (DirectoryExists(Path)) return false;
    if (FileExists(Path)) return IsExecutableFile(Path);
    return true;
}

// The hourglass over every window while the desktop is being asked.
class TBusyCursor {
public:
    TBusyCursor() : FOld(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~TBusyCursor() { Screen->SetCursor(FOld); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    TCursor FOld;
};

// Text for an HTML page: the characters that markup reads are written as references (none of
// them can be the second byte of a double-byte character).
AnsiString HtmlEscaped(const AnsiString& Text)
{
    AnsiString out;
    for (char c : Text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

AnsiString WithoutAccelerator(const AnsiString& Caption)
{
    AnsiString s = Caption;
    const size_t p = s.find('&');
    if (p != AnsiString::npos) s.erase(p, 1);
    return s;
}

// One table row per menu command that has a key, in menu order, under its menu's path.
void AddKeyRows(TMenuItem* Menu, const AnsiString& Path, AnsiString& Rows)
{
    for (int i = 0; i < Menu->Count(); ++i) {
        TMenuItem* item = Menu->Items(i);
        if (item->IsLine()) continue;
        const AnsiString caption = WithoutAccelerator(item->Caption());
        if (item->Count() > 0) {
            AddKeyRows(item, Path.empty() ? caption : Path + " > " + caption, Rows);
            continue;
        }
        const AnsiString key = item->ShortCut() ? ShortCutToText(item->ShortCut()) : AnsiString();
        if (key.empty()) continue;
        Rows += "<tr><td>" + HtmlEscaped(key) + "</td><td>" + HtmlEscaped(caption) + "</td><td>" + HtmlEscaped(Path) +
                "</td></tr>\r\n";
    }
}

}  // namespace

AnsiString TMain::KeyMapPage() const
{
    AnsiString rows;
    if (MainMenu) AddKeyRows(MainMenu->Items(), AnsiString(), rows);
    return "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
           "<title>キーボードショートカット一覧</title>\r\n</head>\r\n<body>\r\n"
           "<h1>キーボードショートカット一覧</h1>\r\n"
           "<p>いま割り当てられているキーです（ショートカットキーの設定で変更したものを含みます）。</p>\r\n"
           "<table border=\"1\" cellpadding=\"3\">\r\n<tr><th>キー</th><th>コマンド</th><th>メニュー</th></tr>\r\n" +
           rows + "</table>\r\n</body>\r\n</html>\r\n";
}

bool TMain::OpenHelpFile(const AnsiString& Name, bool Browse)
{
    const AnsiString path = HelpFolder() + PathDelim + Name;
    if (!FileExists(path)) {
        Application->MessageBox("ヘルプファイル「" + Name + "」が見つかりません。\r\n" + path, "KELVA DORE",
                                MB_ICONWARNING | MB_OK);
        return false;
    }
    if (Browse) BrowseFile(path, "NULL");
    else ShellOpen(this, path);
    return true;
}

void TMain::BuildShellCommands()
{
    auto item = [this](TMenuItem* Parent, int Index, const char* Name, const char* Caption, TNotifyEvent Click) {
        auto* m = new TMenuItem(this);
        m->SetName(Name);
        m->SetCaption(Caption);
        m->OnClick = std::move(Click);
        if (Index < 0) Parent->Add(m);
        else Parent->Insert(Index, m);
        return m;
    };
    int at = FileMenu->IndexOf(Exit1);
    AddSave1 = item(FileMenu, at++, "AddSave", "上書き保存(&A)", [this](TObject*) { SaveActiveDocument(); });
    SaveAs1 = item(FileMenu, at++, "SaveAs", "名前を付けて保存(&R)", [this](TObject*) {
        if (AppInfo) AppInfo->SaveAs(AppInfo->GetActiveItem());
    });
    SaveAll1 = item(FileMenu, at++, "SaveAll", "すべて保存(&V)", [this](TObject*) {
        if (AppInfo) AppInfo->SaveAll();
    });
    CloseCurrentFile1 = item(FileMenu, at++, "CloseCurrentFile", "閉じる(&C)",
                             [this](TObject* s) { CloseCurrentFileClick(s); });
    CloseAllFiles1 = item(FileMenu, at++, "CloseAllFiles", "すべて閉じる(&G)",
                          [this](TObject* s) { CloseAllFilesClick(s); });
    PrintOut1 = item(FileMenu, at++, "PrintOut", "印刷(&P)", [this](TObject* s) { PrintOutClick(s); });
    PrintOption1 = item(FileMenu, at++, "PrintOption", "プリンタの設定(&O)", [this](TObject* s) { PrintOptionClick(s); });
    BrowseMenu = item(MainMenu->Items(), MainMenu->Items()->IndexOf(HelpMenu), "BrowseMenu", "閲覧(&B)", nullptr);
    BrowseCurrentFile1 = item(BrowseMenu, -1, "BrowseCurrentFile", "デフォルトブラウザで閲覧(&D)",
                              [this](TObject* s) { BrowseCurrentFileClick(s); });
    BrowseIndexFile1 = item(BrowseMenu, -1, "BrowseIndexFile", "インデックスファイルを閲覧(&T)",
                            [this](TObject* s) { BrowseIndexFileClick(s); });
    // What follows the separator is the browser list, rebuilt each time the menu opens.
    item(BrowseMenu, -1, "BrowserSepBottom", "-", nullptr);
    // Pictures of the commands in EditButtonList.
    const std::pair<TMenuItem*, int> tags[] = {{AddSave1, 8},          {SaveAs1, 9},         {SaveAll1, 10},
                                              {CloseCurrentFile1, 5}, {CloseAllFiles1, 6},  {PrintOut1, 11},
                                              {PrintOption1, 12},     {BrowseCurrentFile1, 31}, {BrowseIndexFile1, 32},
                                              {Exit1, 13}};
    for (const auto& [m, tag] : tags) m->Tag = tag;
    const int aboutAt = HelpMenu->IndexOf(About1);
    ShowKeybordMap1 = item(HelpMenu, aboutAt, "ShowKeybordMap1", "キーボードショートカットの表示(&K)",
                           [this](TObject* s) { ShowKeybordMapClick(s); });
    OpenReadmeText1 = item(HelpMenu, aboutAt + 1, "OpenReadmeText1", "ソフトウェア説明(&E)",
                           [this](TObject* s) { OpenReadmeTextClick(s); });
    OpenInfoText1 = item(HelpMenu, aboutAt + 2, "OpenInfoText1", "更新箇所と修正箇所(&V)",
                         [this](TObject* s) { OpenInfoTextClick(s); });
    OpenHomepage1 = item(HelpMenu, aboutAt + 3, "OpenHomepage1", "ホームページ(&W)",
                         [this](TObject* s) { OpenHomepageClick(s); });
    SendMail1 = item(HelpMenu, aboutAt + 4, "SendMail1", "作者にメールを送る(&M)",
                     [this](TObject* s) { SendMailClick(s); });

    SaveDialog = new TSaveDialog(this);
    SaveDialog->SetName("SaveDialog");
    SaveDialog->Title = "KELVA DORE";
    SaveDialog->Filter =
        "関連ファイル(*.htm;*.html;*.shtm;*.shtml;*.pl;*.cgi;*.php;*.asp;*.txt;*.dat;*.ini)|"
        "*.htm;*.html;*.shtm;*.shtml;*.pl;*.cgi;*.php;*.asp;*.txt;*.dat;*.ini|全て(*.*)|*.*";
    auto popup = [this](const char* Name) {
        auto* m = new TPopupMenu(this);
        m->SetName(Name);
        return m;
    };
    FileBarMenu = popup("FileBarMenu");
    FileTabMenu = popup("FileTabMenu");
    PrintDialog = new TPrintDialog(this);
    PrintDialog->SetName("PrintDialog");
    PrinterSetupDialog = new TPrinterSetupDialog(this);
    PrinterSetupDialog->SetName("PrinterSetupDialog");
}

void TMain::CloseCurrentFileClick(TObject*)
{
    if (AppInfo) AppInfo->CloseTab(AppInfo->ActiveId, false, true);
}

void TMain::CloseAllFilesClick(TObject*)
{
    if (AppInfo) AppInfo->CloseAllTabs(false, true);
}

void TMain::ShellOpen(TWinControl*, const AnsiString& Path, const AnsiString& Parameters)
{
    TBusyCursor busy;
    if (Path == "My Computer") {
        OpenOrSay("/");
        return;
    }
    AnsiString path = Path;
    // The file selector's kind markers stand in its paths as a folder of their own.
    const AnsiString folder = docfile::FolderOf(path);
    if (folder.size() >= 5 && (AnsiEndsWith(folder, "DIR/") || AnsiEndsWith(folder, "PIC/")))
        path = folder.substr(0, folder.size() - 5) + PathDelim + ExtractFileName(path);
    // Callers pass "0" (or nothing) for documents, folders and addresses. Only a path that can be
    // run is started as a program, and then with its argument list; a document or folder given
    // parameters still goes to the desktop's opener.
    if (Parameters.empty() || Parameters == "0" || !IsRunnable(path)) OpenOrSay(path);
    else StartOrSay(path, SplitArguments(Parameters));
}

bool TMain::IsHtmlPath(const AnsiString& Path) const
{
    const AnsiString ext = ExtractFileExt(Path);
    return !ext.empty() && HtmlExtensions.find("*" + ext + ";") != AnsiString::npos;
}

void TMain::BrowseFile(const AnsiString& Path, const AnsiString& Browser)
{
    TBusyCursor busy;
    if ((!StartsWith(Path, "NewFile <") && !IsHtmlPath(Path)) || Path.find("://") != AnsiString::npos) {
        ShellOpen(this, Path);
        return;
    }
    AnsiString path = Path;
    if (Browser != "NULL") {
        switch (ReadIniInteger(kIni, "BROWSING", "BrowseStyle", 0)) {
        case 1: {
            AnsiString text;
            if (!UnsavedText(Path, text)) break;
            TStringList lines;
            lines.SetText(text);
            if (HtmlMethod) HtmlMethod->AbsolutizeLinks(&lines);
            const AnsiString preview = ProgramFolder() + PathDelim + "BrowseTemp.htm";
            docfile::WriteDocument(preview, lines.Text());
            path = preview;
            break;
        }
        case 2: {
            // A document saved for the first time is browsed under its new name.
            const bool active = Path == ActivePath();
            SaveActiveDocument();
            if (active) path = ActivePath();
            break;
        }
        default: break;
        }
    }
    if (!Browser.empty() && Browser != "NULL") {
        StartOrSay(Browser, {path});
        return;
    }
    TStringList browsers;
    try {
        ReadIniList(kIni, "BROWSERLIST", &browsers);
    } catch (const EConvertError&) {
        browsers.Clear();  // a broken list names no browser
    }
    TStringList parts;
    for (int i = 0; i < browsers.Count(); ++i) {
        SplitText(browsers[i], ",", &parts);
        if (parts.Count() != 3) continue;
        if (StrToIntDef(parts[2], -1) == -1) continue;
        StartOrSay(parts[1], {path});
        return;
    }
    OpenOrSay(path);
}

void TMain::ShowFileProperties(const AnsiString& Path)
{
    auto* form = new TFilePropertyForm(this);
    form->ShowFile(Path);
    form->Show();
}

bool TMain::DeleteToRecycleBin(const AnsiString& Path, HWND)
{
    // The desktop's trash asks nothing itself: the question is ours, and nothing is ever
    // deleted for good when the move fails.
    return !ConfirmRecycle(Path) || !RecycleOrSay(Path);
}

bool TMain::ConfirmRecycle(const AnsiString& Path)
{
    TDirEntry e;
    return !FileStatus(Path, e) || Application->MessageBox("「" + ExtractFileName(Path) + "」をごみ箱に移動しますか？",
                                                           "KELVA DORE", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool TMain::RecycleOrSay(const AnsiString& Path)
{
    if (MoveToTrash(Path)) return true;
    Application->MessageBox("「" + ExtractFileName(Path) + "」をごみ箱に移動できませんでした。", "KELVA DORE",
                            MB_OK | MB_ICONWARNING);
    return false;
}

bool TMain::MoveWithUndo(const AnsiString& Source, const AnsiString& Target, HWND)
{
    return !MovePath(Source, Target);
}

void TMain::ReplaceInLines(TStrings* List, const AnsiString& Find, const AnsiString& Replacement)
{
    ::ReplaceInLines(List, Find, Replacement);
}

// Commands ------------------------------------------------------------------------------------------

void TMain::BrowseCurrentFileClick(TObject*) { BrowseFile(ActivePath(), ""); }

void TMain::OpenTabByBrowserClick(TObject*)
{
    const AnsiString path = TabPathAt(FileTabMenuIndex());
    if (!path.empty()) BrowseFile(path, "");
}

void TMain::BrowseIndexFileClick(TObject*)
{
    const AnsiString folder = CurrentFolder();
    const AnsiString index = ReadIniString(kIni, folder, "IndexFile", kNoIndexFile);
    if (index == kNoIndexFile) return;
    BrowseFile(folder + PathDelim + index, "");
}

void TMain::OpenFileByBrowserClick(TObject*)
{
    const TFileItem* item = SelectedFileItem();
    if (!item || item->Kind != 0) return;
    BrowseFile(FileItemPath(item), "");
}

void TMain::OpenLinkByBrowserClick(TObject*)
{
    TListItem* item = SensorView->Selected();
    if (!item) return;
    AnsiString target = item->SubItems()->Count() > 3 ? item->SubItems()->Strings(3) : AnsiString();
    if (target.empty() || target == "未検査") target = item->Caption();
    BrowseFile(target, "");
}

void TMain::ShowKeybordMapClick(TObject*)
{
    // Written from the menus as they stand, so the page shows the keys the user has now.
    try {
        docfile::WriteDocument(HelpFolder() + PathDelim + "KeyMap.htm", KeyMapPage());
    } catch (const Exception&) {
        // An unwritable help folder: a page written before still shows, else the message says so.
    }
    OpenHelpFile("KeyMap.htm", true);
}

void TMain::OpenReadmeTextClick(TObject*) { OpenHelpFile("readme.txt", false); }
void TMain::OpenInfoTextClick(TObject*) { OpenHelpFile("info.txt", false); }
void TMain::OpenHomepageClick(TObject*) { ShellOpen(this, kHomePage); }
void TMain::SendMailClick(TObject*) { ShellOpen(this, kMailTo); }
