// The editor settings dialog: its pages, reading and writing the editor's sections, applying them to the live editor, and the colour profile and reserved-word commands.
#include "settings/Ueditoroption.h"

#include <algorithm>

#include "app/Tappinfo.h"
#include "builders/BuilderControls.h"
#include "editor/EditorEx.h"
#include "editor/VEditor.h"
#include "vcl/Dialogs.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/Windows.h"

// The form instance the rest of the program reaches; the destructor clears it when this very form
// is destroyed.
TEditorOptionForm* EditorOptionForm = nullptr;

namespace {

// The settings file that FormShow reads and ApplyClick writes.
constexpr const char* kIni = "Kelvadore.ini";
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kSilver = 0xC0C0C0;
constexpr const char* kNotSaved = "まだ保存されていません";
// Image index, in the reserved-word list's small icons, given to every word item.
constexpr int kWordImage = 6;

// The colour entries: caption, the prefix that recognises it, and what it holds. Marks have
// only a text colour (their background reads as white); the pairs have no style.
enum TEntryKind { ekStyle, ekPair, ekMark };
struct TEntryDef {
    const char* Caption;
    const char* Prefix;
    TEntryKind Kind;
};
// The array order is the index that StyleField and PairField switch on, and also the order of the
// colour list's rows. Index 0 is the base colour, 8 the reserved words, and so on. Reordering
// entries means changing both switches to match.
const TEntryDef kEntries[21] = {
    {"基本色 ", "基本色 ", ekStyle},          {"改行記号 ", "改行記号 ", ekMark},
    {"終端記号 ", "終端記号 ", ekMark},        {"全角スペース ", "全角スペース ", ekMark},
    {"半角スペース ", "半角スペース ", ekMark}, {"タブ文字 ", "タブ文字 ", ekMark},
    {"アンダーライン ", "アンダーライン ", ekMark}, {"選択範囲 ", "選択範囲 ", ekPair},
    {"予約語 ", "予約語 ", ekStyle},           {"行番号 ", "行番号 ", ekPair},
    {"ルーラー ", "ルーラー ", ekPair},         {"URL ", "URL ", ekStyle},
    {"メールアドレス ", "メールアドレス ", ekStyle}, {"タグ <...>", "タグ ", ekStyle},
    {"タグ名 <ELEMENT ...>", "タグ名 ", ekStyle}, {"属性 ATTRIBUTE", "属性 ", ekStyle},
    {"属性値 PARAM", "属性値 ", ekStyle},      {"コメント <!-- -->", "コメント ", ekStyle},
    {"中括弧 {  }", "中括弧 ", ekStyle},       {"PHP <? ... ?>", "PHP ", ekStyle},
    {"JSP <% ... %>", "JSP ", ekStyle},
};

// Returns the first entry whose prefix starts the caption, or -1 if none does. The trailing space
// in each prefix keeps similar names apart. For example, "タグ名 <ELEMENT ...>" does not start with
// "タグ ", because the character after タグ is 名, so it passes index 13 and matches 14.
int EntryIndex(const AnsiString& Caption)
{
    for (int i = 0; i < 21; ++i)
        if (Caption.rfind(kEntries[i].Prefix, 0) == 0) return i;
    return -1;
}

// Maps an entry index to its style record in a profile. The twelve style entries (0, 8 and 11 to
// 20) land here; every other index, -1 included, gives null.
TMain::TokenStyle* StyleField(TMain::MemoProfileInfo& P, int I)
{
    switch (I) {
    case 0: return &P.Base;
    case 8: return &P.Reserved;
    case 11: return &P.Url;
    case 12: return &P.Mail;
    case 13: return &P.Tag;
    case 14: return &P.Element;
    case 15: return &P.Attribute;
    case 16: return &P.Value;
    case 17: return &P.Comment;
    case 18: return &P.MKakko;
    case 19: return &P.Php;
    case 20: return &P.Jsp;
    default: return nullptr;
    }
}

// The nine mark and pair entries (1 to 7, 9 and 10) map to colour pairs. With StyleField's twelve,
// each index from 0 to 20 is found by exactly one of the two switches, and -1 by neither.
TMain::ColorPair* PairField(TMain::MemoProfileInfo& P, int I)
{
    switch (I) {
    case 1: return &P.RetMark;
    case 2: return &P.EofMark;
    case 3: return &P.DBSpaceMark;
    case 4: return &P.SpaceMark;
    case 5: return &P.TabMark;
    case 6: return &P.Underline;
    case 7: return &P.Selection;
    case 9: return &P.Leftbar;
    case 10: return &P.Ruler;
    default: return nullptr;
    }
}

// The text colour of any entry, whichever kind of record holds it; null only for an index outside
// the table.
TColor* FontField(TMain::MemoProfileInfo& P, int I)
{
    if (auto* s = StyleField(P, I)) return &s->Color;
    if (auto* p = PairField(P, I)) return &p->Color;
    return nullptr;
}

TColor* BackField(TMain::MemoProfileInfo& P, int I)
{
    // The index check comes first because -1 would read before the table. Marks give null, so
    // callers show white as their background.
    if (I < 0 || kEntries[I].Kind == ekMark) return nullptr;
    if (auto* s = StyleField(P, I)) return &s->BkColor;
    if (auto* p = PairField(P, I)) return &p->BkColor;
    return nullptr;
}

// The display name: the text up to the first space, or the whole caption when it has no space.
AnsiString NamePart(const AnsiString& Caption) { return Caption.substr(0, Caption.find(' ')); }
// The sample text after the first space, drawn beside the name in the list; empty when the caption
// has no space.
AnsiString SamplePart(const AnsiString& Caption)
{
    const size_t at = Caption.find(' ');
    return at == AnsiString::npos ? AnsiString() : Caption.substr(at + 1);
}

// Drops the extension that ExtractFileExt finds, so "標準.editor" gives "標準".
AnsiString WithoutExt(const AnsiString& Name) { return Name.substr(0, Name.size() - ExtractFileExt(Name).size()); }

// A red one-pixel cross from corner to corner over the button face: nothing to show.
void DrawCrossed(TCanvas* C, const TRect& R)
{
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(R);
    C->Pen()->SetColor(0x0000FF);
    C->Pen()->SetWidth(1);
    C->MoveTo(R.Left, R.Top);
    C->LineTo(R.Right, R.Bottom);
    C->MoveTo(R.Right - 1, R.Top);
    C->LineTo(R.Left - 1, R.Bottom);
}

// A diagonal-cross hatch on white: a transparent colour.
void DrawHatch(TCanvas* C, const TRect& R, TColor Hatch)
{
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(kWhite);
    C->FillRect(R);
    // The hatch is drawn over the white fill, so the gaps between hatch lines stay white. The
    // brush style goes back to solid for later drawing on the same canvas.
    C->Brush()->SetStyle(bsDiagCross);
    C->Brush()->SetColor(Hatch);
    C->FillRect(R);
    C->Brush()->SetStyle(bsSolid);
}

// The settings file keeps a value up to TIniFile::MaxValueLength bytes: a longer line-break
// text is cut there, at a whole character, so that the field, the file and the editor agree.
AnsiString Storable(const AnsiString& Text)
{
    // Text within the limit is returned unchanged. Otherwise the loop counts whole characters,
    // with a lead byte taking two bytes. With a limit of 5, "a" and two two-byte characters use 1
    // + 2 + 2 = 5 bytes and are kept. A following character that would reach 6 or 7 bytes is
    // dropped, so no character is cut in half.
    if (Text.size() <= TIniFile::MaxValueLength) return Text;
    size_t end = 0;
    while (end < Text.size()) {
        const size_t next = end + (IsLeadByte(static_cast<unsigned char>(Text[end])) ? 2 : 1);
        if (next > TIniFile::MaxValueLength) break;
        end = next;
    }
    return Text.substr(0, end);
}

// Greys the field's background as well as disabling the field.
void SetEditEnabled(TEdit* Edit, bool On)
{
    Edit->SetEnabled(On);
    Edit->SetColor(On ? clWindow : clBtnFace);
}

}  // namespace

// One profile is shared by every instance of the form and by all the methods here, and it lasts
// for the program's run. Its first use sets every colour to clNone and every style to none, so
// entries draw hatched until LoadProfile fills the profile.
TMain::MemoProfileInfo& TEditorOptionForm::WorkingProfile()
{
    static TMain::MemoProfileInfo profile = [] {
        TMain::MemoProfileInfo p;
        for (int i = 0; i < 21; ++i) {
            if (TColor* f = FontField(p, i)) *f = clNone;
            if (TColor* b = BackField(p, i)) *b = clNone;
            if (auto* s = StyleField(p, i)) s->Style = 0;
        }
        return p;
    }();
    return profile;
}

// Builds all six pages in code on the base settings form; FormShow fills in their values later.
TEditorOptionForm::TEditorOptionForm(TComponent* AOwner)
    : TSettingsOptionForm(AOwner, "EditorOptionForm", "エディタの設定", 540, 470)
{
    auto page = [this](const char* Name, const char* Caption) { return PageControl->AddPage(this, Name, Caption); };
    VisualPage = page("VisualPage", "表示設定");
    ActionPage = page("ActionPage", "動作設定");
    EditPage = page("EditPage", "編集設定");
    LeadingPage = page("LeadingPage", "ワードラップ");
    ColorPage = page("ColorPage", "カラー設定");
    ReservedWordPage = page("ReservedWordPage", "予約語");

    auto label = [this](TWinControl* Parent, const char* Name, const char* Caption, int X, int Y) {
        return BuilderControls::PlacedLabel(this, Parent, Name, Caption, X, Y);
    };
    auto check = [this](TWinControl* Parent, const char* Name, const char* Caption, int X, int Y,
                        void (TEditorOptionForm::*Click)(TObject*) = nullptr) {
        // Each check box runs to x = 420 whatever its left, and a given member handler is wired to
        // its click.
        TCheckBox* c = BuilderControls::Check(this, Parent, Name, Caption, "", X, Y, 420 - X);
        if (Click) c->OnClick = [this, Click](TObject* s) { (this->*Click)(s); };
        return c;
    };
    auto edit = [this](TWinControl* Parent, const char* Name, int X, int Y, int W) {
        auto* e = new TEdit(this);
        e->SetName(Name);
        e->SetParent(Parent);
        e->SetBounds(X, Y, W, 21);
        return e;
    };
    auto radio = [this](TWinControl* Parent, const char* Name, const char* Caption,
                        std::initializer_list<const char*> Items, int X, int Y, int W, int H) {
        auto* r = new TRadioGroup(this);
        r->SetName(Name);
        r->SetCaption(Caption);
        r->SetParent(Parent);
        r->SetBounds(X, Y, W, H);
        for (const char* i : Items) r->Items()->Add(i);
        return r;
    };

    // 表示設定
    label(VisualPage, nullptr, "書体(&F):", 8, 12);
    FontList = new TComboBox(this);
    FontList->SetName("FontList");
    FontList->SetParent(VisualPage);
    FontList->SetBounds(70, 8, 180, 21);
    label(VisualPage, nullptr, "サイズ(&S)", 262, 12);
    SizeList = new TComboBox(this);
    SizeList->SetName("SizeList");
    SizeList->SetParent(VisualPage);
    SizeList->SetBounds(320, 8, 60, 21);
    for (const char* s : {"8", "9", "10", "11", "12", "13", "14", "16", "18", "20", "30"}) SizeList->Items()->Add(s);
    // The items are the tab counts themselves; ApplyClick reads the chosen item's text as the
    // number.
    TabSize = radio(VisualPage, "TabSize", "タブサイズ", {"2", "4", "8"}, 8, 40, 200, 44);
    TabSize->SetColumns(3);
    ShowLeftbar = check(VisualPage, "ShowLeftbar", "行番号を表示(&V)", 8, 92, &TEditorOptionForm::ShowLeftbarClick);
    LineNumberMode = check(VisualPage, "LineNumberMode", "論理行表示(&L)", 28, 114);
    LineZeroLead = check(VisualPage, "LineZeroLead", "桁埋め(&F)", 28, 136);
    LineFlatView = check(VisualPage, "LineFlatView", "エッジの表示(&D)", 28, 158);
    ShowRuler = check(VisualPage, "ShowRuler", "ルーラーを表示(&R)", 8, 184, &TEditorOptionForm::ShowRulerClick);
    RulerFlatView = check(VisualPage, "RulerFlatView", "エッジの表示(&D)", 28, 206);
    ShowReturn = check(VisualPage, "ShowReturn", "改行記号の表示(&R)", 230, 92);
    ShowEof = check(VisualPage, "ShowEof", "[EOF] の表示(&E)", 230, 114);
    ShowUnderline = check(VisualPage, "ShowUnderline", "カーソル行に下線(&U)", 230, 136);
    ShowDBSpace = check(VisualPage, "ShowDBSpace", "全角スペース(&D)", 230, 158);
    ShowSpace = check(VisualPage, "ShowSpace", "半角スペース(&S)", 230, 180);
    ShowTab = check(VisualPage, "ShowTab", "タブ文字(&T)", 230, 202);
    label(VisualPage, nullptr, "行間:", 8, 244);
    LineMargin = edit(VisualPage, "LineMargin", 50, 240, 50);
    label(VisualPage, nullptr, "字間:", 120, 244);
    CharMargin = edit(VisualPage, "CharMargin", 160, 240, 50);

    // 動作設定
    ClickableLink = check(ActionPage, "ClickableLink", "クリッカブルリンクを有効(&L)", 8, 8);
    ClickableLink->SetHint("URLやメールアドレスをCTRLキーを押しながらクリックすると開きます");
    ClickableLink->SetShowHint(true);
    JumpTag = check(ActionPage, "JumpTag", "タグの中でタブを押した場合そのタグの末尾にキャレットを移動する(&J)", 8, 32);
    LockScroll = check(ActionPage, "LockScroll", "スクロールロック(&C)", 8, 56);
    SmartTagSelect = check(ActionPage, "SmartTagSelect", "タグ選択の最適化(&S)", 8, 80);
    SmartCssSelect = check(ActionPage, "SmartCssSelect", "CSS選択の最適化(&T)", 8, 104);
    ProperySelectTag = check(ActionPage, "ProperySelectTag", "タグ名のダブルクリックで終了タグまで選択(&A)", 8, 128);
    label(ActionPage, nullptr, "作業を元に戻せる（アンドゥ）回数", 8, 164);
    label(ActionPage, nullptr, "回数(&T):", 20, 188);
    UndoListMax = edit(ActionPage, "UndoListMax", 80, 184, 60);
    UndoListMax->OnChange = [this](TObject* s) { UndoListMaxChange(s); };
    label(ActionPage, nullptr, "※64 を下回る回数を指定することはできません。", 20, 214);

    // 編集設定
    CursorStyle = radio(EditPage, "CursorStyle", "カーソル形状", {"標準", "アンダースコア"}, 8, 8, 200, 64);
    SelectionMode = radio(EditPage, "SelectionMode", "選択スタイル", {"通常選択", "ボックス選択"}, 220, 8, 200, 64);
    // FreeRow, FreeCaret and AutoIndent get handlers that enable or disable the settings that
    // depend on them.
    FreeRow = check(EditPage, "FreeRow", "↑↓キーの押し下げ時はフリーキャレット(&F)", 8, 80, &TEditorOptionForm::FreeRowClick);
    KeepCaret = check(EditPage, "KeepCaret", "カーソルの位置をキープ(&K)", 8, 102);
    FreeCaret = check(EditPage, "FreeCaret", "フリーキャレット(&F)", 8, 124, &TEditorOptionForm::FreeCaretClick);
    InTab = check(EditPage, "InTab", "タブ文字の上にカーソルを移動可能(&T)", 8, 146);
    SoftTab = check(EditPage, "SoftTab", "ソフトタブ(&S)", 8, 168);
    AutoIndent = check(EditPage, "AutoIndent", "オートインデント(&A)", 8, 190, &TEditorOptionForm::AutoIndentClick);
    PrevSpaceIndent = check(EditPage, "PrevSpaceIndent", "プレビュースペースインデント(&P)", 28, 212);
    BackSpaceUnindent = check(EditPage, "BackSpaceUnindent", "バックスペースアンインデント(&B)", 8, 234);
    TabIndent = check(EditPage, "TabIndent", "タブインデント(&T)", 8, 256);
    // The hint texts for these two boxes are set in FormShow.
    for (TCheckBox* c : {FreeRow, KeepCaret}) c->SetShowHint(true);

    // ワードラップ
    AutoWrap = check(LeadingPage, "AutoWrap", "ワードラップを有効(&W)", 8, 8, &TEditorOptionForm::AutoWrapClick);
    LimitedWrap = check(LeadingPage, "LimitedWrap", "指定文字数で折り返し(&S)", 28, 32, &TEditorOptionForm::LimitedWrapClick);
    WrapWordCountLabel = label(LeadingPage, "WrapWordCountLabel", "文字数(&W):", 48, 60);
    WrapWordCount = edit(LeadingPage, "WrapWordCount", 130, 56, 50);
    // Limits the word count to at most five digits.
    WrapWordCount->SetMaxLength(5);
    WordBreak = check(LeadingPage, "WordBreak", "英文ワードラップ(&E)", 28, 84);
    FollowRetMark = check(LeadingPage, "FollowRetMark", "改行ぶら下げ(&R)", 28, 106);
    Leading = check(LeadingPage, "Leading", "禁則処理(&B)", 28, 130, &TEditorOptionForm::LeadingClick);
    FollowStrLabel = label(LeadingPage, "FollowStrLabel", "行頭禁則文字(&F):", 48, 158);
    FollowStr = edit(LeadingPage, "FollowStr", 160, 154, 270);
    LeadStrLabel = label(LeadingPage, "LeadStrLabel", "行末禁則文字(&L):", 48, 186);
    LeadStr = edit(LeadingPage, "LeadStr", 160, 182, 270);
    FollowPunctuation = check(LeadingPage, "FollowPunctuation", "句読点ぶら下げ(&P)", 28, 212,
                              &TEditorOptionForm::FollowPunctuationClick);
    PunctuationStrLabel = label(LeadingPage, "PunctuationStrLabel", "句読点(&K):", 48, 240);
    PunctuationStr = edit(LeadingPage, "PunctuationStr", 160, 236, 270);

    // カラー設定
    auto* bar = new TToolBar(this);
    bar->SetName("ProfileToolBar");
    bar->SetParent(ColorPage);
    bar->SetBounds(4, 4, 300, 26);
    auto tool = [this, bar](const char* Name, const char* Caption, const char* Hint,
                            void (TEditorOptionForm::*Click)(TObject*)) {
        auto* b = new TToolButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetHint(Hint);
        b->SetAutoSize(true);
        if (Click) b->OnClick = [this, Click](TObject* s) { (this->*Click)(s); };
        b->SetParent(bar);
        return b;
    };
    OpenProfileBtn = tool("OpenProfileBtn", "開く", "カラー設定ファイルを開きます", &TEditorOptionForm::OpenProfileBtnClick);
    CreateNewProfileBtn = tool("CreateNewProfileBtn", "新規作成", "新しいカラー設定ファイルを作成します",
                               &TEditorOptionForm::CreateNewProfileBtnClick);
    // A separator between the open and new buttons and the two save buttons.
    tool("ProfileSep", "", "", nullptr)->SetStyle(tbsSeparator);
    SaveProfileBtn = tool("SaveProfileBtn", "保存", "現在の設定を保存", &TEditorOptionForm::SaveProfileBtnClick);
    SaveProfileAs = tool("SaveProfileAs", "名称変更", "ファイル名を変更して保存", &TEditorOptionForm::SaveProfileAsClick);
    ProfileName = label(ColorPage, "ProfileName", "", 310, 10);
    ColorList = new TListBox(this);
    ColorList->SetName("ColorList");
    ColorList->SetParent(ColorPage);
    ColorList->SetBounds(4, 36, 300, 350);
    ColorList->SetItemHeight(18);
    // The list holds the table's captions in table order, so a row's index is its entry index;
    // ColorListDrawItem paints each row.
    for (const TEntryDef& e : kEntries) ColorList->Items()->Add(e.Caption);
    ColorList->OnDrawItem = [this](TListBox* c, int i, const TRect& r, TOwnerDrawState st) { ColorListDrawItem(c, i, r, st); };
    ColorList->OnClick = [this](TObject* s) { ColorListClick(s); };
    // Key-up refreshes the panels the same way as a click, so moving with the arrow keys updates
    // them too.
    ColorList->OnKeyUp = [this](TObject* s, WORD&, TShiftState) { ColorListClick(s); };
    TitlePanel = new TPanel(this);
    TitlePanel->SetName("TitlePanel");
    TitlePanel->SetParent(ColorPage);
    TitlePanel->SetColor(kWhite);
    TitlePanel->SetBounds(312, 36, 170, 22);
    label(ColorPage, nullptr, "文字色:", 312, 70);
    FontColor = ColorPanel(ColorPage, "FontColor", nullptr, 370, 66, 22);
    // Clicking either the panel or its preview image starts picking a new text colour; the
    // background pair below works the same way.
    FontColor->OnClick = [this](TObject* s) { FontColorClick(s); };
    FontColorPrev = new TImage(this);
    FontColorPrev->SetName("FontColorPrev");
    FontColorPrev->SetParent(ColorPage);
    FontColorPrev->SetBounds(412, 66, 36, 22);
    FontColorPrev->SetCursor(crHandPoint);
    FontColorPrev->OnClick = [this](TObject* s) { FontColorClick(s); };
    BackLabel = label(ColorPage, "BackLabel", "背景色:", 312, 100);
    BackColor = ColorPanel(ColorPage, "BackColor", nullptr, 370, 96, 22);
    BackColor->OnClick = [this](TObject* s) { BackColorPrevClick(s); };
    BackColorPrev = new TImage(this);
    BackColorPrev->SetName("BackColorPrev");
    BackColorPrev->SetParent(ColorPage);
    BackColorPrev->SetBounds(412, 96, 36, 22);
    BackColorPrev->SetCursor(crHandPoint);
    BackColorPrev->OnClick = [this](TObject* s) { BackColorPrevClick(s); };
    // The preview bitmaps take the images' size, so DrawPreview fills them whole.
    for (TImage* i : {FontColorPrev, BackColorPrev}) i->Picture()->SetSize(36, 22);
    Exchange = new TImage(this);
    Exchange->SetName("Exchange");
    Exchange->SetParent(ColorPage);
    Exchange->SetBounds(454, 80, 22, 22);
    Exchange->SetHint("入れ替え");
    Exchange->SetCursor(crHandPoint);
    Exchange->Picture()->SetSize(22, 22);
    {
        // The swap icon is drawn once, here, on a button-face square.
        TCanvas* c = Exchange->Picture()->Canvas();
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(TRect{0, 0, 22, 22});
        c->Font()->SetColor(clBlack);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(4, 3, "⇔");
    }
    Exchange->OnClick = [this](TObject* s) { ExchangeClick(s); };
    FontTransparent = check(ColorPage, "FontTransparent", "文字色透過(&F)", 312, 128, &TEditorOptionForm::FontTransparentClick);
    BackTransparent = check(ColorPage, "BackTransparent", "背景色透過(&B)", 312, 150, &TEditorOptionForm::BackTransparentClick);
    for (TCheckBox* c : {FontTransparent, BackTransparent}) {
        c->SetHint("基本色に合わせます。");
        c->SetShowHint(true);
    }
    // All three style boxes share IsItalicClick, which rebuilds the style from all three.
    IsBold = check(ColorPage, "IsBold", "強調", 312, 182, &TEditorOptionForm::IsItalicClick);
    IsItalic = check(ColorPage, "IsItalic", "斜体", 312, 204, &TEditorOptionForm::IsItalicClick);
    IsUnderline = check(ColorPage, "IsUnderline", "アンダーライン", 312, 226, &TEditorOptionForm::IsItalicClick);

    // 予約語
    ReserveWordList = new TListView(this);
    ReserveWordList->SetName("ReserveWordList");
    ReserveWordList->SetParent(ReservedWordPage);
    ReserveWordList->SetBounds(4, 4, 508, 330);
    ReserveWordList->SetViewStyle(vsList);
    ReserveWordList->SetMultiSelect(true);
    // The word icons are attached only when the main window exists.
    if (Main) ReserveWordList->SetSmallImages(Main->SmallIconList);
    label(ReservedWordPage, nullptr, "強調表示させたい語句を右クリックから登録できます。", 8, 342);
    label(ReservedWordPage, nullptr, "登録語句は予約語のカラー設定に従って強調表示されます。", 8, 362);
    ReserveWordMenu = new TPopupMenu(this);
    ReserveWordMenu->SetName("ReserveWordMenu");
    auto item = [this](const char* Name, const char* Caption, void (TEditorOptionForm::*Click)(TObject*)) {
        auto* m = new TMenuItem(this);
        m->SetName(Name);
        m->SetCaption(Caption);
        if (Click) m->OnClick = [this, Click](TObject* s) { (this->*Click)(s); };
        ReserveWordMenu->Items()->Add(m);
        return m;
    };
    N1 = item("N1", "新規追加(&N)", &TEditorOptionForm::N1Click);
    ModifyReserveWord = item("ModifyReserveWord", "修正(&M)", &TEditorOptionForm::ModifyReserveWordClick);
    DeleteReserveWord = item("DeleteReserveWord", "削除(&D)", &TEditorOptionForm::DeleteReserveWordClick);
    item("N2", "-", nullptr);
    LoadTextFile = item("LoadTextFile", "テキスト読込(&L)", &TEditorOptionForm::LoadTextFileClick);
    ReserveWordMenu->OnPopup = [this](TObject* s) { ReserveWordMenuPopup(s); };
    ReserveWordList->SetPopupMenu(ReserveWordMenu);

    AddButtons(296, 434, "&OK", Button1, "Button4", Button4, "Apply", Apply);
}

TEditorOptionForm::~TEditorOptionForm()
{
    if (EditorOptionForm == this) EditorOptionForm = nullptr;
}

void TEditorOptionForm::FormShow(TObject*)
{
    // Places the dialog near the owner's caret when the owner is a control.
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    TStringList fonts;
    TMain::EnumFonts(&fonts, 0);
    FontList->Items()->Assign(&fonts);

    AnsiString active;
    {
        // The ini object lives only in this block, so it is destroyed before LoadProfile reads the
        // profile.
        TIniFile ini(TMain::ResolveIniFile(kIni));
        // Flags are stored as integers; any non-zero value counts as set.
        auto flag = [&ini](const char* Section, const char* Key, bool Default) {
            return ini.ReadInteger(Section, Key, Default ? 1 : 0) != 0;
        };
        CursorStyle->SetItemIndex(ini.ReadInteger("CARET", "CursorStyle", 0));
        InTab->SetChecked(flag("CARET", "InTab", false));
        FreeRow->SetChecked(flag("CARET", "FreeRow", false));
        FreeCaret->SetChecked(flag("CARET", "FreeCaret", false));
        KeepCaret->SetChecked(flag("CARET", "KeepCaret", true));
        SelectionMode->SetItemIndex(ini.ReadInteger("CARET", "SelectionMode", 0));
        SmartTagSelect->SetChecked(flag("CARET", "SmartTagSelect", true));
        SmartCssSelect->SetChecked(flag("CARET", "SmartCssSelect", false));
        ProperySelectTag->SetChecked(flag("CARET", "ProperySelectTag", false));
        JumpTag->SetChecked(flag("CARET", "JumpTag", true));
        // Kept in [EDITOR], where the editor's mouse handlers look for it.
        ClickableLink->SetChecked(flag("EDITOR", "ClickableLink", true));
        // The stored count is kept exactly as read. Only 2, 4 and 8 select a radio item; any other
        // value leaves none selected. ApplyClick then writes the stored value back unchanged, so a
        // stored 3 stays 3.
        FStoredTabSpaceCount = ini.ReadInteger("CARET", "TabSpaceCount", 4);
        TabSize->SetItemIndex(FStoredTabSpaceCount == 2 ? 0 : FStoredTabSpaceCount == 4 ? 1
                                                          : FStoredTabSpaceCount == 8 ? 2 : -1);
        AutoIndent->SetChecked(flag("CARET", "AutoIndent", false));
        // The key is spelt "PrebSpaceIndent" in both FormShow and ApplyClick; renaming it in only
        // one place would lose the setting.
        PrevSpaceIndent->SetChecked(flag("CARET", "PrebSpaceIndent", false));
        BackSpaceUnindent->SetChecked(flag("CARET", "BackSpaceUnindent", false));
        SoftTab->SetChecked(flag("CARET", "SoftTab", false));
        LockScroll->SetChecked(flag("CARET", "LockScroll", false));
        TabIndent->SetChecked(flag("CARET", "TabIndent", false));
        FontList->SetText(ini.ReadString("EDITOR", "FontName", "ＭＳ ゴシック"));
        SizeList->SetText(IntToStr(ini.ReadInteger("EDITOR", "FontSize", 10)));
        UndoListMax->SetText(IntToStr(ini.ReadInteger("EDITOR", "UndoListMax", 64)));
        ShowLeftbar->SetChecked(flag("LEFTBAR", "Visible", true));
        LineZeroLead->SetChecked(flag("LEFTBAR", "ZeroLead", false));
        LineNumberMode->SetChecked(flag("LEFTBAR", "NumberStyle", false));
        LineFlatView->SetChecked(flag("LEFTBAR", "Edge", true));
        ShowRuler->SetChecked(flag("RULER", "Visible", false));
        RulerFlatView->SetChecked(flag("RULER", "Edge", false));
        ShowEof->SetChecked(flag("MARKS", "Eof", true));
        ShowReturn->SetChecked(flag("MARKS", "Return", false));
        ShowUnderline->SetChecked(flag("MARKS", "Underline", false));
        ShowDBSpace->SetChecked(flag("MARKS", "DBSpace", false));
        ShowSpace->SetChecked(flag("MARKS", "Space", false));
        ShowTab->SetChecked(flag("MARKS", "Tab", false));
        LineMargin->SetText(IntToStr(ini.ReadInteger("MARGIN", "Line", 0)));
        CharMargin->SetText(IntToStr(ini.ReadInteger("MARGIN", "Character", 0)));
        AutoWrap->SetChecked(flag("WRAP", "AutoWrap", false));
        LimitedWrap->SetChecked(flag("WRAP", "LimitedWrap", false));
        WrapWordCount->SetText(IntToStr(ini.ReadInteger("WRAP", "WordCount", 80)));
        WordBreak->SetChecked(flag("WRAP", "WordBreak", false));
        FollowRetMark->SetChecked(flag("WRAP", "FollowRetMark", false));
        Leading->SetChecked(flag("WRAP", "Leading", false));
        FollowStr->SetText(ini.ReadString("WRAP", "FollowStr", TEditorWrapOption::DefaultFollowStr));
        LeadStr->SetText(ini.ReadString("WRAP", "LeadStr", TEditorWrapOption::DefaultLeadStr));
        FollowPunctuation->SetChecked(flag("WRAP", "FollowPunctuation", false));
        PunctuationStr->SetText(ini.ReadString("WRAP", "PunctuationStr", TEditorWrapOption::DefaultPunctuationStr));
        // The active profile's file name; LoadProfile reads that file from the program folder.
        active = ini.ReadString("EDITOR", "ActiveFile", "標準.editor");
    }
    // Loading the profile also clears the modified mark.
    LoadProfile(active, 0);
    KeepCaret->SetHint("カーソルを↑↓で移動した時に文字数の異な\r\nる行を移動した時にも常に開始時の位置をキ\r\nープします。");
    FreeRow->SetHint("↑↓でカーソルを移動した時のみ、一時的に\r\n改行規制を受けることなくカーソルを自由に\r\n上下方向に移動できるようになります。");
    PageControl->SetActivePageIndex(0);
    // These handlers are run directly so the dependent controls' enabled states match the loaded
    // values; AutoWrapClick also runs LeadingClick and FollowPunctuationClick.
    ShowLeftbarClick(ShowLeftbar);
    ShowRulerClick(ShowRuler);
    AutoIndentClick(AutoIndent);
    AutoWrapClick(AutoWrap);
}

void TEditorOptionForm::ApplyClick(TObject*)
{
    // The undo count is raised to at least 64 and written back into the field. "10" becomes 64,
    // unreadable text falls back to 64, and 100 stays 100.
    int undo = StrToIntDef(UndoListMax->Text(), 64);
    undo = std::max(undo, 64);
    UndoListMax->SetText(IntToStr(undo));
    // Cuts the three break-character texts to what the settings file keeps and shows the cut text,
    // so the field, the file and the editor get the same string.
    for (TEdit* e : {FollowStr, LeadStr, PunctuationStr}) {
        const AnsiString kept = Storable(e->Text());
        if (kept != e->Text()) e->SetText(kept);
    }
    // With no tab item selected, the count FormShow read is used.
    const int tabCount = TabSize->ItemIndex() >= 0 ? StrToIntDef(TabSize->Items()->Get(TabSize->ItemIndex()), 4)
                                                   : FStoredTabSpaceCount;
    const int fontSize = StrToIntDef(SizeList->Text(), 10);
    const int line = StrToIntDef(LineMargin->Text(), 0), character = StrToIntDef(CharMargin->Text(), 0);
    const int wordCount = StrToIntDef(WrapWordCount->Text(), 80);
    auto b = [](TCheckBox* C) { return C->Checked() ? 1 : 0; };
    auto wi = [](const char* Section, const char* Key, int Value) { TMain::WriteIniInteger(kIni, Section, Key, Value); };
    auto ws = [](const char* Section, const char* Key, const AnsiString& Value) {
        TMain::WriteIniString(kIni, Section, Key, Value);
    };
    // Every value goes to the settings file first; the live editor is updated afterwards.
    wi("CARET", "CursorStyle", CursorStyle->ItemIndex());
    wi("CARET", "InTab", b(InTab));
    wi("CARET", "FreeRow", b(FreeRow));
    wi("CARET", "FreeCaret", b(FreeCaret));
    wi("CARET", "KeepCaret", b(KeepCaret));
    wi("CARET", "SelectionMode", SelectionMode->ItemIndex());
    wi("CARET", "SmartTagSelect", b(SmartTagSelect));
    wi("CARET", "SmartCssSelect", b(SmartCssSelect));
    wi("CARET", "ProperySelectTag", b(ProperySelectTag));
    wi("CARET", "JumpTag", b(JumpTag));
    wi("EDITOR", "ClickableLink", b(ClickableLink));
    wi("CARET", "TabSpaceCount", tabCount);
    wi("CARET", "AutoIndent", b(AutoIndent));
    wi("CARET", "PrebSpaceIndent", b(PrevSpaceIndent));
    wi("CARET", "BackSpaceUnindent", b(BackSpaceUnindent));
    wi("CARET", "SoftTab", b(SoftTab));
    wi("CARET", "LockScroll", b(LockScroll));
    wi("CARET", "TabIndent", b(TabIndent));
    ws("EDITOR", "FontName", FontList->Text());
    wi("EDITOR", "FontSize", fontSize);
    wi("EDITOR", "UndoListMax", undo);
    wi("LEFTBAR", "Visible", b(ShowLeftbar));
    wi("LEFTBAR", "ZeroLead", b(LineZeroLead));
    wi("LEFTBAR", "NumberStyle", b(LineNumberMode));
    wi("LEFTBAR", "Edge", b(LineFlatView));
    wi("RULER", "Visible", b(ShowRuler));
    wi("RULER", "Edge", b(RulerFlatView));
    wi("MARKS", "Eof", b(ShowEof));
    wi("MARKS", "Return", b(ShowReturn));
    wi("MARKS", "Underline", b(ShowUnderline));
    wi("MARKS", "DBSpace", b(ShowDBSpace));
    wi("MARKS", "Space", b(ShowSpace));
    wi("MARKS", "Tab", b(ShowTab));
    wi("MARGIN", "Line", line);
    wi("MARGIN", "Character", character);
    wi("WRAP", "AutoWrap", b(AutoWrap));
    wi("WRAP", "LimitedWrap", b(LimitedWrap));
    wi("WRAP", "WordCount", wordCount);
    wi("WRAP", "WordBreak", b(WordBreak));
    wi("WRAP", "FollowRetMark", b(FollowRetMark));
    wi("WRAP", "Leading", b(Leading));
    ws("WRAP", "FollowStr", FollowStr->Text());
    ws("WRAP", "LeadStr", LeadStr->Text());
    wi("WRAP", "FollowPunctuation", b(FollowPunctuation));
    ws("WRAP", "PunctuationStr", PunctuationStr->Text());

    // The live editor is changed only when the main window and its editor exist; the settings file
    // has been written either way.
    if (Main && Main->Memo) {
        TEditorEx* memo = Main->Memo;
        TEditorCaret* caret = memo->Caret();
        caret->SetStyle(CursorStyle->ItemIndex() == 0 ? csDefault : csBrief);
        caret->SetInTab(InTab->Checked());
        caret->SetFreeRow(FreeRow->Checked());
        caret->SetFreeCaret(FreeCaret->Checked());
        caret->SetKeepCaret(KeepCaret->Checked());
        caret->SetAutoIndent(AutoIndent->Checked());
        caret->SetPrevSpaceIndent(PrevSpaceIndent->Checked());
        caret->SetBackSpaceUnIndent(BackSpaceUnindent->Checked());
        caret->SetSoftTab(SoftTab->Checked());
        caret->SetTabSpaceCount(tabCount);
        caret->SetLockScroll(LockScroll->Checked());
        caret->SetTabIndent(TabIndent->Checked());
        memo->SetSelectionMode(SelectionMode->ItemIndex() == 1 ? smBox : smLine);
        memo->Font()->SetSize(fontSize);
        memo->Font()->SetName(FontList->Text());
        memo->Margin()->SetLine(line);
        memo->Margin()->SetCharacter(character);
        // The wrap settings go over as one change: every single one re-wraps the whole text.
        TEditorWrapOption wrap;
        // Starts from a copy of the live options, so options not set here keep their values.
        wrap.Assign(memo->WrapOption());
        // Following the editor's width, the resize step after reloading a named profile puts
        // the visible column count there anyway: taking it now spares the text a second re-wrap.
        const bool followWidth =
            AutoWrap->Checked() && !LimitedWrap->Checked() && !WorkingProfile().FileName.empty();
        // When following the width, an editor 300 columns wide gives 250 and one 120 wide gives
        // 120; otherwise the typed word count is used.
        wrap.SetWrapByte(followWidth ? std::min(memo->ColCount(), 250) : wordCount);
        wrap.SetWordBreak(WordBreak->Checked());
        wrap.SetFollowRetMark(FollowRetMark->Checked());
        wrap.SetLeading(Leading->Checked());
        wrap.SetFollowStr(FollowStr->Text());
        wrap.SetLeadStr(LeadStr->Text());
        wrap.SetFollowPunctuation(FollowPunctuation->Checked());
        wrap.SetPunctuationStr(PunctuationStr->Text());
        TEditorWrapOption* live = memo->WrapOption();
        // Compared field by field, so an unchanged set is not assigned and the text is not
        // re-wrapped.
        const bool wrapChanged = wrap.WrapByte() != live->WrapByte() || wrap.WordBreak() != live->WordBreak() ||
                                 wrap.FollowRetMark() != live->FollowRetMark() || wrap.Leading() != live->Leading() ||
                                 wrap.FollowStr() != live->FollowStr() || wrap.LeadStr() != live->LeadStr() ||
                                 wrap.FollowPunctuation() != live->FollowPunctuation() ||
                                 wrap.PunctuationStr() != live->PunctuationStr();
        // Turning wrapping off first, or on last, leaves the options' change to an unwrapped text.
        if (!AutoWrap->Checked()) memo->SetWordWrap(false);
        if (wrapChanged) live->Assign(&wrap);
        if (AutoWrap->Checked()) memo->SetWordWrap(true);
        memo->Ruler()->SetVisible(ShowRuler->Checked());
        memo->Ruler()->SetEdge(RulerFlatView->Checked());
        TEditorLeftbar* leftbar = memo->Leftbar();
        leftbar->SetVisible(ShowLeftbar->Checked());
        leftbar->SetZeroLead(LineZeroLead->Checked());
        leftbar->SetShowNumberMode(LineNumberMode->Checked() ? nmLine : nmRow);
        leftbar->SetEdge(LineFlatView->Checked());
        memo->Marks()->EofMark()->SetVisible(ShowEof->Checked());
        memo->Marks()->RetMark()->SetVisible(ShowReturn->Checked());
        memo->Marks()->Underline()->SetVisible(ShowUnderline->Checked());
        memo->ExMarks()->DBSpaceMark()->SetVisible(ShowDBSpace->Checked());
        memo->ExMarks()->SpaceMark()->SetVisible(ShowSpace->Checked());
        memo->ExMarks()->TabMark()->SetVisible(ShowTab->Checked());
        memo->SetUndoListMax(undo);
    }

    // Saves the colour profile; with no file name this opens the save-as dialog.
    SaveProfileBtnClick(SaveProfileBtn);
    // Main reloads the saved profile so the editor picks up its colours and words; this is skipped
    // when the profile still has no name, as after a cancelled save-as.
    if (!WorkingProfile().FileName.empty() && Main) Main->LoadEditorProfile(WorkingProfile().FileName);
}

// Dependent controls -------------------------------------------------------------------------

void TEditorOptionForm::ShowLeftbarClick(TObject*)
{
    // The three line-number options are usable only while the line numbers are shown.
    for (TCheckBox* c : {LineNumberMode, LineZeroLead, LineFlatView}) c->SetEnabled(ShowLeftbar->Checked());
}

void TEditorOptionForm::ShowRulerClick(TObject*) { RulerFlatView->SetEnabled(ShowRuler->Checked()); }

void TEditorOptionForm::AutoIndentClick(TObject*) { PrevSpaceIndent->SetEnabled(AutoIndent->Checked()); }

// KeepCaret is usable only while FreeRow is off.
void TEditorOptionForm::FreeRowClick(TObject*) { KeepCaret->SetEnabled(!FreeRow->Checked()); }

void TEditorOptionForm::FreeCaretClick(TObject*)
{
    // With FreeCaret checked, both FreeRow and KeepCaret are disabled; with it off, KeepCaret
    // still depends on FreeRow.
    FreeRow->SetEnabled(!FreeCaret->Checked());
    KeepCaret->SetEnabled(!FreeCaret->Checked() && !FreeRow->Checked());
}

void TEditorOptionForm::AutoWrapClick(TObject*)
{
    const bool on = AutoWrap->Checked();
    // Every wrap option depends on AutoWrap, and each label follows its field.
    for (TControl* c : std::initializer_list<TControl*>{LimitedWrap, WordBreak, FollowRetMark, Leading, FollowPunctuation,
                                                        FollowStrLabel, LeadStrLabel, PunctuationStrLabel})
        c->SetEnabled(on);
    // The word count needs both AutoWrap and LimitedWrap.
    SetEditEnabled(WrapWordCount, on && LimitedWrap->Checked());
    WrapWordCountLabel->SetEnabled(on && LimitedWrap->Checked());
    // The break-character fields each depend on two boxes, so their own handlers recompute them.
    LeadingClick(Leading);
    FollowPunctuationClick(FollowPunctuation);
}

void TEditorOptionForm::LimitedWrapClick(TObject*)
{
    // LimitedWrap alone decides here, since the box is disabled whenever AutoWrap is off.
    SetEditEnabled(WrapWordCount, LimitedWrap->Checked());
    WrapWordCountLabel->SetEnabled(LimitedWrap->Checked());
}

void TEditorOptionForm::LeadingClick(TObject*)
{
    const bool on = AutoWrap->Checked() && Leading->Checked();
    SetEditEnabled(FollowStr, on);
    SetEditEnabled(LeadStr, on);
}

void TEditorOptionForm::FollowPunctuationClick(TObject*)
{
    SetEditEnabled(PunctuationStr, AutoWrap->Checked() && FollowPunctuation->Checked());
}

void TEditorOptionForm::UndoListMaxChange(TObject*)
{
    const AnsiString text = UndoListMax->Text();
    // Normalises the field to the number StrToIntDef reads, with 64 as the fallback: an empty
    // field becomes "64" and "0100" becomes "100".
    const AnsiString value = IntToStr(StrToIntDef(text, 64));
    // Setting the text runs this handler once more, with a text that no longer changes.
    if (value != text) UndoListMax->SetText(value);
}

// Colour profile -----------------------------------------------------------------------------

void TEditorOptionForm::LoadProfile(const AnsiString& Name, int Mode, const AnsiString& Path)
{
    // Updating blocks SetModified and the style and transparency handlers while the controls are
    // being filled.
    Updating = true;
    TMain::MemoProfileInfo& p = WorkingProfile();
    TStringList words;
    ReserveWordList->ClearItems();
    if (Mode == 0) {
        // Mode 0 reads the given path, or the named file in the program folder when no path is
        // given; either way the profile takes the bare name.
        TMain::LoadMemoProfile(p, &words, Path.empty() ? ProgramFolder() + "/" + Name : Path);
        p.FileName = Name;
        ProfileName->SetCaption(WithoutExt(Name));
    } else {
        // "*" names no file, so every field takes the reader's default.
        TMain::LoadMemoProfile(p, &words, ProgramFolder() + "/*");
        p.FileName.clear();
        ProfileName->SetCaption(kNotSaved);
    }
    // Every word read from the profile becomes a list item with the word icon.
    for (int i = 0; i < words.Count(); ++i) {
        TListItem* it = ReserveWordList->AddItem();
        it->SetCaption(words[i]);
        it->SetImageIndex(kWordImage);
    }
    ColorList->Invalidate();
    // Selects the first entry, so the panels show the base colour.
    ColorList->SetItemIndex(0);
    ColorListClick(ColorList);
    Updating = false;
    // Called after Updating is cleared so that it takes effect: a freshly loaded profile counts as
    // unchanged.
    SetModified(false);
}

void TEditorOptionForm::SaveProfile(const AnsiString& Name)
{
    TStringList words;
    // Words are saved in list order.
    for (int i = 0; i < ReserveWordList->ItemCount(); ++i) words.Add(ReserveWordList->Items(i)->Caption());
    TMain::MemoProfileInfo& p = WorkingProfile();
    // The name is set before saving, so later saves go to the same file.
    p.FileName = Name;
    TMain::SaveMemoProfile(p, &words, ProgramFolder() + "/" + Name);
    ProfileName->SetCaption(WithoutExt(Name));
    SetModified(false);
}

void TEditorOptionForm::SetModified(bool Value)
{
    // While Updating is set, neither the flag nor the name's look changes.
    if (Updating) return;
    ProfileModified = Value;
    TFontStyles st = ProfileName->Font()->Style();
    // A modified profile's name is underlined; clearing the mark resets the name's style to none.
    ProfileName->Font()->SetStyle(Value ? static_cast<TFontStyles>(st | fsUnderline) : TFontStyles(0));
}

// Returns true when the caller may go on: there is nothing unsaved, the user declined to save, or
// the save went through. Answering yes but cancelling the save-as dialog leaves the profile
// modified and returns false. Cancel also returns false.
bool TEditorOptionForm::AskSaveProfile()
{
    if (!ProfileModified) return true;
    const int answer = Application->MessageBox(WorkingProfile().FileName + " は更新されています。保存しますか？",
                                               "KELVA DORE", MB_YESNOCANCEL | MB_ICONINFORMATION);
    if (answer == IDYES) {
        SaveProfileBtnClick(SaveProfileBtn);
        return !ProfileModified;
    }
    return answer == IDNO;
}

void TEditorOptionForm::SaveProfileBtnClick(TObject* Sender)
{
    // A named profile is saved over its own file; an unnamed one goes through the save-as dialog.
    if (!WorkingProfile().FileName.empty()) SaveProfile(WorkingProfile().FileName);
    else SaveProfileAsClick(Sender);
}

void TEditorOptionForm::SaveProfileAsClick(TObject*)
{
    TSaveDialog dialog(this);
    dialog.Title = "KELVA DORE";
    dialog.Filter = "エディタプロファイル(*.editor)|*.editor";
    dialog.DefaultExt = "editor";
    dialog.InitialDir = ProgramFolder();
    dialog.FileName = WorkingProfile().FileName;
    if (!dialog.Execute()) return;
    // Only the file name is kept; SaveProfile writes it into the program folder, wherever the
    // dialog pointed.
    const AnsiString name = ExtractFileName(dialog.FileName);
    if (!name.empty()) SaveProfile(name);
}

void TEditorOptionForm::OpenProfileBtnClick(TObject*)
{
    if (!AskSaveProfile()) return;
    TOpenDialog dialog(this);
    dialog.SetTitle("プロファイルを開く");
    dialog.SetFilter("エディタプロファイル(*.editor)|*.editor|テキスト(*.txt)|*.txt|全てのファイル(*.*)|*.*");
    dialog.SetFilterIndex(1);
    dialog.SetInitialDir(ProgramFolder());
    if (!dialog.Execute()) return;
    if (!AskSaveProfile()) return;
    // The chosen file itself is read; saving then puts it into the program folder by its name.
    LoadProfile(ExtractFileName(dialog.FileName()), 0, dialog.FileName());
}

void TEditorOptionForm::CreateNewProfileBtnClick(TObject*)
{
    // Mode 1 gives an unnamed profile with the reader's defaults, once any unsaved changes are
    // dealt with.
    if (AskSaveProfile()) LoadProfile("", 1);
}

// Colour entries -----------------------------------------------------------------------------

AnsiString TEditorOptionForm::SelectedCaption() const
{
    // Empty when nothing is selected or the index lies outside the list.
    const int i = ColorList->ItemIndex();
    return i >= 0 && i < ColorList->Items()->Count() ? ColorList->Items()->Get(i) : AnsiString();
}

TColor TEditorOptionForm::GetEntryFontColor(const AnsiString& Caption) const
{
    const TColor* f = FontField(WorkingProfile(), EntryIndex(Caption));
    // Unknown captions read as white; GetEntryBackColor does the same for marks, which have no
    // background.
    return f ? *f : kWhite;
}

TColor TEditorOptionForm::GetEntryBackColor(const AnsiString& Caption) const
{
    const TColor* b = BackField(WorkingProfile(), EntryIndex(Caption));
    return b ? *b : kWhite;
}

TFontStyles TEditorOptionForm::GetEntryStyle(const AnsiString& Caption) const
{
    const auto* s = StyleField(WorkingProfile(), EntryIndex(Caption));
    // Entries without a style record, that is marks and pairs, read as no style.
    return s ? s->Style : TFontStyles(0);
}

void TEditorOptionForm::SetEntryFontColor(const AnsiString& Caption, TColor Value)
{
    // Each setter writes the field if the entry has one, refreshes the panels and the list, and
    // marks the profile modified.
    if (TColor* f = FontField(WorkingProfile(), EntryIndex(Caption))) *f = Value;
    ShowEntry();
    ColorList->Invalidate();
    SetModified(true);
}

void TEditorOptionForm::SetEntryBackColor(const AnsiString& Caption, TColor Value)
{
    if (TColor* b = BackField(WorkingProfile(), EntryIndex(Caption))) *b = Value;
    ShowEntry();
    ColorList->Invalidate();
    SetModified(true);
}

void TEditorOptionForm::SetEntryStyle(const AnsiString& Caption, TFontStyles Value)
{
    if (auto* s = StyleField(WorkingProfile(), EntryIndex(Caption))) s->Style = Value;
    ShowEntry();
    ColorList->Invalidate();
    SetModified(true);
}

void TEditorOptionForm::ColorListClick(TObject*)
{
    // The earlier Updating value is restored afterwards, so a call from inside LoadProfile leaves
    // the flag set for the rest of the load.
    const bool was = Updating;
    Updating = true;
    const AnsiString caption = SelectedCaption();
    auto background = [this](bool On) {
        BackColor->SetEnabled(On);
        BackLabel->SetEnabled(On);
        BackTransparent->SetEnabled(On);
        Exchange->SetVisible(On);
    };
    auto styles = [this](bool On) {
        for (TCheckBox* c : {IsItalic, IsBold, IsUnderline}) c->SetEnabled(On);
    };
    if (caption.empty()) {
        styles(false);
        background(false);
    } else {
        // Line numbers, ruler and selection are parts: they have a background but no style. The
        // six marks are parts too and also lose the background. Every other entry gets both styles
        // and background.
        bool part = false, mark = false;
        for (const char* n : {"行番号", "ルーラー", "選択範囲"})
            if (AnsiFind(caption, n) != AnsiString::npos) part = true;
        for (const char* n : {"改行記号", "終端記号", "アンダーライン", "全角スペース", "半角スペース", "タブ文字"})
            if (AnsiFind(caption, n) != AnsiString::npos) part = mark = true;
        if (part) {
            FontTransparent->SetEnabled(true);
            styles(false);
            background(!mark);
        } else {
            styles(true);
            background(true);
            // The base-colour entry is the only one that cannot take a transparent text colour.
            FontTransparent->SetEnabled(NamePart(caption) != "基本色");
        }
    }
    ShowEntry();
    Updating = was;
}

void TEditorOptionForm::DrawPreview(TImage* Image, TControl* Panel)
{
    TCanvas* c = Image->Picture()->Canvas();
    const TRect r{0, 0, Image->Picture()->Width(), Image->Picture()->Height()};
    // Draws a cross when nothing is selected or the panel is disabled, a hatch for a transparent
    // colour, and otherwise the colour itself.
    if (SelectedCaption().empty() || !Panel->Enabled()) DrawCrossed(c, r);
    else if (Panel->Color() == clNone) DrawHatch(c, r, kSilver);
    else {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Panel->Color());
        c->FillRect(r);
    }
    // Tells the image that its bitmap was drawn on, so it repaints.
    Image->PictureChanged();
}

void TEditorOptionForm::ShowEntry()
{
    const bool was = Updating;
    // Updating keeps the transparency boxes' SetChecked calls from writing colours back through
    // their click handlers.
    Updating = true;
    const AnsiString caption = SelectedCaption();
    if (!caption.empty()) {
        TitlePanel->SetCaption(NamePart(caption));
        FontColor->SetColor(GetEntryFontColor(caption));
        BackColor->SetColor(GetEntryBackColor(caption));
        const TFontStyles st = GetEntryStyle(caption);
        IsBold->SetChecked((st & fsBold) != 0);
        IsItalic->SetChecked((st & fsItalic) != 0);
        IsUnderline->SetChecked((st & fsUnderline) != 0);
        // A colour of clNone shows as a checked transparency box.
        BackTransparent->SetChecked(BackColor->Color() == clNone);
        FontTransparent->SetChecked(FontColor->Color() == clNone);
    }
    // Both previews are redrawn even with no selection, which then shows the cross.
    DrawPreview(FontColorPrev, FontColor);
    DrawPreview(BackColorPrev, BackColor);
    Updating = was;
}

void TEditorOptionForm::ColorListDrawItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State)
{
    TCanvas* c = Control->Canvas();
    const AnsiString caption = Control->Items()->Get(Index);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(kWhite);
    // Clears one pixel beyond the item rectangle on every side before drawing.
    c->FillRect(TRect{Rect.Left - 1, Rect.Top - 1, Rect.Right + 1, Rect.Bottom + 1});
    c->Font()->SetStyle(GetEntryStyle(caption));
    // A selected row gets a 15-pixel grey strip at its left; the entry's colours start one pixel
    // after it, at 16.
    if (State & odSelected) {
        c->Brush()->SetColor(clGray);
        c->FillRect(TRect{Rect.Left, Rect.Top, Rect.Left + 15, Rect.Bottom});
    }
    const TRect back{Rect.Left + 16, Rect.Top, Rect.Right, Rect.Bottom};
    const TColor bk = GetEntryBackColor(caption), fg = GetEntryFontColor(caption);
    if (bk == clNone) DrawHatch(c, back, kSilver);
    else {
        c->Brush()->SetColor(bk);
        c->FillRect(back);
    }
    // A transparent text colour shows as a button-face hatch behind the name, from 18 to 97, with
    // the name in black.
    if (fg == clNone) {
        DrawHatch(c, TRect{Rect.Left + 18, Rect.Top + 3, Rect.Left + 97, Rect.Bottom - 3}, clBtnFace);
        c->Font()->SetColor(clBlack);
    } else c->Font()->SetColor(fg);
    // A clear brush lets the text keep the background drawn beneath it.
    c->Brush()->SetStyle(bsClear);
    c->TextOut(Rect.Left + 20, Rect.Top + 4, NamePart(caption));
    c->TextOut(Rect.Left + 100, Rect.Top + 4, SamplePart(caption));
    c->Brush()->SetStyle(bsSolid);
}

void TEditorOptionForm::FontColorClick(TObject*)
{
    // The entry changes only when a row is selected, the panel is enabled and PickPanelColor
    // returns true.
    if (!FontColor->Enabled() || SelectedCaption().empty() || !PickPanelColor(FontColor)) return;
    SetEntryFontColor(SelectedCaption(), FontColor->Color());
}

void TEditorOptionForm::BackColorPrevClick(TObject*)
{
    if (!BackColor->Enabled() || SelectedCaption().empty() || !PickPanelColor(BackColor)) return;
    SetEntryBackColor(SelectedCaption(), BackColor->Color());
}

void TEditorOptionForm::ExchangeClick(TObject*)
{
    const AnsiString caption = SelectedCaption();
    if (caption.empty()) return;
    const TColor oldFont = GetEntryFontColor(caption), oldBack = GetEntryBackColor(caption);
    // A transparent background turns into white text, while the old text colour, transparent or
    // not, becomes the background. For example, black text on clNone becomes white text on black.
    const TColor newFont = oldBack == clNone ? kWhite : oldBack;
    FontColor->SetColor(newFont);
    BackColor->SetColor(oldFont);
    // The text colour is written straight into the profile, so the single SetEntryBackColor call
    // below refreshes the panels and the list and marks the change once.
    if (TColor* f = FontField(WorkingProfile(), EntryIndex(caption))) *f = newFont;
    SetEntryBackColor(caption, oldFont);
}

void TEditorOptionForm::FontTransparentClick(TObject*)
{
    if (Updating || SelectedCaption().empty()) return;
    // Unchecking gives black text; the background box below likewise gives a white background.
    SetEntryFontColor(SelectedCaption(), FontTransparent->Checked() ? clNone : clBlack);
}

void TEditorOptionForm::BackTransparentClick(TObject*)
{
    if (Updating || SelectedCaption().empty()) return;
    SetEntryBackColor(SelectedCaption(), BackTransparent->Checked() ? clNone : kWhite);
}

void TEditorOptionForm::IsItalicClick(TObject*)
{
    if (Updating || SelectedCaption().empty()) return;
    // The style is rebuilt from all three boxes, whichever one was clicked.
    const int st = (IsItalic->Checked() ? fsItalic : 0) | (IsBold->Checked() ? fsBold : 0) |
                   (IsUnderline->Checked() ? fsUnderline : 0);
    SetEntryStyle(SelectedCaption(), static_cast<TFontStyles>(st));
}

// Reserved words -----------------------------------------------------------------------------

void TEditorOptionForm::ReserveWordMenuPopup(TObject*)
{
    // Modify and delete are offered only while at least one word is selected.
    const bool any = ReserveWordList->SelCount() > 0;
    ModifyReserveWord->SetEnabled(any);
    DeleteReserveWord->SetEnabled(any);
}

void TEditorOptionForm::N1Click(TObject*)
{
    // Adds a placeholder word, selects it and starts in-place editing; the profile counts as
    // modified at once.
    TListItem* it = ReserveWordList->AddItem();
    it->SetCaption("NewWord");
    it->SetImageIndex(kWordImage);
    ReserveWordList->SetSelected(it);
    it->EditCaption();
    SetModified(true);
}

void TEditorOptionForm::ModifyReserveWordClick(TObject*)
{
    if (TListItem* it = ReserveWordList->Selected()) it->EditCaption();
    SetModified(true);
}

void TEditorOptionForm::DeleteReserveWordClick(TObject*)
{
    // Selected items are gathered first because deleting an item shifts the indices of those after
    // it; each is then deleted by its index at that moment.
    std::vector<TListItem*> chosen;
    for (int i = 0; i < ReserveWordList->ItemCount(); ++i)
        if (ReserveWordList->Items(i)->Selected()) chosen.push_back(ReserveWordList->Items(i));
    for (TListItem* it : chosen) ReserveWordList->DeleteItem(it->Index());
    SetModified(true);
}

void TEditorOptionForm::LoadTextFileClick(TObject*)
{
    TOpenDialog dialog(this);
    dialog.SetTitle("プロファイルを開く");
    dialog.SetFilter("エディタプロファイル(*.editor)|*.editor|テキスト(*.txt)|*.txt|全てのファイル(*.*)|*.*");
    // The text filter is preselected here, while the profile open dialog preselects profiles.
    dialog.SetFilterIndex(2);
    dialog.SetInitialDir(ProgramFolder());
    if (!dialog.Execute()) return;
    TStringList lines;
    lines.LoadFromFile(dialog.FileName());
    // Each line becomes a word and is appended after the existing words, with no check for repeats
    // or empty lines.
    for (int i = 0; i < lines.Count(); ++i) {
        TListItem* it = ReserveWordList->AddItem();
        it->SetCaption(lines[i]);
        it->SetImageIndex(kWordImage);
    }
}
