// The general settings dialog's frame and its pages of single settings, built in code.
#include "settings/UEnvironmentOption.h"

#include "vcl/StdCtrls.h"

namespace {

// The window's own sizes.
constexpr int kClientWidth = 616;
constexpr int kClientHeight = 379;
// The 22-pixel title bar that BuildFrame docks to each sheet's top, plus a 6-pixel gap, gives 28.
constexpr int kPageTop = 28;  // below a page's title bar

}  // namespace

// Creates the form's frame in code: the option tree on the left, the page control to its right,
// the three dialog buttons along the bottom and a shared open dialog. With the 616-pixel width,
// the tree spans 6 to 162 and the pages span 168 to 610, which leaves 6-pixel margins and a
// 6-pixel gap. Both end at 340, above the buttons at 347. BuildFrame must run before BuildPages,
// which looks up the sheets and fills PageTitles.
void TEnvironmentOptionForm::BuildFrame()
{
    SetName("EnvironmentOptionForm");
    SetCaption("全般的な設定");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, kClientWidth, kClientHeight);
    // Key preview lets the form receive key events before the focused control does.
    SetKeyPreview(true);

    OptionTree = new TTreeView(this);
    OptionTree->SetName("OptionTree");
    OptionTree->SetParent(this);
    OptionTree->SetBounds(6, 6, 156, 334);
    OptionTree->SetReadOnly(true);

    OptionPages = new TPageControl(this);
    OptionPages->SetName("OptionPages");
    OptionPages->SetParent(this);
    OptionPages->SetBounds(168, 6, 442, 334);
    // Sheets are added in page-number order from 0 to pgCount - 1, each with its tab hidden so the
    // page control shows no tab strip.
    for (int i = 0; i < pgCount; ++i) {
        auto* sheet = new TTabSheet(this);
        // Component names must be unique among the form's components, so each sheet, bar and label
        // carries its index.
        sheet->SetName("Page" + IntToStr(i));
        sheet->SetPageControl(OptionPages);
        sheet->SetTabVisible(false);
        // The title bar: the page's name, right-aligned on the window colour.
        auto* bar = new TPanel(this);
        bar->SetName("PageTitleBar" + IntToStr(i));
        bar->SetParent(sheet);
        bar->SetAlign(alTop);
        bar->SetHeight(22);
        bar->SetColor(clWindow);
        bar->SetBevelOuter(bvNone);
        auto* title = new TLabel(this);
        title->SetName("PageTitle" + IntToStr(i));
        title->SetParent(bar);
        // With auto-size off, the fixed 434-pixel width spans the bar, so right justification puts
        // the title at the bar's right end.
        title->SetAutoSize(false);
        title->SetAlignment(taRightJustify);
        title->SetBounds(0, 4, 434, 16);
        TFontStyles bold = fsBold;
        title->Font()->SetStyle(bold);
        // Stored by page number so BuildPages can set each title's text later.
        PageTitles[i] = title;
    }

    // Every button sits at top 347 and is 75 by 25. The lefts 369, 450 and 531 leave 6 pixels
    // between buttons and 10 pixels to the window's right edge (531 + 75 = 606).
    auto button = [this](const char* Name, const char* Caption, int Left) {
        auto* b = new TButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetParent(this);
        b->SetBounds(Left, 347, 75, 25);
        return b;
    };
    Button1 = button("Button1", "&OK", 369);
    Button2 = button("Button2", "キャンセル", 450);
    Apply = button("Apply", "適用(&A)", 531);

    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    // Pairs of description and pattern separated by "|": help and text types, programs, images,
    // and all files, in that order.
    OpenDialog->SetFilter(
        "ヘルプ(*.hlp;*.chm;*.htm;*.html;*.shtm;*.shtml;*.txt)|*.hlp;*.chm;*.htm;*.html;*.shtm;*.shtml;*.txt|"
        "実行ファイル(*.exe)|*.exe|イメージ(*.bmp;*.jpg)|*.bmp;*.jpeg;*.jpg|全てのファイル(*.*)|*.*");
}

// Fills the sheets that BuildFrame created, so it has to run after it: it sets every listed title,
// then builds each page's controls. The form owns every control; the small helpers differ only in
// which properties they set. Layout starts each page at kPageTop and stacks groups with 8-pixel
// gaps. For example, the save page's second group sits at kPageTop + 64, under a first group 56
// high.
void TEnvironmentOptionForm::BuildPages()
{
    const struct {
        TPage Number;
        const char* Title;
    } titles[] = {
        {pgSave, "保存 "},
        {pgStartup, "起動 "},
        {pgBackup, "バックアップ "},
        {pgFolders, "ディレクトリ "},
        {pgScript, "ケルヴァドールスクリプト "},
        {pgUpdateCheck, "最新情報 "},
        {pgHtmlInsert, "挿入 "},
        {pgTableFormat, "テーブルの書式 "},
        {pgHistories, "履歴とログ "},
        {pgStyleSheet, "挿入 "},
        {pgClassFinder, "クラスファインダ "},
        {pgSmartEdit, "スマートエディット "},
        {pgKeyAssist, "キー入力支援 "},
        {pgPictureBrowser, "ピクチャーブラウザ "},
        {pgBrowsing, "閲覧設定 "},
        {pgBrowserList, "ブラウザの登録 "},
        {pgMailList, "メールアドレス登録 "},
        {pgHelpList, "ヘルプ登録 "},
        {pgSpecialWords, "特殊文字設定 "},
    };
    // Each title is found by its page number, so the order of the table does not matter.
    for (const auto& t : titles) PageTitles[t.Number]->SetCaption(t.Title);

    auto place = [](TControl* C, TWinControl* Parent, int X, int Y, int W, int H) {
        C->SetParent(Parent);
        C->SetBounds(X, Y, W, H);
    };
    auto group = [&](TWinControl* Parent, const AnsiString& Name, const char* Caption, int X, int Y, int W, int H) {
        auto* g = new TGroupBox(this);
        g->SetName(Name);
        g->SetCaption(Caption);
        place(g, Parent, X, Y, W, H);
        return g;
    };
    // Check boxes default to 400 wide and are always 18 high.
    auto check = [&](TWinControl* Parent, const char* Name, const char* Caption, int X, int Y, int W = 400) {
        auto* c = new TCheckBox(this);
        c->SetName(Name);
        c->SetCaption(Caption);
        place(c, Parent, X, Y, W, 18);
        return c;
    };
    // Items are added in list order, so an item's index in the group is its position in the
    // initializer list. Columns spreads them out: the style-sheet indent choice puts five items in
    // three columns, which makes two rows.
    auto radio = [&](TWinControl* Parent, const char* Name, const char* Caption,
                     std::initializer_list<const char*> Items, int X, int Y, int W, int H, int Columns = 1) {
        auto* r = new TRadioGroup(this);
        r->SetName(Name);
        r->SetCaption(Caption);
        r->SetColumns(Columns);
        for (const char* i : Items) r->Items()->Add(i);
        place(r, Parent, X, Y, W, H);
        return r;
    };
    // Only the position is set, so the label keeps whatever size its own defaults give it.
    auto label = [&](TWinControl* Parent, const AnsiString& Name, const char* Caption, int X, int Y) {
        auto* l = new TLabel(this);
        l->SetName(Name);
        l->SetCaption(Caption);
        l->SetParent(Parent);
        l->SetLeft(X);
        l->SetTop(Y);
        return l;
    };
    auto edit = [&](TWinControl* Parent, const char* Name, int X, int Y, int W) {
        auto* e = new TEdit(this);
        e->SetName(Name);
        place(e, Parent, X, Y, W, 21);
        return e;
    };
    auto button = [&](TWinControl* Parent, const char* Name, const char* Caption, int X, int Y) {
        auto* b = new TButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        place(b, Parent, X, Y, 56, 23);
        return b;
    };
    // Texts that explain a group, one label per line.
    auto lines = [&](TWinControl* Parent, const AnsiString& Name, std::initializer_list<const char*> Lines, int X,
                     int Y) {
        // Each line goes 16 pixels below the last and gets the base name plus its index. Three
        // lines given at Y = 20 land at 20, 36 and 52 and are named RestoreText0 to RestoreText2
        // on the backup page.
        int n = 0;
        for (const char* l : Lines) {
            label(Parent, Name + IntToStr(n), l, X, Y + 16 * n);
            ++n;
        }
    };

    // Save
    TTabSheet* p = Page(pgSave);
    DefaultExt = group(p, "DefaultExt", "デフォルト保存拡張子", 8, kPageTop, 424, 56);
    DefaultSaveExt = new TComboBox(this);
    DefaultSaveExt->SetName("DefaultSaveExt");
    // The box starts with three suggested extensions.
    for (const char* e : {"htm", "html", "txt"}) DefaultSaveExt->Items()->Add(e);
    place(DefaultSaveExt, DefaultExt, 16, 22, 120, 21);
    TGroupBox* g = group(p, "SaveDetails", "詳細設定", 8, kPageTop + 64, 424, 50);
    TrimWhenSave = check(g, "TrimWhenSave", "保存時に行末の半角スペースを取り除く(&E)", 16, 22);

    // Start-up
    p = Page(pgStartup);
    g = group(p, "BootGroup", "起動設定", 8, kPageTop, 424, 70);
    RestoreTabs = check(g, "RestoreTabs", "前回開いていたタブを復元する(&T)", 16, 20);
    // Indented to 32, under the box at 16, to show that it belongs to RestoreTabs; the same
    // indenting marks the nested debug boxes at 32 and 48.
    RestoreLastTab = check(g, "RestoreLastTab", "最後に編集していたタブだけを復元する(&O)", 32, 42);
    g = group(p, "SplashGroup", "スプラッシュスクリーン", 8, kPageTop + 78, 424, 126);
    ShowSplash = check(g, "ShowSplash", "スプラッシュウインドウを表示(&S)", 16, 20);
    label(g, "SplashImageLabel", "使用するスクリーンイメージ:", 32, 46);
    SplashImage = edit(g, "SplashImage", 32, 64, 318);
    GetSplash = button(g, "GetSplash", "参照", 356, 63);
    label(g, "SplashNote", "※無効なファイルを指定した場合はデフォルトイメージ", 32, 94);

    // Backup
    p = Page(pgBackup);
    BackUp = radio(p, "BackUp", "バックアップの設定", {"無効(&V)", "２重化バックアップ(&W)", "遅延バックアップ(&D)"}, 8,
                   kPageTop, 424, 90);
    g = group(p, "RestoreGroup", "ファイル復元機能", 8, kPageTop + 98, 424, 110);
    lines(g, "RestoreText",
          {"ケルヴァドールが何らかの理由で強制終了した時に、", "自動バックアップされたファイルを元に復元を試みます。",
           "有効に設定されることを強くお奨めします。"},
          16, 20);
    AutoBackup = check(g, "AutoBackup", "有効(&A)", 16, 74);

    // Folders
    p = Page(pgFolders);
    g = group(p, "DirectoryGroup", "ディレクトリ", 8, kPageTop, 424, 60);
    label(g, "SusiePathLabel", "Susie &PLUG-IN:", 16, 26);
    SusiePath = edit(g, "SusiePath", 112, 22, 240);
    SpeedButton1 = button(g, "SpeedButton1", "参照", 358, 21);

    // Script
    p = Page(pgScript);
    g = group(p, "CoreScriptGroup", "使用するコアスクリプト", 8, kPageTop, 424, 52);
    ScriptFileName = new TComboBox(this);
    ScriptFileName->SetName("ScriptFileName");
    // The drop-down list style allows only listed entries to be chosen, not typed.
    ScriptFileName->SetStyle(csDropDownList);
    place(ScriptFileName, g, 16, 20, 200, 21);
    FColorViewStyle = radio(p, "FColorViewStyle", " MenuColorList() 表示スタイル", {"標準", "カラーコード", "コメント"},
                            8, kPageTop + 58, 424, 46, 3);
    g = group(p, "DebugGroup", "デバッグ", 8, kPageTop + 110, 424, 180);
    label(g, "DebugText", "定義ファイル作者の方以外は設定を変更する必要はありません。", 16, 20);
    MenuInitFull = check(g, "MenuInitFull", "メニュー構造をフル初期化(&S)", 16, 42);
    ResetErrorLog = check(g, "ResetErrorLog", "エラーログは起動時に毎回リセットする(&E)", 16, 64);
    BootScriptAssist = check(g, "BootScriptAssist", "エラーを検出したら自動的にアシストを起動(&D)", 16, 86);
    AssistBringsToTop = check(g, "AssistBringsToTop", "エラーを検出したらアシストを最前面に表示(&S)", 32, 108);
    IgnoreVagueErr = check(g, "IgnoreVagueErr", "警告の時は最前面表示を無効化(&A)", 48, 130);

    // Update check
    p = Page(pgUpdateCheck);
    g = group(p, "NewsboxGroup", "インフォメーションストア Newsbox の設定", 8, kPageTop, 424, 80);
    label(g, "ServerNameLabel", "サーバー名(&S):", 16, 24);
    ServerName = edit(g, "ServerName", 112, 20, 296);
    label(g, "StoreNameLabel", "ファイル名(&N):", 16, 52);
    StoreName = edit(g, "StoreName", 112, 48, 296);
    // Both server fields are shown but cannot be edited.
    ServerName->SetEnabled(false);
    StoreName->SetEnabled(false);
    g = group(p, "VersionGroup", "最新バージョンの確認", 8, kPageTop + 88, 424, 110);
    lines(g, "VersionText",
          {"起動時に最新バージョンをサーバーにチェックしに行き、", "バージョンアップが可能であればお知らせする機能です。",
           "使用を推奨する機能です。"},
          16, 20);
    VersionCheck = check(g, "VersionCheck", "有効(&V)", 16, 74);
    label(p, "UpdateCheckNote", "Windowx XP をお使いの場合、情報の取得に失敗する場合があります。", 8, kPageTop + 208);

    // HTML insertion
    p = Page(pgHtmlInsert);
    const struct {
        TCheckBox** Box;
        const char* Name;
        const char* Caption;
    } inserts[] = {
        {&GenRelPathWithMark, "GenRelPathWithMark", "同階層から始まるパスの先頭に ./ を付加(&T)"},
        {&DivCentering, "DivCentering", "センタリングには <DIV> を使用(&C)"},
        {&CloseP, "CloseP", "段落 <P> に終了タグを付ける(&P)"},
        {&ReturnWithBR, "ReturnWithBR", "改行 <BR> の挿入時に改行(&B)"},
        {&CloseLI, "CloseLI", "項目 <LI>  に終了タグを付ける(&L)"},
        {&ColorCodeStyle, "ColorCodeStyle", "カラーコードは全て小文字で生成する(&L)"},
        {&UseColorName, "UseColorName", "カラーコードはカラーネームに優先的に変換(&N)"},
        {&textJavaScript, "textJavaScript", "JavaScript <SCRIPT> タグ text/JavaScript で挿入(&J)"},
    };
    // Eight boxes 24 pixels apart leave y at kPageTop + 192, so the format group starts 4 pixels
    // below the last box's row.
    int y = kPageTop;
    for (const auto& c : inserts) {
        *c.Box = check(p, c.Name, c.Caption, 16, y);
        y += 24;
    }
    g = group(p, "TagFormatGroup", "挿入書式", 8, y + 4, 424, 56);
    TagFormat = new TComboBox(this);
    TagFormat->SetName("TagFormat");
    // Owner-drawn with fixed 18-pixel items; each item is painted by TagFormatDrawItem through the
    // OnDrawItem handler below.
    TagFormat->SetStyle(csOwnerDrawFixed);
    TagFormat->SetItemHeight(18);
    for (const char* f : {"大文字", "小文字", "先頭のみ大文字", "要素は大文字で属性は小文字"}) TagFormat->Items()->Add(f);
    place(TagFormat, g, 16, 22, 392, 24);
    TagFormat->OnDrawItem = [this](TComboBox* c, int i, const TRect& r, TOwnerDrawState s) {
        TagFormatDrawItem(c, i, r, s);
    };

    // Table format
    TableSourceType = radio(Page(pgTableFormat), "TableSourceType", "テーブル自動生成の書式",
                            {"インデントなし", "<TR>インデント", "<TD>インデント", "<TR><TD>インデント１",
                             "<TR><TD>インデント２"},
                            8, kPageTop, 424, 140);

    // Histories
    p = Page(pgHistories);
    // Four columns keep all four count choices on one row; the same layout is used for the
    // re-insert history below.
    ColorCodeLogMax = radio(p, "ColorCodeLogMax", "お気に入りの色の最大表示数", {"5", "10", "15", "20"}, 8, kPageTop,
                            424, 46, 4);
    InsertTagLogMax = radio(p, "InsertTagLogMax", "再挿入の最大履歴数", {"5", "10", "15", "20"}, 8, kPageTop + 54, 424,
                            46, 4);

    // Style sheet
    p = Page(pgStyleSheet);
    CssModifyStyle = radio(p, "CssModifyStyle", "セレクタの生成書式",
                           {"１行に納める(&S)", "属性ごとに改行（複数行）(&C)"}, 8, kPageTop, 424, 64);
    g = group(p, "MultiLineGroup", "複数行生成の詳細設定", 8, kPageTop + 72, 424, 200);
    IndentAttr = check(g, "IndentAttr", "各要素の先頭をインデント(&I)", 16, 20);
    IndentType = radio(g, "IndentType", "", {"半角１(&O)", "半角２(&S)", "半角３(&T)", "半角４(&F)", "タブ(T)"}, 32, 42,
                       376, 70, 3);
    EmptySelector = check(g, "EmptySelector", "空セレクタは１行に納める(&E)", 16, 124);
    OneLine = check(g, "OneLine", "属性が１つの場合は１行に納める(&L)", 16, 148);

    // Class finder
    p = Page(pgClassFinder);
    ClassTreeViewMode = radio(p, "ClassTreeViewMode", "表示方法", {"詳細表示", "一覧表示"}, 8, kPageTop, 424, 46, 2);
    g = group(p, "ClassFinderDetails", "詳細設定", 8, kPageTop + 54, 424, 96);
    AutoRecheck = check(g, "AutoRecheck", "編集中ファイルの切替、保存による自動更新を行う(&R)", 16, 20);
    WClickJump = check(g, "WClickJump", "ダブルクリックで定義箇所にジャンプ(&J)", 16, 44);
    PreviewWrap = check(g, "PreviewWrap", "プレビューテキストを右端折り返し(&R)", 16, 68);

    // Smart edit
    p = Page(pgSmartEdit);
    UseSmartEdit = check(p, "UseSmartEdit", "スマートエディット - タグ入力補完機能を使用する(&A)", 16, kPageTop);
    g = group(p, "SmartEditDetails", "詳細設定", 8, kPageTop + 28, 424, 120);
    AutoShow = check(g, "AutoShow", "タグの入力を監視して自動的に表示(&T)", 16, 20);
    SelectOne = check(g, "SelectOne", "項目を選択した状態で起動(&S)", 16, 44);
    SelectAttr = check(g, "SelectAttr", "属性の上で起動した時はその属性を初期選択項目にする(&A)", 16, 68);
    CloseTag = check(g, "CloseTag", "終了タグの自動補完(&C)", 16, 92);

    // Key assist
    p = Page(pgKeyAssist);
    UseKeyAssist = check(p, "UseKeyAssist", "キー入力支援を使用(&A)", 16, kPageTop);
    MatchCountLabel = label(p, "MatchCountLabel", "起動文字数(&C):", 32, kPageTop + 30);
    MatchCount = edit(p, "MatchCount", 130, kPageTop + 26, 60);
    label(p, "AssistListLabel", "入力支援対象(&T):", 32, kPageTop + 58);
    // The assist list is a memo that fills the rest of the page below its label.
    AssistList = new TMemo(this);
    AssistList->SetName("AssistList");
    place(AssistList, p, 32, kPageTop + 76, 400, 218);

    // Picture browser
    g = group(Page(pgPictureBrowser), "PictureBrowserDetails", "詳細設定", 8, kPageTop, 424, 50);
    SingleClick = check(g, "SingleClick", "シングルクリックで画像を開く(&S)", 16, 22);

    // Browsing
    BrowseStyle = radio(Page(pgBrowsing), "BrowseStyle", "閲覧方法",
                        {"通常閲覧[未保存ファイルでもそのまま開きます](&D)", "一時ファイルを作成して閲覧(&T)",
                         "常に保存処理後に閲覧(&S)"},
                        8, kPageTop, 424, 90);
}
