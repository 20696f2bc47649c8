// The general settings dialog: showing the settings, the option tree, the enabling rules, Apply and closing.
#include "settings/UEnvironmentOption.h"

#include <algorithm>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

// The destructor clears this pointer only while it still points at the dialog being destroyed.
TEnvironmentOptionForm* EnvironmentOptionForm = nullptr;

namespace {

// Every key this dialog reads or writes lives in this file: reads resolve it through
// ResolveIniFile, writes go through the TMain writers by this name.
const char* const kIni = "Kelvadore.ini";
const char* const kTitle = "KELVA DORE";
const char* const kDefaultScript = "basic.kvs";
const char* const kScriptChanged =
    "使用するスクリプトファイルを変更しました。\r\n\r\n古いスクリプトファイルが使用していたキャッシュをクリアする必要があるた"
    "め、ケルヴァドールを再起動してください。\r\n\r\n＊キャッシュを残したまま使用すると動作が不安定になる可能性があります。";
// The maker's web host and the information file's path on it, as the update check uses them.
const char* const kServerName = "www.kelvadore.invalid";
const char* const kStoreName = "/news/newsbox.dat";

// How a control stores its key: a check box 1 or 0, a radio group or a drop-down list its index,
// a history radio group its number (index x 5 + 5), an edit its text, MatchCount its number.
enum TKeyKind { kCheck, kIndex, kHistory, kText, kNumber };

// Control is the component name FindComponent looks up, and Section and Key give the place in the
// ini file; Default serves the check, index, history and number kinds, DefaultText only the text
// kind.
struct TKeySpec {
    const char* Control;
    const char* Section;
    const char* Key;
    TKeyKind Kind;
    int Default;
    const char* DefaultText = "";
};

// Every key of the single-value pages in the order Apply writes them; the script name and the
// plug-in folder, which have their own rules, are written at their places by name.
const TKeySpec kKeys[] = {
    {"DefaultSaveExt", "SAVE", "DefaultExt", kText, 0, "htm"},
    {"TrimWhenSave", "SAVE", "Trim", kCheck, 0},
    {"BackUp", "EDIT", "BackUpType", kIndex, 0},
    {"AutoBackup", "EDIT", "AutoBackup", kCheck, 1},
    {"ScriptFileName", "KVS", "FileName", kText, 0, kDefaultScript},
    {"BootScriptAssist", "KVS", "BootScriptAssist", kCheck, 0},
    {"AssistBringsToTop", "KVS", "AssistBringsToTop", kCheck, 0},
    {"IgnoreVagueErr", "KVS", "IgnoreVagueErr", kCheck, 0},
    {"MenuInitFull", "KVS", "MenuInitFull", kCheck, 0},
    {"ResetErrorLog", "KVS", "ResetErrorLog", kCheck, 1},
    {"ShowSplash", "BOOT", "Splash", kCheck, 1},
    {"SplashImage", "BOOT", "SplashImage", kText, 0, ""},
    {"RestoreTabs", "BOOT", "RestoreTabs", kCheck, 0},
    {"RestoreLastTab", "BOOT", "RestoreLastTab", kCheck, 0},
    {"UseSmartEdit", "SMARTEDIT", "UseSmartEdit", kCheck, 1},
    {"AutoShow", "SMARTEDIT", "AutoShow", kCheck, 1},
    {"SelectOne", "SMARTEDIT", "SelectOne", kCheck, 0},
    {"SelectAttr", "SMARTEDIT", "SelectAttr", kCheck, 1},
    {"CloseTag", "SMARTEDIT", "CloseTag", kCheck, 1},
    {"UseKeyAssist", "KEYASSIST", "UseKeyAssist", kCheck, 1},
    {"MatchCount", "KEYASSIST", "MatchCount", kNumber, 2},
    {"GenRelPathWithMark", "HTML", "GenRelPathWithMark", kCheck, 0},
    {"ColorCodeStyle", "HTML", "ColorCodeStyle", kCheck, 0},
    {"TagFormat", "HTML", "TagFormat", kIndex, 0},
    {"InsertTagLogMax", "HTML", "InsertTagLogMax", kHistory, 10},
    {"ColorCodeLogMax", "HTML", "ColorCodeLogMax", kHistory, 10},
    {"DivCentering", "HTML", "DivCentering", kCheck, 1},
    {"CloseP", "HTML", "CloseP", kCheck, 1},
    {"CloseLI", "HTML", "CloseLI", kCheck, 1},
    {"ReturnWithBR", "HTML", "ReturnWithBR", kCheck, 0},
    {"FColorViewStyle", "HTML", "FColorViewStyle", kIndex, 0},
    {"TableSourceType", "HTML", "TableSourceType", kIndex, 0},
    {"UseColorName", "HTML", "UseColorName", kCheck, 0},
    {"textJavaScript", "HTML", "textJavaScript", kCheck, 0},
    {"BrowseStyle", "BROWSING", "BrowseStyle", kIndex, 0},
    {"CssModifyStyle", "STYLESHEET", "ModifyStyle", kIndex, 1},
    {"IndentAttr", "STYLESHEET", "IndentAttr", kCheck, 1},
    // The rule layout and the class finder read a missing key as 0; the dialog shows what they do.
    {"IndentType", "STYLESHEET", "IndentType", kIndex, 0},
    {"EmptySelector", "STYLESHEET", "EmptySelector", kCheck, 0},
    {"OneLine", "STYLESHEET", "OneLine", kCheck, 0},
    {"ClassTreeViewMode", "CLASSFINDER", "ViewMode", kIndex, 0},
    {"AutoRecheck", "CLASSFINDER", "AutoRecheck", kCheck, 1},
    {"WClickJump", "CLASSFINDER", "WClickJump", kCheck, 1},
    {"PreviewWrap", "CLASSFINDER", "PreviewWrap", kCheck, 0},
    {"SingleClick", "PICTUREBROWSER", "SingleClick", kCheck, 0},
    {"VersionCheck", "NetWork", "VersionCheck", kCheck, 0},
    {"ServerName", "NetWork", "ServerName", kText, 0, kServerName},
    {"StoreName", "NetWork", "StoreName", kText, 0, kStoreName},
    {"SusiePath", "DIRECTORY", "Susie", kText, 0, ""},
};

// FormShow sets each hint on the component of that name and turns hint display on; a name that
// finds no TControl is skipped.
const struct {
    const char* Control;
    const char* Hint;
} kHints[] = {
    {"DefaultSaveExt", "拡張子は . （ドット）を抜かして記述してください"},
    {"DefaultExt", "ファイルを保存する場面で拡張子を特に記述\r\nせずに保存を実行した場合に自動的に付けら\r\nれる拡張子を指定"
                   "できます。"},
    {"RestoreTabs", "終了時に開いていたファイルを起動時に開く"},
    {"RestoreLastTab", "起動時に最後に編集していたタブを復元します"},
    {"BackUp", "２重化：\r\n　保存時に xxxx.~xxx という名前で複製を作成します。\r\n遅延：\r\n　前回保存された内容を xxxx."
               "~xxx という名前で保存し、その後新しい内容を実際に保存します。\r\n　常に前々回の保存内容が残っている状態"
               "になります。"},
    {"SusiePath", "Susie PLUG-IN のあるフォルダを指定"},
    {"ScriptFileName", "コアスクリプトを変更すると再起動が必要になります。"},
    {"FColorViewStyle", "標準：プレビューとカラーコードとコメント\r\nカラーコード：プレビューとカラーコード\r\nコメント：プ"
                        "レビューとコメント。コメントがなければカラーコード\r\nカタログ：プレビューのみ。＾"},
    {"MenuInitFull", "on にすると表示後のレスポンスが良くなりますが、\r\nメニューを表示するまでの時間が長くなります(v3形"
                     "式)\r\noff にすると必要表示箇所のみを構築するようになります。\r\n新たな展開が必要な時はその都度構築し"
                     "ますが、表示待ち時間は少ないです。"},
    {"ResetErrorLog", "起動時にログファイルを削除します。"},
    {"IgnoreVagueErr", "検出したエラーが警告の場合はスクリプトア\r\nシストを最前面に表示するオプションを無視\r\nします。"},
    {"AssistBringsToTop", "エラーを検出した時にスクリプトアシストが\r\n起動していた場合、ウインドウを最前面に表\r\n示させま"
                          "す。"},
    {"BootScriptAssist", "エラーを検出した時非表示になっていたスク\r\nリプトアシストを自動的に起動してエラーの\r\n確認を行"
                         "えるようにします。"},
    {"GenRelPathWithMark", "相対パスの先頭に ./ を付加します。"},
    {"DivCentering", "<DIV ALIGN=\"center\"> でセンタリング"},
    {"CloseP", "<P></P> として挿入"},
    {"ReturnWithBR", "<BR> 挿入後次の行にキャレットを移動させます。"},
    {"CloseLI", "<LI></LI> をとして挿入"},
    {"IndentType", "半角 x は半角スペース x 個分のインデントを行います。\r\nインデントは各属性の先頭に対して施されます。"},
    {"IndentAttr", "複数にまたがる各行をそれぞれ見やすいようにインデントします。"},
    {"EmptySelector", "セレクタの中に属性が何も定義されていない\r\n場合は {} を１行に納めます。"},
    {"OneLine", "{} の中に属性が１つしかない場合は\r\n{} を複数行にせずに１行にして生成します。"},
    {"AutoRecheck", "ファイルの切替、保存で自動更新します。\r\nほぼ常にクラスファインダが最新の状態に保たれます。"},
    {"WClickJump", "on にするとクラス名のダブルクリックでその定義箇所に移動します。\r\noff にするとシングルクリックで定"
                   "義箇所に移動します。"},
    {"PreviewWrap", "プレビューテキストを右端で折り返すようにします"},
    {"UseSmartEdit", "タグの中、あるいはタグを記述している最中に\r\nCtrl+Spaceを押すと入力補完機能が起動します。"},
    {"AutoShow", "<ELEMENT.. とタグ名を打った後に続けて半角スペースを打つと\r\n自動的にスマートエディットを表示しま"
                 "す。\r\n※完璧な起動条件を満たして表示されるとは限りません。"},
    {"SelectOne", "項目を選択した状態でスマートエディットを起動します。\r\n自動起動が on であった場合スペースキーを続け"
                  "て打つことによる\r\nキャンセルは出来なくなります。"},
    {"SelectAttr", "起動時にキャレットが属性の上にあった場合、\r\n自動的にその属性の項目が選択された状態で\r\nスマー"
                   "トエディットが起動します。"},
    {"CloseTag", "スマートエディット起動時に終了タグを補完します"},
    {"AssistList", "入力支援してほしい文字列を１行に１つ登録してください。"},
    {"MatchCount", "現在入力中の文字と入力支援対象に入力した文字が、\r\n先頭から何文字まで一致すべきを決めます。\r\nた"
                   "とえば２に設定した場合は支援対象の文字列の先頭２文字が、\r\n最近入力した文字２文字と一致すれば候補"
                   "リストが表示されます。"},
    {"MatchCountLabel", "４文字を指定したら半角４文字が対象と一致した時点で候補リストを表示します"},
    {"BrowseStyle", "通常閲覧：最後に保存されたファイルを読み込みます。\r\n一時ファイルを作成：現在の編集状態を保存しなく"
                    "ても閲覧出来ます"},
    {"SingleClick", "on : ファイルのクリックで即画像が開かれます"},
};

// The option tree: parent node, node and the page it shows; a node without a page has none.
const struct {
    // Parent is a root node's text, empty for a root itself; a Page of -1 marks a heading that
    // selects no page.
    const char* Parent;
    const char* Node;
    int Page;
} kTree[] = {
    {"", "全般", -1},
    {"全般", "保存", TEnvironmentOptionForm::pgSave},
    {"全般", "起動", TEnvironmentOptionForm::pgStartup},
    {"全般", "バックアップ", TEnvironmentOptionForm::pgBackup},
    {"全般", "ディレクトリ", TEnvironmentOptionForm::pgFolders},
    {"全般", "スクリプト", TEnvironmentOptionForm::pgScript},
    {"全般", "最新情報（Newsbox）", TEnvironmentOptionForm::pgUpdateCheck},
    {"", "HTML", -1},
    {"HTML", "挿入", TEnvironmentOptionForm::pgHtmlInsert},
    {"HTML", "テーブルの書式", TEnvironmentOptionForm::pgTableFormat},
    {"HTML", "その他", TEnvironmentOptionForm::pgHistories},
    {"", "スタイルシート", -1},
    {"スタイルシート", "挿入", TEnvironmentOptionForm::pgStyleSheet},
    {"スタイルシート", "クラスファインダ", TEnvironmentOptionForm::pgClassFinder},
    {"", "補助機能", -1},
    {"補助機能", "スマートエディット", TEnvironmentOptionForm::pgSmartEdit},
    {"補助機能", "キー入力支援", TEnvironmentOptionForm::pgKeyAssist},
    {"補助機能", "ピクチャーブラウザ", TEnvironmentOptionForm::pgPictureBrowser},
    {"", "閲覧", -1},
    {"閲覧", "設定", TEnvironmentOptionForm::pgBrowsing},
    {"閲覧", "ブラウザ登録", TEnvironmentOptionForm::pgBrowserList},
    {"", "メールアドレス登録", TEnvironmentOptionForm::pgMailList},
    {"", "ヘルプ登録", TEnvironmentOptionForm::pgHelpList},
    {"", "特殊文字", TEnvironmentOptionForm::pgSpecialWords},
};

// A tree level's indentation and the room a row keeps beside its text (focus frame, scroll bar).
constexpr int kTreeIndent = 20;
constexpr int kTreeMargin = 28;

}  // namespace

// Life -------------------------------------------------------------------------------------------

TEnvironmentOptionForm::TEnvironmentOptionForm(TComponent* AOwner) : TForm(AOwner)
{
    // The controls that the rest of the constructor fills, measures and wires must exist first, so
    // the three builders run before anything else.
    BuildFrame();
    BuildPages();
    BuildListPages();
    // A child attaches to the first root whose text equals its Parent, so each root must come
    // before its children in kTree; an empty Parent adds a root.
    for (const auto& t : kTree) {
        TTreeNode* parent = nullptr;
        if (*t.Parent)
            for (int i = 0; i < OptionTree->RootCount() && !parent; ++i)
                if (OptionTree->Roots(i)->Text() == t.Parent) parent = OptionTree->Roots(i);
        OptionTree->AddChild(parent, t.Node);
    }
    // The tree is as wide as its longest entry needs, with its indentation; what stands right of
    // it moves over by as much, so no entry is cut.
    TBitmap measure;
    // Text widths are measured with the tree's own font, on an off-screen bitmap's canvas.
    measure.Canvas()->SetFont(OptionTree->Font());
    int need = 0;
    // Roots count one indentation and children two. Example: a child text 120 wide needs 40 + 120
    // = 160; with the 28 margin that is 188, so a tree 150 wide gives a delta of 38.
    for (int r = 0; r < OptionTree->RootCount(); ++r) {
        TTreeNode* root = OptionTree->Roots(r);
        need = std::max(need, kTreeIndent + measure.Canvas()->TextWidth(root->Text()));
        for (int c = 0; c < root->Count(); ++c)
            need = std::max(need, 2 * kTreeIndent + measure.Canvas()->TextWidth(root->Item(c)->Text()));
    }
    // When the tree is already wide enough, delta is 0 and nothing moves.
    const int delta = std::max(0, need + kTreeMargin - OptionTree->Width());
    if (delta > 0) {
        // Every other direct child of the form shifts right by delta before the tree and the form
        // widen by it, so the gap beside the tree is kept.
        for (int i = 0; i < ControlCount(); ++i)
            if (Controls(i) != OptionTree) Controls(i)->SetLeft(Controls(i)->Left() + delta);
        OptionTree->SetWidth(OptionTree->Width() + delta);
        SetWidth(Width() + delta);
    }
    OptionTree->OnChange = [this](TObject* s, TTreeNode* n) { OptionTreeChange(s, n); };
    Apply->OnClick = [this](TObject* s) { ApplyClick(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    BootScriptAssist->OnClick = [this](TObject* s) { BootScriptAssistClick(s); };
    AssistBringsToTop->OnClick = [this](TObject* s) { AssistBringsToTopClick(s); };
    RestoreTabs->OnClick = [this](TObject* s) { RestoreTabsClick(s); };
    ShowSplash->OnClick = [this](TObject* s) { ShowSplashClick(s); };
    UseSmartEdit->OnClick = [this](TObject* s) { UseSmartEditClick(s); };
    UseKeyAssist->OnClick = [this](TObject* s) { UseKeyAssistClick(s); };
    CssModifyStyle->OnClick = [this](TObject* s) { CssModifyStyleClick(s); };
    IndentAttr->OnClick = [this](TObject* s) { IndentAttrClick(s); };
    GetSplash->OnClick = [this](TObject* s) { GetSplashClick(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    // FormCreate runs after the list pages exist, because it hands the image lists to HelpList and
    // BrowserList.
    FormCreate(this);
}

TEnvironmentOptionForm::~TEnvironmentOptionForm()
{
    FormDestroy(this);
    if (EnvironmentOptionForm == this) EnvironmentOptionForm = nullptr;
}

void TEnvironmentOptionForm::FormCreate(TObject*)
{
    // These two image lists have no owner component, so FormDestroy frees them itself.
    HelpImages = new TImageList(16, 16);
    BrowserImages = new TImageList(16, 16);
    HelpList->SetSmallImages(HelpImages);
    BrowserList->SetSmallImages(BrowserImages);
}

void TEnvironmentOptionForm::FormDestroy(TObject*)
{
    // The list views are detached first, so they never hold image lists that have already been
    // deleted.
    HelpList->SetSmallImages(nullptr);
    BrowserList->SetSmallImages(nullptr);
    delete HelpImages;
    HelpImages = nullptr;
    delete BrowserImages;
    BrowserImages = nullptr;
}

// Showing ----------------------------------------------------------------------------------------

AnsiString TEnvironmentOptionForm::StoredScriptName() const
{
    // This is the name currently in the ini file, or basic.kvs when the key is missing; ApplyClick
    // and WriteSettings compare the selection against it.
    return TMain::ReadIniString(kIni, "KVS", "FileName", kDefaultScript);
}

void TEnvironmentOptionForm::FormShow(TObject*)
{
    // Only an owner that is a control gives a position: the dialog is placed relative to it
    // through PlaceUnderCaret.
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    TAppInfo* app = Main ? Main->AppInfo : nullptr;
    TStringList scripts;
    // Scripts come from the running program's script folder, or from kvs under the program folder
    // when there is no main window information.
    TMain::ListFiles(&scripts, app ? app->ScriptFolder : ProgramFolder() + "/kvs", "*.kvs;");
    // The script list must be filled before ReadSettings, because ReadSettings selects the stored
    // name among these items.
    ScriptFileName->Items()->Assign(&scripts);
    LoadLists();
    const AnsiString assist = ProgramFolder() + PathDelim + "assist.dat";
    if (FileExists(assist)) {
        try {
            // The word list is loaded only when the file exists; otherwise the memo keeps its
            // earlier lines.
            AssistList->Lines()->LoadFromFile(assist);
        } catch (const EStreamError&) {
            // An unreadable word list shows empty; Apply writes the one shown.
        }
    }
    // The enabling handlers run after ReadSettings, so each dependent control's enabled state
    // follows the values just loaded, not those of the previous showing.
    ReadSettings();
    for (const auto& h : kHints) {
        if (auto* c = dynamic_cast<TControl*>(FindComponent(h.Control))) {
            c->SetHint(h.Hint);
            c->SetShowHint(true);
        }
    }
    UseKeyAssistClick(this);
    RestoreTabsClick(this);
    OptionTree->FullExpand();
    BootScriptAssistClick(this);
    // IndentAttrClick runs before CssModifyStyleClick, so a modify style of 0 has the last word
    // and leaves IndentType disabled.
    IndentAttrClick(this);
    CssModifyStyleClick(this);
    UseSmartEditClick(this);
    ShowSplashClick(this);
    // The two list views' icons are rebuilt after LoadLists has filled them.
    RefreshIcons(HelpList, HelpImages);
    RefreshIcons(BrowserList, BrowserImages);
}

// Example: a stored page index of 99 or -1 shows pgSave.
void TEnvironmentOptionForm::ShowPage(int Number)
{
    // A page number the dialog does not have shows the first page rather than none.
    OptionPages->SetActivePageIndex(Number >= 0 && Number < pgCount ? Number : pgSave);
}

void TEnvironmentOptionForm::ReadSettings()
{
    TIniFile ini(TMain::ResolveIniFile(kIni));
    // The page that was open when the dialog last closed comes back; FormClose stores it.
    ShowPage(ini.ReadInteger("ENVIRONMENT", "PageIndex", 0));
    // Each kind's cast relies on kKeys naming a control of the matching class; a kIndex entry is
    // tried as a radio group first and otherwise taken as a combo box.
    for (const TKeySpec& k : kKeys) {
        TComponent* c = FindComponent(k.Control);
        switch (k.Kind) {
        case kCheck: {
            int v = ini.ReadInteger(k.Section, k.Key, k.Default);
            // The script engine reads the earlier spelling when the key itself is missing.
            if (AnsiString(k.Key) == "ResetErrorLog" && !ini.ValueExists(k.Section, k.Key))
                v = ini.ReadInteger(k.Section, "ResertErrorLog", k.Default);
            static_cast<TCheckBox*>(c)->SetChecked(v != 0);
            break;
        }
        case kIndex:
            if (auto* r = dynamic_cast<TRadioGroup*>(c)) r->SetItemIndex(ini.ReadInteger(k.Section, k.Key, k.Default));
            else static_cast<TComboBox*>(c)->SetItemIndex(ini.ReadInteger(k.Section, k.Key, k.Default));
            break;
        case kHistory: {
            const int v = ini.ReadInteger(k.Section, k.Key, k.Default);
            // History values are stored as index x 5 + 5. Example: 10 gives index 1 and 25 gives
            // index 4; anything under 5, including the 0 written for no selection, gives -1.
            static_cast<TRadioGroup*>(c)->SetItemIndex(v < 5 ? -1 : v / 5 - 1);
            break;
        }
        // MatchCount shows its number as text, and WriteSettings parses it back.
        case kNumber: static_cast<TControl*>(c)->SetText(IntToStr(ini.ReadInteger(k.Section, k.Key, k.Default))); break;
        case kText: {
            if (c == ScriptFileName) {
                const AnsiString stored = ini.ReadString(k.Section, k.Key, k.DefaultText);
                // Names are compared without regard to case. With no match the first script is
                // chosen; with an empty list nothing is chosen (-1).
                int chosen = ScriptFileName->Items()->Count() > 0 ? 0 : -1;
                for (int i = 0; i < ScriptFileName->Items()->Count(); ++i)
                    if (AnsiSameText(ScriptFileName->Items()->Get(i), stored)) {
                        chosen = i;
                        break;
                    }
                ScriptFileName->SetItemIndex(chosen);
            } else if (c == SusiePath) {
                // The folder in use, which start-up took from the same key.
                SusiePath->SetText(Main && Main->AppInfo ? Main->AppInfo->SusieFolder
                                                         : ini.ReadString(k.Section, k.Key, ProgramFolder()));
            } else {
                // Other text keys show the stored string, or DefaultText (such as htm) when the
                // key is missing.
                static_cast<TControl*>(c)->SetText(ini.ReadString(k.Section, k.Key, k.DefaultText));
            }
            break;
        }
        }
    }
}

void TEnvironmentOptionForm::OptionTreeChange(TObject*, TTreeNode* Node)
{
    // A change event may pass no node.
    if (!Node) return;
    // Root nodes get an empty parent text, which matches kTree's root rows.
    const AnsiString parent = Node->Parent() ? Node->Parent()->Text() : AnsiString();
    // Both the parent's text and the node's text must match, because 挿入 appears under HTML and
    // under スタイルシート; heading rows with Page -1 select nothing.
    for (const auto& t : kTree)
        if (t.Page >= 0 && parent == t.Parent && Node->Text() == t.Node) ShowPage(t.Page);
}

// Enabling rules ---------------------------------------------------------------------------------

void TEnvironmentOptionForm::BootScriptAssistClick(TObject*)
{
    // Here IgnoreVagueErr needs both boxes checked, whereas AssistBringsToTopClick tests only its
    // own box.
    AssistBringsToTop->SetEnabled(BootScriptAssist->Checked());
    IgnoreVagueErr->SetEnabled(BootScriptAssist->Checked() && AssistBringsToTop->Checked());
}

void TEnvironmentOptionForm::AssistBringsToTopClick(TObject*) { IgnoreVagueErr->SetEnabled(AssistBringsToTop->Checked()); }

void TEnvironmentOptionForm::RestoreTabsClick(TObject*) { RestoreLastTab->SetEnabled(RestoreTabs->Checked()); }

void TEnvironmentOptionForm::ShowSplashClick(TObject*)
{
    SplashImage->SetEnabled(ShowSplash->Checked());
    GetSplash->SetEnabled(ShowSplash->Checked());
}

void TEnvironmentOptionForm::UseSmartEditClick(TObject*)
{
    // The four dependent boxes follow UseSmartEdit's state.
    for (TCheckBox* c : {AutoShow, SelectOne, SelectAttr, CloseTag}) c->SetEnabled(UseSmartEdit->Checked());
}

void TEnvironmentOptionForm::UseKeyAssistClick(TObject*)
{
    const bool on = UseKeyAssist->Checked();
    MatchCount->SetEnabled(on);
    AssistList->SetEnabled(on);
    // The memo's colour also shows the state: white when on, button face when off.
    AssistList->SetColor(on ? clWhite : clBtnFace);
}

void TEnvironmentOptionForm::CssModifyStyleClick(TObject*)
{
    // Index 0 disables all four layout controls. Index 1 enables three of them and leaves
    // IndentType to IndentAttrClick. Any other index leaves the states as they were.
    const bool lines = CssModifyStyle->ItemIndex() == 1;
    if (CssModifyStyle->ItemIndex() == 0) {
        for (TControl* c : std::initializer_list<TControl*>{IndentAttr, IndentType, OneLine, EmptySelector})
            c->SetEnabled(false);
    } else if (lines) {
        for (TControl* c : std::initializer_list<TControl*>{IndentAttr, OneLine, EmptySelector}) c->SetEnabled(true);
        IndentAttrClick(this);
    }
}

void TEnvironmentOptionForm::IndentAttrClick(TObject*) { IndentType->SetEnabled(IndentAttr->Checked()); }

// Each row shows its item text at the left; the first four indices also show a sample tag in that
// casing, 182 pixels in.
void TEnvironmentOptionForm::TagFormatDrawItem(TComboBox* Control, int Index, const TRect& Rect, TOwnerDrawState)
{
    static const char* const samples[] = {"<FONT SIZE=\"2\">", "<font size=\"2\">", "<Font Size=\"2\">",
                                          "<FONT size=\"2\">"};
    TCanvas* c = Control->Canvas();
    // The rectangle is filled first, so an index out of range shows as a blank row.
    c->FillRect(Rect);
    if (Index < 0 || Index >= Control->Items()->Count()) return;
    // A clear brush lets the text draw over the fill without painting its own background.
    c->Brush()->SetStyle(bsClear);
    c->TextOut(Rect.Left + 2, Rect.Top + 3, Control->Items()->Get(Index));
    if (Index < static_cast<int>(std::size(samples))) {
        c->Font()->SetName("ＭＳ ゴシック");
        c->TextOut(Rect.Left + 182, Rect.Top + 3, samples[Index]);
    }
}

// Files and folders ------------------------------------------------------------------------------

void TEnvironmentOptionForm::GetSplashClick(TObject*)
{
    // The dialog starts in the current image's folder with no file name preset; cancelling leaves
    // the path unchanged.
    OpenDialog->SetInitialDir(ExtractFilePath(SplashImage->Text()));
    OpenDialog->SetFilterIndex(3);
    OpenDialog->SetFileName("");
    if (OpenDialog->Execute()) SplashImage->SetText(OpenDialog->FileName());
}

void TEnvironmentOptionForm::SpeedButton1Click(TObject*)
{
    AnsiString folder;
    // The browse dialog starts at the current text, and the folder is taken only when a choice is
    // confirmed.
    if (TMain::BrowseForFolder(Handle(), folder, SusiePath->Text())) SusiePath->SetText(folder);
}

// Apply and closing ------------------------------------------------------------------------------

void TEnvironmentOptionForm::WriteSettings()
{
    // An empty extension becomes htm in the control too, so the dialog and the file agree after
    // Apply.
    if (DefaultSaveExt->Text().empty()) DefaultSaveExt->SetText("htm");
    for (const TKeySpec& k : kKeys) {
        TComponent* c = FindComponent(k.Control);
        switch (k.Kind) {
        // Check boxes are written as 1 or 0.
        case kCheck: TMain::WriteIniInteger(kIni, k.Section, k.Key, static_cast<TCheckBox*>(c)->Checked() ? 1 : 0); break;
        case kIndex: {
            const auto* r = dynamic_cast<TRadioGroup*>(c);
            // When nothing is selected, -1 is written.
            TMain::WriteIniInteger(kIni, k.Section, k.Key, r ? r->ItemIndex() : static_cast<TComboBox*>(c)->ItemIndex());
            break;
        }
        case kHistory:
            // Example: index 1 writes 10, and no selection (-1) writes 0, which ReadSettings reads
            // back as no selection.
            TMain::WriteIniInteger(kIni, k.Section, k.Key, static_cast<TRadioGroup*>(c)->ItemIndex() * 5 + 5);
            break;
        case kNumber:
            // Text that is not a number writes the entry's default, which is 2 for MatchCount.
            TMain::WriteIniInteger(kIni, k.Section, k.Key, StrToIntDef(static_cast<TControl*>(c)->Text(), k.Default));
            break;
        case kText: {
            AnsiString value = static_cast<TControl*>(c)->Text();
            // With no script in the folder there is nothing to choose: the stored name stays.
            if (c == ScriptFileName) {
                const int i = ScriptFileName->ItemIndex();
                // With no item selected, the stored name is written back unchanged.
                value = i >= 0 ? ScriptFileName->Items()->Get(i) : StoredScriptName();
            }
            TMain::WriteIniString(kIni, k.Section, k.Key, value);
            break;
        }
        }
    }
}

void TEnvironmentOptionForm::ApplyClick(TObject*)
{
    // This check must come before WriteSettings, because afterwards StoredScriptName would return
    // the new name; the message appears only when a selected script differs from the stored one.
    const int script = ScriptFileName->ItemIndex();
    if (script >= 0 && ScriptFileName->Items()->Get(script) != StoredScriptName())
        Application->MessageBox(kScriptChanged, kTitle, MB_ICONINFORMATION | MB_OK);
    WriteSettings();
    // The Susie folder is also passed to the running program, because ReadSettings shows the
    // running program's folder rather than the file's.
    if (Main && Main->AppInfo) Main->AppInfo->SetSusieFolder(SusiePath->Text());
    // The lists are saved after the single-value keys, and then the main window's class finder is
    // refreshed.
    SaveLists();
    if (Main) Main->RefreshClassFinder();
}

void TEnvironmentOptionForm::Button1Click(TObject* Sender)
{
    // Apply runs first, so OK closes the dialog only after the settings are written.
    ApplyClick(Sender);
    SetModalResult(mrOk);
}

// Cancel writes no settings; only the page index is stored, by FormClose.
void TEnvironmentOptionForm::Button2Click(TObject*) { SetModalResult(mrCancel); }

void TEnvironmentOptionForm::FormClose(TObject*, TCloseAction&)
{
    try {
        // The page index is stored on every close, whether by OK or Cancel, and only
        // EIniFileException is caught.
        TMain::WriteIniInteger(kIni, "ENVIRONMENT", "PageIndex", PageIndex());
    } catch (const EIniFileException& E) {
        // Said, but the dialog still closes: a settings file that cannot be written must not
        // keep the user in it.
        Application->ShowException(E);
    }
}

// Key handling is shared with the other settings dialogs through TMain::CloseOnEscape.
void TEnvironmentOptionForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }
