// The HTML palettes of script menus: the Make menu's commands in thirteen lists that a menu definition names.
#include "script/Tkvsscript.h"

#include "vcl/Menus.h"

namespace {

// One entry of a palette: a caption and the Make-menu item whose command it runs (a separator
// when Command is null), with its picture in the menu's images (-1 none).
struct TPaletteEntry {
    const char* Caption;
    // Component name looked up on the script's owner with FindComponent; null is the only mark of
    // a separator, and Caption and Icon are then ignored.
    const char* Command;
    // Image index handed unchanged to NewMenuItem.
    int Icon;
};

// A palette: the name a menu definition asks for, and its entries in menu order.
struct TPalette {
    // Compared with the requested name by AnsiString's inequality operator; the first palette
    // whose name matches wins, so a later palette of the same name would never be built.
    const char* Name;
    // None of the lists here begins or ends with a separator, but BuildPalette would add one
    // wherever it sits.
    std::vector<TPaletteEntry> Entries;
};

// The one separator entry, copied into every list where a line between groups is wanted.
const TPaletteEntry Line = {"-", nullptr, -1};

// Built once, on the first call, as a function-local static, and never rebuilt; callers get a
// reference that stays valid until the program ends.
const std::vector<TPalette>& Palettes()
{
    // Twelve palettes, searched in this order.
    static const std::vector<TPalette> palettes = {
        {"HP_STYLESHEET",
         {{"セレクタの作成(&M)", "BuildStyle", -1}, Line, {"スタイル要素 <STYLE>", "TagStyleCss", -1},
          {"ブロック要素 <DIV>", "TagDivCss", -1}, {"インライン要素 <SPAN>", "TagSpanCss", -1}, Line,
          {"外部スタイルの参照 <LINK>", "TagLinkCss", -1}}},
        {"HP_JAVASCRIPT",
         {{"スクリプト要素 <SCRIPT>", "TagScript", -1}, {"スクリプト無効時の対応 <NOSCRIPT>", "TagNoscript", -1}, Line,
          {"画像のロールオーバー効果(&R)", "BuildScriptRoleOver", -1},
          {"新しいウインドウを開く(&O)", "BuildScriptOpenWindow", -1},
          {"履歴を戻るボタン(&B)", "BuildScriptHistoryBack", -1}, {"履歴を進むボタン(&N)", "BuildScriptHistoryForward", -1},
          {"ステータスバーを流れるメッセージ(&S)", "BuildScriptStatusMsg", -1}}},
        {"HP_DOCUMENT",
         {{"ドキュメント定義(&D)", "BuildDocument", 96}, Line, {"ドキュメントの情報 <HEAD>", "TagHead", -1},
          {"背景設定 <BODY>", "TagBody", -1}, {"タイトル <TITLE>", "TagTitle", -1}, Line,
          {"ドキュメントタイプスイッチ <!DOCTYPE>", "TagDoctype", 95}, Line, {"メタ情報 <META>", "TagMetaInfo", -1},
          {"文字コード <META>", "TagMetaChar", -1}, {"自動再読込 <META>", "TagAutoReload", -1}, Line,
          {"基準URL <BASE>", "TagBase", -1}, {"ベースフォント <BASEFONT>", "TagBasefont", -1},
          {"ドキュメントの関係定義 <LINK>", "TagLink", -1}}},
        {"HP_FRAME",
         {{"フレームの宣言 <FRAMESET>", "TagFrameset", -1}, Line, {"表示ファイルの設定 <FRAME>", "TagFrame", -1},
          {"フレーム未対応ブラウザのための設定 <NOFRAMES>", "TagNoframes", -1}, Line,
          {"インラインフレームの作成 <IFRAME>", "TagIframe", -1}, Line, {"フレームの作成(&F)", "BuildFrame", -1}}},
        {"HP_FONT",
         {{"文字の変更 <FONT>", "SetFont", 59}, Line, {"見出し文字 <H>", "SetHeading", 60}, Line,
          {"強調 <B>", "TagB", 89}, {"斜体 <I>", "TagI", 90}, {"下線 <U>", "TagU", 91}, {"等幅 <TT>", "TagTT", -1},
          {"点滅 <BLINK>", "TagBlink", -1}, Line, {"グラデーション文字(&G)", "BuildGradationStr", 92}, Line,
          {"取消線 <S>", "TagS", -1}, {"取消線 <STRIKE>", "SetStrike", -1}, Line, {"強調 <EM>", "TagEM", -1},
          {"強調 <STRONG>", "TagStrong", -1}, Line, {"上付文字 <SUP>", "TagSup", -1}, {"下付文字 <SUB>", "TagSub", -1},
          Line, {"大きめ文字 <BIG>", "TagBig", -1}, {"小さめ文字 <SMALL>", "TagSmall", -1}, Line,
          {"ルビ <RUBY>", "TagRuby", -1}}},
        {"HP_LOGIC",
         {{"短い引用 <Q>", "TagQ", -1}, {"長い引用 <BLOCKQUOTE>", "TagBlockQuote", -1}, Line,
          {"連絡先 <ADDRESS>", "TagAddress", -1}, Line, {"プログラムコード <CODE>", "TagCode", -1},
          {"変数や引数 <VAR>", "TagVar", -1}, {"入力文字 <KBD>", "TagKBD", -1}, {"出力サンプル <SAMP>", "TagSamp", -1},
          Line, {"参照や出展 <CITE>", "TagCite", -1}, {"定義語 <DFN>", "TagDFN", -1}, Line,
          {"追加を表す <INS>", "TagINS", -1}, {"削除を表す <DEL>", "TagDEL", -1}, Line, {"略語 <ABBR>", "TagAbbr", -1},
          {"頭字語 <ACRONYM>", "TagAcronym", -1}}},
        {"HP_LIST",
         {{"マークリスト <UL>", "TagUL", -1}, {"数値リスト <OL>", "TagOL", -1}, {"用語解説リスト <DL>", "TagDL", -1}, Line,
          {"標準項目 <LI>", "TagLI", -1}, {"用語 <DT>", "TagDT", -1}, {"解説 <DD>", "TagDD", -1}, Line,
          {"リストの作成(&D)", "BuildList", -1}}},
        {"HP_LAYOUT",
         {{"改行 <BR>", "TagBR", -1}, {"改行の無効化 <NOBR>", "TagNoBr", -1},
          {"改行が無効化された中での改行 <WBR>", "TagWBR", -1}, Line, {"段落 <P>", "TagP", -1}, Line,
          {"右寄せ(&R)", "TagDivRight", 52}, {"センタリング(&T)", "TagCenter", 51}, {"左寄せ(&R)", "TagDivLeft", 50}, Line,
          {"罫線 <HR>", "TagHr", -1}, Line, {"ブロック要素 <DIV>", "TagDiv", -1}, {"インライン要素 <SPAN>", "TagSpan", -1},
          Line, {"回り込み解除(&C)", "TagClearBr", -1}, Line, {"空白や改行をそのまま表示 <PRE>", "TagPre", -1},
          {"コメント文(&J)", "TagComment", 43}}},
        {"HP_OBJECT",
         {{"リンクの作成(&F)", "TagA", -1}, {"アンカーの設置(&A)", "TagSetAnchor", -1}, Line, {"画像 <IMG>", "TagImg", 11},
          Line, {"クリッカブルマップの作成(&C)", "BuildMap", 48}, {"エリアの作成 <AREA>", "TagArea", -1}, Line,
          {"ジャバアプレット <APPLET>", "TagApplet", -1}, {"オブジェクト <OBJECT>", "TagObject", -1},
          {"プラグイン <EMBED>", "TagEmbed", -1}}},
        {"HP_TABLE",
         {{"テーブルの簡単作成(&T)", "BuildTable", -1}, Line, {"テーブル領域の宣言 <TABLE>", "TagTable", -1}, Line,
          {"行の定義 <TR>", "TagTr", -1}, {"セルの定義 <TD>", "TagTd", -1}}},
        {"HP_FORM",
         {{"フォーム領域の宣言 <FORM>", "TagForm", -1}, Line, {"単行入力フィールド(&S)", "TagInputText", -1},
          {"複数行入力フィールド <TEXTAREA>", "TagTextarea", -1}, {"パスワード入力フィールド(&P)", "TagInputPassword", -1},
          {"チェックボックス(&C)", "TagInputCheckbox", -1}, {"ラジオボタン(&R)", "TagInputRadio", -1}, Line,
          {"ラベル <LABEL>", "TagLabel", -1}, Line, {"コンボボックス(&K)", "TagSelect", -1},
          {"リストボックス(&L)", "TagSelectMultiple", -1}, {"選択ボックスのアイテム <OPTION>", "TagOption", -1}, Line,
          {"隠しフィールド(&H)", "TagInputHidden", -1}, Line, {"カスタムボタン <BUTTON>", "TagButton", -1},
          {"画像ボタン(&I)", "TagInputImage", -1}, {"汎用ボタン(&B)", "TagInputButton", -1},
          {"送信ボタン(&T)", "TagInputSubmit", -1}, {"リセットボタン(&R)", "TagInputReset", -1}, Line,
          {"ファイル選択ダイアログ(&F)", "TagInputFile", -1}, Line, {"項目のグループ化 <FIELDSET>", "TagFieldset", -1},
          {"グループタイトル <LEGEND>", "TagLegend", -1}}},
        {"HP_OTHER", {{"文字のスクロール <MARQUEE>", "TagMarquee", -1}, {"音楽の再生 <BGSOUND>", "TagBgsound", -1}}},
    };
    return palettes;
}

}  // namespace

// Appends the entries of the palette called Name to Parent, after whatever Parent already holds.
// Returns true when the name is known, even if every command is missing, and false with Parent
// left unchanged otherwise.
bool TKvsScript::BuildPalette(TMenuItem* Parent, const AnsiString& Name)
{
    for (const TPalette& p : Palettes()) {
        if (Name != p.Name) continue;
        // Entries go in table order, one menu item or one separator each.
        for (const TPaletteEntry& e : p.Entries) {
            if (!e.Command) {
                AddMenuSeparator(Parent);
                continue;
            }
            // The same handler as the Make-menu item of that name, in the state that item is in
            // (a command whose dialog is not there yet waits, disabled, as it does there).
            auto* command = FOwner ? dynamic_cast<TMenuItem*>(FOwner->FindComponent(e.Command)) : nullptr;
            // The item is made even when no Make-menu item of that name exists, so the palette
            // keeps its full layout; such an item gets no handler and stays disabled.
            TMenuItem* item = NewMenuItem(Parent, e.Caption, e.Icon);
            // Only the handler is taken from the Make-menu item: caption and picture come from the
            // table.
            if (command && command->OnClick) item->OnClick = command->OnClick;
            // Read once, here, so this is the Make-menu item's state at build time; a command with
            // no handler is shown greyed even if that item is enabled.
            item->SetEnabled(command && command->OnClick && command->Enabled());
        }
        // Stops at the first palette of that name.
        return true;
    }
    // No palette has that name, and nothing was added.
    return false;
}
