// The main window's Make menu: its submenus and commands with their pictures, and the commands that insert fixed and option-driven tags, the STYLE and SCRIPT elements, lists and history buttons.
#include <algorithm>
#include <map>

#include "app/UMain.h"
#include "app/UPictureStore.h"
#include "editor/VEditor.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/ImgList.h"

namespace {

// The settings file that the option-driven commands below read; ReadIniInteger resolves a name
// without a leading path delimiter against the program folder.
const char* const kIni = "Kelvadore.ini";

using THandler = void (TMain::*)(TObject*);

// Builds a shortcut by OR-ing the Ctrl flag with the key's character code, so Ctrl('B') is scCtrl
// | 66. Going through unsigned char keeps a character above 127 from sign-extending into the flag
// bits.
constexpr TShortCut Ctrl(char K) { return static_cast<TShortCut>(scCtrl | static_cast<unsigned char>(K)); }
// Zero means no shortcut; BuildMakeMenu sets a shortcut only when Key is non-zero.
constexpr TShortCut kNone = 0;
// The line-break command's key, built like Ctrl but with the Shift flag and the Enter key code.
constexpr TShortCut kShiftEnter = static_cast<TShortCut>(scShift | VK_RETURN);

// The submenus in menu order; SeparatorAfter puts a line below one.
struct TSubmenu {
    // Both the menu item's component name and the key that the commands' Menu field is looked up
    // by.
    const char* Name;
    const char* Caption;
    // Adds an unnamed "-" item after this submenu, which the menu shows as a dividing line.
    bool SeparatorAfter;
};
// Hp_Frame is not in this table: BuildMakeMenu creates it inside Hp_All. The special-character
// submenu also comes from BuildMakeMenu, placed after Hp_Logic.
const TSubmenu kSubmenus[] = {
    {"Hp_Style", "スタイルシート(&C)         ", false},
    {"Hp_JavaScript", "ジャバスクリプト(&J)", true},
    {"Hp_All", "全体の設定(&W)", true},
    {"Hp_Font", "文字修飾(&E)", false},
    {"Hp_Logic", "論理修飾(&R)", false},
    {"Hp_List", "箇条書き(&S)", true},
    {"Hp_Layout", "レイアウト(&A)", false},
    {"Hp_Object", "オブジェクト(&F)", true},
    {"Hp_Table", "テーブル(&Z)", false},
    {"Hp_Form", "フォーム(&X)", true},
    {"Hp_Other", "その他(&V)", false},
};

// The commands by submenu, in menu order; Icon is the item's Tag, its picture in HtmlButtonList.
struct TMakeCommand {
    // Must be a Name in kSubmenus or "Hp_Frame". Otherwise menus.at in BuildMakeMenu and
    // colours.at in DrawPictures throw std::out_of_range.
    const char* Menu;
    const char* Name;
    const char* Caption;
    TShortCut Key;
    // Must be below kPictureCount, because DrawPictures adds only that many pictures. Commands may
    // share a number, as the JavaScript builders share 56.
    int Icon;
    // Called on the main window through a capture in the item's OnClick, so each handler must take
    // the TObject* sender.
    THandler Handler;
};
// Within one Menu value, rows are added in table order, so moving a row moves its item. Hp_Frame
// rows come first, but their submenu already exists inside Hp_All by the time commands are added.
const TMakeCommand kCommands[] = {
    // Hp_Style
    {"Hp_Style", "BuildStyle", "セレクタの作成(&M)", kNone, 7, &TMain::BuildStyleClick},
    {"Hp_Style", "TagStyleCss", "スタイル要素 <STYLE>", kNone, 4, &TMain::TagStyleCssClick},
    {"Hp_Style", "TagDivCss", "ブロック要素 <DIV>", kNone, 5, &TMain::TagDivCssClick},
    {"Hp_Style", "TagSpanCss", "インライン要素 <SPAN>", kNone, 6, &TMain::TagSpanCssClick},
    {"Hp_Style", "TagLinkCss", "外部スタイルの参照 <LINK>", kNone, 3, &TMain::TagLinkCssClick},
    // Hp_JavaScript
    {"Hp_JavaScript", "TagScript", "スクリプト要素 <SCRIPT>", kNone, 54, &TMain::TagScriptClick},
    {"Hp_JavaScript", "TagNoscript", "スクリプト無効時の対応 <NOSCRIPT>", kNone, 55, &TMain::TagNoscriptClick},
    {"Hp_JavaScript", "BuildScriptRoleOver", "画像のロールオーバー効果(&R)", kNone, 56, &TMain::BuildScriptRoleOverClick},
    {"Hp_JavaScript", "BuildScriptOpenWindow", "新しいウインドウを開く&O)", kNone, 56, &TMain::BuildScriptOpenWindowClick},
    {"Hp_JavaScript", "BuildScriptHistoryBack", "履歴を戻るボタン(&B)", kNone, 56, &TMain::BuildScriptHistoryBackClick},
    {"Hp_JavaScript", "BuildScriptHistoryForward", "履歴を進むボタン(&N)", kNone, 56, &TMain::BuildScriptHistoryForwardClick},
    {"Hp_JavaScript", "BuildScriptStatusMsg", "ステータスバーを流れるメッセージ(&S)", kNone, 56, &TMain::BuildScriptStatusMsgClick},
    // Hp_All
    {"Hp_Frame", "TagFrameset", "フレームの宣言 <FRAMESET>", kNone, 8, &TMain::TagFramesetClick},
    {"Hp_Frame", "TagFrame", "表示ファイルの設定 <FRAME>", kNone, 9, &TMain::TagFrameClick},
    {"Hp_Frame", "TagNoframes", "フレーム未対応ブラウザのための設定 <NOFRAMES>", kNone, 10, &TMain::TagNoframesClick},
    {"Hp_Frame", "TagIframe", "インラインフレームの作成 <IFRAME>", kNone, 11, &TMain::TagIframeClick},
    {"Hp_Frame", "BuildFrame", "フレームの作成(&F)", kNone, 12, &TMain::BuildFrameClick},
    {"Hp_All", "BuildDocument", "ドキュメント定義(&D)", kNone, 13, &TMain::BuildDocumentClick},
    {"Hp_All", "TagHead", "ドキュメントの情報 <HEAD>", kNone, 14, &TMain::TagHeadClick},
    {"Hp_All", "TagBody", "背景設定 <BODY>", kNone, 15, &TMain::TagBodyClick},
    {"Hp_All", "TagTitle", "タイトル <TITLE>", kNone, 16, &TMain::TagTitleClick},
    {"Hp_All", "TagDoctype", "ドキュメントタイプスイッチ <!DOCTYPE>", kNone, 40, &TMain::TagDoctypeClick},
    {"Hp_All", "TagMetaInfo", "メタ情報 <META>", kNone, 19, &TMain::TagMetaInfoClick},
    {"Hp_All", "TagMetaChar", "文字コード <META>", kNone, 18, &TMain::TagMetaCharClick},
    {"Hp_All", "TagAutoReload", "自動再読込 <META>", kNone, 22, &TMain::TagAutoReloadClick},
    {"Hp_All", "TagBase", "基準URL <BASE>", kNone, 20, &TMain::TagBaseClick},
    {"Hp_All", "TagBasefont", "ベースフォント <BASEFONT>", kNone, 17, &TMain::TagBasefontClick},
    {"Hp_All", "TagLink", "ドキュメントの関係定義 <LINK>", kNone, 21, &TMain::TagLinkClick},
    // Hp_Font
    {"Hp_Font", "SetFont", "文字の変更 <FONT>", kNone, 23, &TMain::SetFontClick},
    {"Hp_Font", "SetHeading", "見出し文字 <H>", kNone, 24, &TMain::SetHeadingClick},
    {"Hp_Font", "TagB", "強調 <B>", Ctrl('B'), 25, &TMain::TagBClick},
    {"Hp_Font", "TagI", "斜体 <I>", Ctrl('I'), 26, &TMain::TagIClick},
    {"Hp_Font", "TagU", "下線 <U>", Ctrl('U'), 27, &TMain::TagUClick},
    {"Hp_Font", "TagTT", "等幅 <TT>", kNone, 28, &TMain::TagTTClick},
    {"Hp_Font", "TagBlink", "点滅 <BLINK>", kNone, 29, &TMain::TagBlinkClick},
    {"Hp_Font", "BuildGradationStr", "グラデーション文字(&G)", kNone, 39, &TMain::BuildGradationStrClick},
    {"Hp_Font", "TagS", "取消線 <S>", kNone, 30, &TMain::TagSClick},
    {"Hp_Font", "SetStrike", "取消線 <STRIKE>", kNone, 31, &TMain::SetStrikeClick},
    {"Hp_Font", "TagEM", "強調 <EM>", kNone, 32, &TMain::TagEMClick},
    {"Hp_Font", "TagStrong", "強調 <STRONG>", kNone, 33, &TMain::TagStrongClick},
    {"Hp_Font", "TagSup", "上付文字 <SUP>", kNone, 34, &TMain::TagSupClick},
    {"Hp_Font", "TagSub", "下付文字 <SUB>", kNone, 35, &TMain::TagSubClick},
    {"Hp_Font", "TagBig", "大きめ文字 <BIG>", kNone, 36, &TMain::TagBigClick},
    {"Hp_Font", "TagSmall", "小さめ文字 <SMALL>", kNone, 37, &TMain::TagSmallClick},
    {"Hp_Font", "TagRuby", "ルビ <RUBY>", kNone, 38, &TMain::TagRubyClick},
    // Hp_Logic
    {"Hp_Logic", "TagQ", "短い引用 <Q>", kNone, 41, &TMain::TagQClick},
    {"Hp_Logic", "TagBlockQuote", "長い引用 <BLOCKQUOTE>", kNone, 42, &TMain::TagBlockQuoteClick},
    {"Hp_Logic", "TagAddress", "連絡先 <ADDRESS>", kNone, 43, &TMain::TagAddressClick},
    {"Hp_Logic", "TagCode", "プログラムコード <CODE>", kNone, 44, &TMain::TagCodeClick},
    {"Hp_Logic", "TagVar", "変数や引数 <VAR>", kNone, 45, &TMain::TagVarClick},
    {"Hp_Logic", "TagKBD", "入力文字 <KBD>", kNone, 46, &TMain::TagKBDClick},
    {"Hp_Logic", "TagSamp", "出力サンプル <SAMP>", kNone, 47, &TMain::TagSampClick},
    {"Hp_Logic", "TagCite", "参照や出典 <CITE>", kNone, 48, &TMain::TagCiteClick},
    {"Hp_Logic", "TagDFN", "定義語 <DFN>", kNone, 49, &TMain::TagDFNClick},
    {"Hp_Logic", "TagINS", "追加を表す <INS>", kNone, 50, &TMain::TagINSClick},
    {"Hp_Logic", "TagDEL", "削除を表す <DEL>", kNone, 51, &TMain::TagDELClick},
    {"Hp_Logic", "TagAbbr", "略語 <ABBR>", kNone, 52, &TMain::TagAbbrClick},
    {"Hp_Logic", "TagAcronym", "頭字語 <ACRONYM>", kNone, 53, &TMain::TagAcronymClick},
    // Hp_List
    {"Hp_List", "TagUL", "マークリスト <UL>", kNone, 57, &TMain::TagULClick},
    {"Hp_List", "TagOL", "数値リスト <OL>", kNone, 58, &TMain::TagOLClick},
    {"Hp_List", "TagDL", "用語解説リスト <DL>", kNone, 59, &TMain::TagDLClick},
    {"Hp_List", "TagLI", "標準項目 <LI>", kNone, 60, &TMain::TagLIClick},
    {"Hp_List", "TagDT", "用語 <DT>", kNone, 61, &TMain::TagDTClick},
    {"Hp_List", "TagDD", "解説 <DD>", kNone, 62, &TMain::TagDDClick},
    {"Hp_List", "BuildList", "リストの作成(&D)", kNone, 63, &TMain::BuildListClick},
    // Hp_Layout
    {"Hp_Layout", "TagBR", "改行 <BR>", kShiftEnter, 64, &TMain::TagBRClick},
    {"Hp_Layout", "TagNoBr", "改行の無効化 <NOBR>", kNone, 65, &TMain::TagNoBrClick},
    {"Hp_Layout", "TagWBR", "改行が無効化された中での改行 <WBR>", kNone, 66, &TMain::TagWBRClick},
    {"Hp_Layout", "TagP", "段落 <P>", Ctrl('P'), 67, &TMain::TagPClick},
    {"Hp_Layout", "TagDivLeft", "左寄せ(&L)", kNone, 68, &TMain::TagDivLeftClick},
    {"Hp_Layout", "TagCenter", "センタリング(&T)", kNone, 69, &TMain::TagCenterClick},
    {"Hp_Layout", "TagDivRight", "右寄せ(&R)", kNone, 70, &TMain::TagDivRightClick},
    {"Hp_Layout", "TagHr", "罫線 <HR>", kNone, 71, &TMain::TagHrClick},
    {"Hp_Layout", "TagDiv", "ブロック要素 <DIV>", kNone, 72, &TMain::TagDivClick},
    {"Hp_Layout", "TagSpan", "インライン要素 <SPAN>", kNone, 73, &TMain::TagSpanClick},
    {"Hp_Layout", "TagClearBr", "回り込み解除(&C)", kNone, 74, &TMain::TagClearBrClick},
    {"Hp_Layout", "TagPre", "空白や改行をそのまま表示 <PRE>", kNone, 75, &TMain::TagPreClick},
    {"Hp_Layout", "TagComment", "コメント文(&J)", kNone, 76, &TMain::TagCommentClick},
    // Hp_Object
    {"Hp_Object", "TagA", "リンクの作成(&F)", kNone, 77, &TMain::TagAClick},
    {"Hp_Object", "TagSetAnchor", "アンカーの設置(&A)", kNone, 78, &TMain::TagSetAnchorClick},
    {"Hp_Object", "TagImg", "画像 <IMG>", kNone, 79, &TMain::TagImgClick},
    {"Hp_Object", "BuildMap", "クリッカブルマップの作成(&C)", kNone, 80, &TMain::BuildMapClick},
    {"Hp_Object", "TagArea", "エリアの作成 <AREA>", kNone, 81, &TMain::TagAreaClick},
    {"Hp_Object", "TagApplet", "ジャバアプレット <APPLET>", kNone, 82, &TMain::TagAppletClick},
    {"Hp_Object", "TagObject", "オブジェクト <OBJECT>", kNone, 83, &TMain::TagObjectClick},
    {"Hp_Object", "TagEmbed", "プラグイン <EMBED>", kNone, 84, &TMain::TagEmbedClick},
    // Hp_Table
    {"Hp_Table", "BuildTable", "テーブルの簡単作成(&T)", kNone, 85, &TMain::BuildTableClick},
    {"Hp_Table", "TagTable", "テーブル領域の宣言 <TABLE>", kNone, 86, &TMain::TagTableClick},
    {"Hp_Table", "TagTr", "行の定義 <TR>", kNone, 87, &TMain::TagTrClick},
    {"Hp_Table", "TagTd", "セルの定義 <TD>", kNone, 89, &TMain::TagTdClick},
    {"Hp_Table", "TagTh", "セルの定義 <TH>", kNone, 88, &TMain::TagThClick},
    {"Hp_Table", "BuildTableEx", "テーブルの作成(&W)", kNone, 0, &TMain::BuildTableExClick},
    // Hp_Form
    {"Hp_Form", "TagForm", "フォーム領域の宣言 <FORM>", kNone, 90, &TMain::TagFormClick},
    {"Hp_Form", "TagInputText", "単行入力フィールド(&S)", kNone, 91, &TMain::TagInputTextClick},
    {"Hp_Form", "TagTextarea", "複数行入力フィールド <TEXTAREA>", kNone, 92, &TMain::TagTextareaClick},
    {"Hp_Form", "TagInputPassword", "パスワード入力フィールド(&P)", kNone, 93, &TMain::TagInputPasswordClick},
    {"Hp_Form", "TagInputCheckbox", "チェックボックス(&C)", kNone, 94, &TMain::TagInputCheckboxClick},
    {"Hp_Form", "TagInputRadio", "ラジオボタン(&R)", kNone, 95, &TMain::TagInputRadioClick},
    {"Hp_Form", "TagLabel", "ラベル <LABEL>", kNone, 110, &TMain::TagLabelClick},
    {"Hp_Form", "TagSelect", "コンボボックス(&K)", kNone, 96, &TMain::TagSelectClick},
    {"Hp_Form", "TagSelectMultiple", "リストボックス(&L)", kNone, 97, &TMain::TagSelectMultipleClick},
    {"Hp_Form", "TagOption", "選択ボックスのアイテム <OPTION>", kNone, 98, &TMain::TagOptionClick},
    {"Hp_Form", "TagInputHidden", "隠しフィールド(&H)", kNone, 99, &TMain::TagInputHiddenClick},
    {"Hp_Form", "TagButton", "カスタムボタン <BUTTON>", kNone, 100, &TMain::TagButtonClick},
    {"Hp_Form", "TagInputImage", "画像ボタン(&I)", kNone, 101, &TMain::TagInputImageClick},
    {"Hp_Form", "TagInputButton", "汎用ボタン(&B)", kNone, 102, &TMain::TagInputButtonClick},
    {"Hp_Form", "TagInputSubmit", "送信ボタン(&T)", kNone, 103, &TMain::TagInputSubmitClick},
    {"Hp_Form", "TagInputReset", "リセットボタン(&R)", kNone, 104, &TMain::TagInputResetClick},
    {"Hp_Form", "TagInputFile", "ファイル選択ダイアログ(&F)", kNone, 105, &TMain::TagInputFileClick},
    {"Hp_Form", "TagFieldset", "項目のグループ化 <FIELDSET>", kNone, 106, &TMain::TagFieldsetClick},
    {"Hp_Form", "TagLegend", "グループタイトル <LEGEND>", kNone, 107, &TMain::TagLegendClick},
    // Hp_Other
    {"Hp_Other", "TagMarquee", "文字のスクロール <MARQUEE>", kNone, 108, &TMain::TagMarqueeClick},
    {"Hp_Other", "TagBgsound", "音楽の再生 <BGSOUND>", kNone, 109, &TMain::TagBgsoundClick},
};

// Must stay above the largest Icon in kCommands, which is 110 for TagLabel. Any number that no
// command claims still gets a grey plate with no label, so later indexes stay aligned.
constexpr int kPictureCount = 111;  // pictures 0 to 110

// A picture per icon number: a coloured tag by submenu that carries the element's first letters
// (or the command's), drawn here because the program has no picture files of its own.
void DrawPictures(TImageList* List)
{
    // The default look, used for an icon number that no command and no preset claims.
    struct TLook {
        AnsiString Label;
        TColor Color = clGray;
    };
    // Hp_Frame has the same colour as Hp_All, so a frame command's plate matches the submenu it
    // sits in.
    const std::map<AnsiString, TColor> colours = {
        {"Hp_Style", 0x808000},  {"Hp_JavaScript", 0x007080}, {"Hp_Frame", 0x804000}, {"Hp_All", 0x804000},
        {"Hp_Font", 0x000090},   {"Hp_Logic", 0x800080},      {"Hp_List", 0x008000},  {"Hp_Layout", 0xA05000},
        {"Hp_Object", 0x0050C0}, {"Hp_Table", 0x606000},      {"Hp_Form", 0x204080},  {"Hp_Other", 0x606060},
    };
    // Icons 1 and 2 belong to the user-tag list and the inserted-tag log, which are not in
    // kCommands. Presetting them also keeps the loop from overwriting them.
    std::map<int, TLook> looks = {{1, {"ユ", 0x006000}}, {2, {"歴", 0x505050}}};
    for (const TMakeCommand& c : kCommands) {
        // The first command with a given icon number sets its label. Every later command that
        // shares the number reuses that picture.
        if (looks.count(c.Icon)) continue;
        const std::string_view caption = c.Caption;
        AnsiString label;
        // A caption with an element in angle brackets takes up to three capitals from inside the
        // brackets. "強調 <STRONG>" gives "STR", "<!DOCTYPE>" gives "DOC" because '!' is skipped,
        // and "<H>" gives "H".
        const size_t lt = caption.find('<'), gt = caption.find('>');
        if (lt != std::string_view::npos && gt != std::string_view::npos && lt < gt) {
            // Only ASCII capitals count, so the bytes of Japanese text and lowercase letters never
            // enter a label.
            for (char ch : caption.substr(lt + 1, gt - lt - 1))
                if (ch >= 'A' && ch <= 'Z' && label.size() < 3) label += ch;
        } else {
            // With no bracketed element, the label comes from the command name instead.
            std::string_view name = c.Name;
            // The prefixes are tried in this order, and each is stripped at most once.
            // "BuildScriptRoleOver" loses "Build" and then "Script", leaving "RoleOver". A name
            // that is only a prefix keeps it because of the size check.
            for (const char* prefix : {"Build", "Tag", "Set", "Script"})
                if (htmltext::StartsWith(name, prefix) && name.size() > std::string_view(prefix).size())
                    name.remove_prefix(std::string_view(prefix).size());
            // Up to two capitals from the stripped name: "RoleOver" gives "RO" (picture 56), and
            // "DivLeft" gives "DL".
            for (char ch : name)
                if (ch >= 'A' && ch <= 'Z' && label.size() < 2) label += ch;
            // With fewer than two capitals, the first two characters are used instead. "Center"
            // gives "Ce" rather than "C", and "TagSetAnchor" strips to "Anchor" and gives "An". A
            // one-letter name such as "A" stays "A".
            if (label.size() < 2) label = AnsiString(name.substr(0, 2));
        }
        // The plate colour follows the command's submenu, not the icon number.
        looks[c.Icon] = {label, colours.at(c.Menu)};
    }
    // Adds exactly kPictureCount pictures in index order, so picture i lands at image index i.
    // That is the number each item's Tag and ImageIndex name.
    for (int i = 0; i < kPictureCount; ++i) {
        const TLook look = looks.count(i) ? looks[i] : TLook{};
        TMain::AddLabelPicture(List, look.Label, look.Color);
    }
}

}  // namespace

// Builds the pictures, puts the Make menu on the bar and fills it. Created items are owned by the
// main window.
void TMain::BuildMakeMenu()
{
    // Creates one item under Parent. An empty name leaves the item unnamed; separators and the
    // placeholder use that. The item is returned so a caller can chain OnClick or SetEnabled.
    auto add = [this](TMenuItem* Parent, const char* Name, const char* Caption) {
        auto* m = new TMenuItem(this);
        if (*Name) m->SetName(Name);
        m->SetCaption(Caption);
        Parent->Add(m);
        return m;
    };
    // The list has to be filled before the items, whose ImageIndex values point into it; it is
    // owned by the main window.
    HtmlButtonList = new TImageList(this);
    HtmlButtonList->SetName("HtmlButtonList");
    DrawPictures(HtmlButtonList);

    TMenuItem* bar = MainMenu->Items();
    MakeMenu = new TMenuItem(this);
    MakeMenu->SetName("MakeMenu");
    MakeMenu->SetCaption("作成(&M)");
    // Puts the Make menu just after the Find menu. If FindMenu is not on the bar, IndexOf gives -1
    // and the menu goes first.
    bar->Insert(bar->IndexOf(FindMenu) + 1, MakeMenu);
    MakeMenu->SetSubMenuImages(HtmlButtonList);
    // Like add, but also sets the icon number as both Tag and ImageIndex, in the same way the
    // command loop does for its items.
    auto list = [&](const char* Name, const char* Caption, int Icon) {
        TMenuItem* m = add(MakeMenu, Name, Caption);
        m->Tag = Icon;
        m->SetImageIndex(Icon);
        return m;
    };
    // Lists that other parts fill when the menu opens: the user tags, the inserted-tag log after
    // its clearing command, the character entities.
    list("UserTagMainMenu", "ユーザータグ(&U)", 1);
    // The log submenu starts with its clearing command and a separator. The log entries that other
    // parts add go below them.
    TMenuItem* log = list("InsertTagLogMenu", "最近挿入したタグ(&R)", 2);
    add(log, "ClearInsertTagLog", "履歴消去(&L)")->OnClick = [this](TObject* s) { ClearInsertTagLogClick(s); };
    add(log, "", "-");
    add(MakeMenu, "", "-");
    // Looks up submenus by name for the command loop. Hp_Frame is entered here too, though it
    // hangs under Hp_All.
    std::map<AnsiString, TMenuItem*> menus;
    for (const TSubmenu& s : kSubmenus) {
        menus[s.Name] = add(MakeMenu, s.Name, s.Caption);
        // Hp_Frame becomes Hp_All's first child here, before any Hp_All command is added, so it
        // sits at the top of that submenu.
        if (AnsiString(s.Name) == "Hp_All") menus["Hp_Frame"] = add(menus["Hp_All"], "Hp_Frame", "フレーム(&F)");
        if (AnsiString(s.Name) == "Hp_Logic") {
            // Sits between Hp_Logic and Hp_List. Its disabled placeholder item shows until other
            // parts fill the list.
            TMenuItem* words = add(MakeMenu, "SpecialwordMainMenu", "特殊文字(&Y)");
            add(words, "", "（登録されていません）")->SetEnabled(false);
        }
        if (s.SeparatorAfter) add(MakeMenu, "", "-");
    }
    // Adds every command under its submenu, in table order.
    for (const TMakeCommand& c : kCommands) {
        TMenuItem* m = add(menus.at(c.Menu), c.Name, c.Caption);
        m->Tag = c.Icon;
        m->SetImageIndex(c.Icon);
        if (c.Key) m->SetShortCut(c.Key);
        // The member pointer is captured by value for each item, so each item calls its own
        // handler on this window.
        m->OnClick = [this, h = c.Handler](TObject* s) { (this->*h)(s); };
    }
}

namespace {

// Draws a labelled plate of W by H pixels into Picture, on a fuchsia background that AddMasked
// later turns transparent.
void DrawLabelPicture(TBitmap& Picture, int W, int H, const AnsiString& Label, TColor Color)
{
    Picture.SetSize(W, H);
    TCanvas* canvas = Picture.Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clFuchsia);
    canvas->FillRect(TRect(0, 0, W, H));
    canvas->Brush()->SetColor(Color);
    canvas->Pen()->SetColor(Color);
    // The plate is inset by H/16 at the top and bottom, with corner radii of a third of each side.
    // On a 16x16 list it spans rows 1 to 15 with 5-pixel corners.
    canvas->RoundRect(0, H / 16, W, H - H / 16, W / 3, H / 3);
    canvas->Font()->SetName("IPAGothic");
    canvas->Font()->SetColor(clWhite);
    canvas->Font()->SetStyle(fsBold);
    // Label sizes by their bytes: one double-byte character is as wide as two letters.
    const int full = Label.size() <= 1 ? 12 : Label.size() == 2 ? 10 : 8;
    // The height scales with the list. At 16 pixels, labels get 12, 10 or 8 pixels of height. On
    // the 12-pixel mini list they get 9, 7 or 6, and 6 is the floor. An empty label counts as one
    // byte.
    canvas->Font()->SetHeight(std::max(6, full * H / 16));
    // A clear brush keeps TextOut from painting a box of the plate colour behind the letters.
    canvas->Brush()->SetStyle(bsClear);
    // Centres the text using the measured size; integer division leaves any odd pixel on the right
    // or bottom.
    canvas->TextOut((W - canvas->TextWidth(Label)) / 2, (H - canvas->TextHeight(Label)) / 2, Label);
}

}  // namespace

// Appends one plate sized to the list. The main window's icon lists and HtmlButtonList are all
// built through it.
void TMain::AddLabelPicture(TImageList* List, const AnsiString& Label, TColor Color)
{
    const int w = List->Width(), h = List->Height();
    // One surface for every plate: a fresh one would set its font up anew for each of the
    // hundreds drawn at start. It lives as long as the program.
    static TBitmap* const surface = new TBitmap;
    // Every call draws into, or loads into, this same bitmap before handing it to AddMasked.
    TBitmap& picture = *surface;
    // A plate drawn at an earlier start is taken as it was: laying out the labels' text is most
    // of what building the image lists costs. The name holds all the drawing takes; "plate1"
    // changes with the drawing below.
    TPictureStore& kept = KeptPictures();
    // For example, a 16x16 grey plate (0x606060) labelled "H" has the name "plate1 16x16 6316128
    // H", because the colour is written in decimal.
    const AnsiString name = "plate1 " + IntToStr(w) + "x" + IntToStr(h) + " " + IntToStr(Color) + " " + Label;
    // A hit fills the surface with the kept plate. On a miss the plate is drawn and stored under
    // the name, so the next start finds it.
    if (!kept.Find(name, &picture)) {
        DrawLabelPicture(picture, w, h, Label, Color);
        kept.Add(name, &picture);
    }
    // Fuchsia pixels become the mask, so only the plate and its text show over the menu
    // background.
    List->AddMasked(&picture, clFuchsia);
}

// Insertion ---------------------------------------------------------------------------------------

void TMain::InsertMakePair(const AnsiString& StartTag, const AnsiString& EndTag)
{
    // Wraps the current selection in the pair, so with nothing selected only the two tags go in.
    HtmlMethod->InsertTagPair(Memo, StartTag, EndTag, Memo->SelText(), false);
}

void TMain::InsertMakeTag(const AnsiString& Tag) { HtmlMethod->InsertTag(Memo, Tag, false); }

// Wraps the selection in the element, then puts the marker pair inside it through a second
// InsertTagPair call.
void TMain::InsertMakeBlock(const AnsiString& StartTag, const AnsiString& EndTag, const AnsiString& CommentOpen,
                            const AnsiString& CommentClose)
{
    // The marker pair is applied second, to the selection as this call leaves it.
    InsertMakePair(StartTag, EndTag);
    // Re-cased, the markers would begin with a blank: a line break is no token separator, so
    // "\r\n<!--" is an ordinary word to the letter-case rule.
    HtmlMethod->InsertTagPair(Memo, CommentOpen, CommentClose, Memo->SelText(), true);
}

// Widens the selection to whole rows: from the start of the row that holds SelStart to the end of
// the row that holds the selection's end.
void TMain::SelectTouchedRows()
{
    int row = 0, byte = 0;
    const int start = Memo->SelStart(), end = start + Memo->SelLength();
    Memo->OffsetToRowByte(start, row, byte);
    // Subtracting the byte within the row gives the row's start. Start offset 7 at byte 2 gives 5.
    const int from = start - byte;
    Memo->OffsetToRowByte(end, row, byte);
    // The end row's start plus its length. With end 12 at byte 3 on a 6-byte row, to is 15 and the
    // selection becomes 5 with length 10. An end at byte 0 still takes in that whole row.
    const int to = end - byte + static_cast<int>(Memo->GetListString(row).size());
    Memo->SetSelection(from, to - from);
}

// Commands ----------------------------------------------------------------------------------------

void TMain::TagStyleCssClick(TObject*)
{
    InsertMakeBlock("<STYLE TYPE=\"text/css\">", "</STYLE>", "\r\n<!--\r\n", "\r\n-->\r\n");
}

void TMain::TagScriptClick(TObject*)
{
    // With textJavaScript set, the element gets a TYPE attribute; otherwise it gets LANGUAGE. A
    // missing key counts as 0.
    const bool typed = ReadIniInteger(kIni, "HTML", "textJavaScript", 0) != 0;
    // The closing marker starts with "//", so a script engine reads that line as a script comment.
    InsertMakeBlock(typed ? "<SCRIPT TYPE=\"text/javascript\">" : "<SCRIPT LANGUAGE=\"javascript\">", "</SCRIPT>",
                    "\r\n<!--\r\n", "\r\n//-->\r\n");
}

void TMain::BuildScriptHistoryBackClick(TObject*)
{
    // SetSelText replaces the selection with the button, so any selected text is lost, unlike the
    // pair commands.
    Memo->SetSelText(
        HtmlMethod->ApplyTagFormat("<INPUT TYPE=\"button\" VALUE=\"戻る\" ONCLICK=\"history.back()\">", false));
}

void TMain::BuildScriptHistoryForwardClick(TObject*)
{
    Memo->SetSelText(
        HtmlMethod->ApplyTagFormat("<INPUT TYPE=\"button\" VALUE=\"進む\" ONCLICK=\"history.forward()\">", false));
}

void TMain::BuildListClick(TObject*)
{
    // Holds the lines' updates until the list is built, so the rows are replaced in one change.
    TUpdateLock<TStrings> lock(Memo->Lines());
    // The format is read once and applied to all four tags, so they share one letter case.
    const THtmlMethod::TTagFormat format = HtmlMethod->ReadTagFormat();
    const AnsiString ul = THtmlMethod::ApplyTagFormat("<UL>", false, format);
    const AnsiString ulEnd = THtmlMethod::ApplyTagFormat("</UL>", false, format);
    const AnsiString li = THtmlMethod::ApplyTagFormat("<LI>", false, format);
    const AnsiString liEnd = THtmlMethod::ApplyTagFormat("</LI>", false, format);
    SelectTouchedRows();
    AnsiString out = ul + "\r\n";
    // Each touched row becomes one item: rows "a" and "b" give "<UL>", " <LI>a</LI>", "
    // <LI>b</LI>", "</UL>", each line ending in CR LF.
    htmltext::ForEachLine(Memo->SelText(), [&](std::string_view Line) {
        out += " " + li;
        out.append(Line);
        out += liEnd + "\r\n";
    });
    out += ulEnd + "\r\n";
    Memo->SetSelText(out);
}

void TMain::TagLIClick(TObject*)
{
    // CloseLI defaults to 1, so with no setting the item goes in as a pair around the selection.
    if (ReadIniInteger(kIni, "HTML", "CloseLI", 1) != 0) InsertMakePair("<LI>", "</LI>");
    else InsertMakeTag("<LI>");
}

// ReturnWithBR defaults to 0. When set, a line break follows the tag.
void TMain::TagBRClick(TObject*) { InsertMakeTag(ReadIniInteger(kIni, "HTML", "ReturnWithBR", 0) != 0 ? "<BR>\r\n" : "<BR>"); }

void TMain::TagPClick(TObject*)
{
    // CloseP defaults to 1 when the key is missing.
    if (ReadIniInteger(kIni, "HTML", "CloseP", 1) != 0) InsertMakePair("<P>", "</P>");
    else InsertMakeTag("<P>");
}

void TMain::TagCenterClick(TObject*)
{
    // DivCentering defaults to 1, giving a centred DIV. With 0, a CENTER element is used instead.
    if (ReadIniInteger(kIni, "HTML", "DivCentering", 1) != 0) InsertMakePair("<DIV ALIGN=\"center\">", "</DIV>");
    else InsertMakePair("<CENTER>", "</CENTER>");
}

void TMain::BuildTableExClick(TObject*) {}

// Empties the log that HtmlMethod keeps; the log submenu shows entries from it.
void TMain::ClearInsertTagLogClick(TObject*) { HtmlMethod->InsertTagLog()->Clear(); }

// Fixed pairs and single tags.
void TMain::TagNoscriptClick(TObject*) { InsertMakePair("<NOSCRIPT>", "</NOSCRIPT>"); }
void TMain::TagNoframesClick(TObject*) { InsertMakePair("<NOFRAMES>", "</NOFRAMES>"); }
void TMain::TagHeadClick(TObject*) { InsertMakePair("<HEAD>", "</HEAD>"); }
void TMain::TagTitleClick(TObject*) { InsertMakePair("<TITLE>", "</TITLE>"); }
void TMain::TagBClick(TObject*) { InsertMakePair("<B>", "</B>"); }
void TMain::TagIClick(TObject*) { InsertMakePair("<I>", "</I>"); }
void TMain::TagUClick(TObject*) { InsertMakePair("<U>", "</U>"); }
void TMain::TagTTClick(TObject*) { InsertMakePair("<TT>", "</TT>"); }
void TMain::TagBlinkClick(TObject*) { InsertMakePair("<BLINK>", "</BLINK>"); }
void TMain::TagSClick(TObject*) { InsertMakePair("<S>", "</S>"); }
void TMain::SetStrikeClick(TObject*) { InsertMakePair("<STRIKE>", "</STRIKE>"); }
void TMain::TagEMClick(TObject*) { InsertMakePair("<EM>", "</EM>"); }
void TMain::TagStrongClick(TObject*) { InsertMakePair("<STRONG>", "</STRONG>"); }
void TMain::TagSupClick(TObject*) { InsertMakePair("<SUP>", "</SUP>"); }
void TMain::TagSubClick(TObject*) { InsertMakePair("<SUB>", "</SUB>"); }
void TMain::TagBigClick(TObject*) { InsertMakePair("<BIG>", "</BIG>"); }
void TMain::TagSmallClick(TObject*) { InsertMakePair("<SMALL>", "</SMALL>"); }
void TMain::TagQClick(TObject*) { InsertMakePair("<Q>", "</Q>"); }
void TMain::TagBlockQuoteClick(TObject*) { InsertMakePair("<BLOCKQUOTE>", "</BLOCKQUOTE>"); }
void TMain::TagAddressClick(TObject*) { InsertMakePair("<ADDRESS>", "</ADDRESS>"); }
void TMain::TagCodeClick(TObject*) { InsertMakePair("<CODE>", "</CODE>"); }
void TMain::TagVarClick(TObject*) { InsertMakePair("<VAR>", "</VAR>"); }
void TMain::TagKBDClick(TObject*) { InsertMakePair("<KBD>", "</KBD>"); }
void TMain::TagSampClick(TObject*) { InsertMakePair("<SAMP>", "</SAMP>"); }
void TMain::TagCiteClick(TObject*) { InsertMakePair("<CITE>", "</CITE>"); }
void TMain::TagDFNClick(TObject*) { InsertMakePair("<DFN>", "</DFN>"); }
void TMain::TagINSClick(TObject*) { InsertMakePair("<INS>", "</INS>"); }
void TMain::TagDELClick(TObject*) { InsertMakePair("<DEL>", "</DEL>"); }
void TMain::TagAbbrClick(TObject*) { InsertMakePair("<ABBR>", "</ABBR>"); }
void TMain::TagAcronymClick(TObject*) { InsertMakePair("<ACRONYM>", "</ACRONYM>"); }
void TMain::TagULClick(TObject*) { InsertMakePair("<UL>", "</UL>"); }
void TMain::TagOLClick(TObject*) { InsertMakePair("<OL>", "</OL>"); }
void TMain::TagDLClick(TObject*) { InsertMakePair("<DL>", "</DL>"); }
void TMain::TagDTClick(TObject*) { InsertMakePair("<DT>", "</DT>"); }
void TMain::TagDDClick(TObject*) { InsertMakePair("<DD>", "</DD>"); }
void TMain::TagNoBrClick(TObject*) { InsertMakeTag("<NOBR>"); }
void TMain::TagWBRClick(TObject*) { InsertMakeTag("<WBR>"); }
void TMain::TagDivLeftClick(TObject*) { InsertMakePair("<DIV ALIGN=\"left\">", "</DIV>"); }
void TMain::TagDivRightClick(TObject*) { InsertMakePair("<DIV ALIGN=\"right\">", "</DIV>"); }
void TMain::TagDivClick(TObject*) { InsertMakePair("<DIV>", "</DIV>"); }
void TMain::TagSpanClick(TObject*) { InsertMakePair("<SPAN>", "</SPAN>"); }
void TMain::TagClearBrClick(TObject*) { InsertMakeTag("<BR CLEAR=\"all\">"); }
void TMain::TagPreClick(TObject*) { InsertMakePair("<PRE>", "</PRE>"); }
// The comment markers go through the same insertion as tags, so the selection ends up between
// "<!--" and "-->".
void TMain::TagCommentClick(TObject*) { InsertMakePair("<!--", "-->"); }
void TMain::TagObjectClick(TObject*) { InsertMakePair("<OBJECT>", "</OBJECT>"); }
void TMain::TagEmbedClick(TObject*) { InsertMakePair("<EMBED>", "</EMBED>"); }
// A single tag: nothing is wrapped, and the tag goes in at the selection.
void TMain::TagInputFileClick(TObject*) { InsertMakeTag("<INPUT TYPE=\"file\">"); }
void TMain::TagFieldsetClick(TObject*) { InsertMakePair("<FIELDSET>", "</FIELDSET>"); }
void TMain::TagLegendClick(TObject*) { InsertMakePair("<LEGEND>", "</LEGEND>"); }
void TMain::TagMarqueeClick(TObject*) { InsertMakePair("<MARQUEE>", "</MARQUEE>"); }
void TMain::TagBgsoundClick(TObject*) { InsertMakePair("<BGSOUND>", "</BGSOUND>"); }
