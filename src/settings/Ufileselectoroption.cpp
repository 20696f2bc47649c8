// The file selector settings dialog: its pages, the style sets kept in the drawing record, and Apply, which writes the keys and lists the folder again.
#include "settings/Ufileselectoroption.h"

#include <memory>

#include "app/Tappinfo.h"
#include "builders/BuilderControls.h"
#include "vcl/ImgList.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

// Points at the dialog while ShowFileSelectorOption holds it open; the destructor clears it.
TFileSelectorOptionForm* FileSelectorOptionForm = nullptr;

namespace {

constexpr const char* kIni = "Kelvadore.ini";
// Entry that means no index file. It is placed first in the list, stored when nothing is selected,
// and never drawn with the mark.
constexpr const char* kNoIndex = "指定しない";
// Only files matching these masks are offered as the folder's index file.
constexpr const char* kIndexMasks = "*.htm;*.html;*.shtml;*.php;*.asp;*.cgi;";
// Tab captions for the five style sets, in SetOf order. ColorTabSetClick maps a tab back to its
// set by matching these strings.
const char* const kSetCaptions[5] = {"フォルダ", "インデックス", "HTMLファイル", "その他のファイル", "カスタム設定"};

// One style set of the drawing record, by field.
struct TStyleSet {
    // Each member points into a drawing record, so writing through a TStyleSet changes that record
    // directly.
    bool* On;
    bool* Underline;
    bool* Italic;
    bool* Bold;
    TColor* Font;
    TColor* Back;
};

// Index 0 is folder, 1 is index file ("Top" fields), 2 is HTML, 3 is other files; any other K, not
// only 4, falls through to the custom set.
TStyleSet SetOf(TMain::TFileSelectorDrawingInfo& I, int K)
{
    switch (K) {
    case 0: return {&I.OnDir, &I.Dir_Underline, &I.Dir_Italic, &I.Dir_Bold, &I.Dir_Color_Font, &I.Dir_Color_Back};
    case 1: return {&I.OnTop, &I.Top_Underline, &I.Top_Italic, &I.Top_Bold, &I.Top_Color_Font, &I.Top_Color_Back};
    case 2:
        return {&I.OnHtml, &I.Html_Underline, &I.Html_Italic, &I.Html_Bold, &I.Html_Color_Font, &I.Html_Color_Back};
    case 3:
        return {&I.OnOther, &I.Other_Underline, &I.Other_Italic, &I.Other_Bold, &I.Other_Color_Font,
                &I.Other_Color_Back};
    default:
        return {&I.OnCustom, &I.Custom_Underline, &I.Custom_Italic, &I.Custom_Bold, &I.Custom_Color_Font,
                &I.Custom_Color_Back};
    }
}

// An extension list ends with ";" so that "*.ext;" lookups find its last pattern.
AnsiString Terminated(const AnsiString& S) { return !S.empty() && S.back() != ';' ? S + ";" : S; }

// Builds a 22-by-22 clickable image with a fixed glyph on button face; the base colour swap and
// the style-set swap both use it.
TImage* ExchangeImage(TForm* Form, TWinControl* Parent, const char* Name, const char* Hint, int X, int Y)
{
    auto* i = new TImage(Form);
    i->SetName(Name);
    i->SetParent(Parent);
    i->SetBounds(X, Y, 22, 22);
    i->SetHint(Hint);
    i->SetCursor(crHandPoint);
    i->Picture()->SetSize(22, 22);
    TCanvas* c = i->Picture()->Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(TRect{0, 0, 22, 22});
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clBlack);
    c->TextOut(4, 3, "⇔");
    c->Brush()->SetStyle(bsSolid);
    return i;
}

}  // namespace

// One record shared by every instance of this form. It outlives each dialog, and edits made to it
// stay until FormShow reloads it from the main window. The string fields start empty.
TMain::TFileSelectorDrawingInfo& TFileSelectorOptionForm::WorkingInfo()
{
    static TMain::TFileSelectorDrawingInfo info = [] {
        TMain::TFileSelectorDrawingInfo i;
        i.IndexFile.clear();
        i.Custom_FileExt.clear();
        i.Custom_FileWord.clear();
        return i;
    }();
    return info;
}

TFileSelectorOptionForm::TFileSelectorOptionForm(TComponent* AOwner)
    : TSettingsOptionForm(AOwner, "FileSelectorOptionForm", "ファイルセレクタの設定", 580, 420)
{
    auto page = [this](const char* Name, const char* Caption) { return PageControl->AddPage(this, Name, Caption); };
    UniquePage = page("UniquePage", "固有設定");
    CommonPage = page("CommonPage", "共通設定");
    ColorPage = page("ColorPage", "動作設定");
    TabSheet1 = page("TabSheet1", "デザイン");

    auto label = [this](TWinControl* Parent, const char* Name, const char* Caption, int X, int Y) {
        return BuilderControls::PlacedLabel(this, Parent, Name, Caption, X, Y);
    };
    // The check box width, 390 - X, lines up right edges. The optional member pointer becomes the
    // click handler, and boxes without one keep no handler.
    auto check = [this](TWinControl* Parent, const char* Name, const char* Caption, const char* Hint, int X, int Y,
                        void (TFileSelectorOptionForm::*Click)(TObject*) = nullptr) {
        TCheckBox* c = BuilderControls::Check(this, Parent, Name, Caption, Hint ? Hint : "", X, Y, 390 - X);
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
    // Every colour panel here has its own click handler, unlike the file bar dialog's shared one.
    auto colorPanel = [this](TWinControl* Parent, const char* Name, const char* Hint, int X, int Y,
                             void (TFileSelectorOptionForm::*Click)(TObject*)) {
        TPanel* p = ColorPanel(Parent, Name, Hint, X, Y);
        p->OnClick = [this, Click](TObject* s) { (this->*Click)(s); };
        return p;
    };

    // 固有設定
    CurrentDirPanel = new TPanel(this);
    CurrentDirPanel->SetName("CurrentDirPanel");
    CurrentDirPanel->SetParent(UniquePage);
    CurrentDirPanel->SetColor(clWhite);
    CurrentDirPanel->SetAlignment(taLeftJustify);
    CurrentDirPanel->SetBounds(4, 4, 488, 24);
    IsExceptionDir = check(UniquePage, "IsExceptionDir", "このフォルダではカラー設定を適用しない。",
                           "カラー設定を無視し、デフォルトカラー設定で表示します", 8, 40);
    IgnoreTemplate = check(UniquePage, "IgnoreTemplate", "このフォルダでは初期挿入定型文を挿入しない。",
                           "このフォルダの中では新規作成時に定型文を自動挿入しません", 8, 64);
    UseUniqueVisibleExt = check(UniquePage, "UseUniqueVisibleExt", "このフォルダ専用の表示拡張子を適用(&S)",
                                "共通デフォルト表示拡張子とは異なったファイルをこのフォルダだけに表示させたい場合はチェックしてください",
                                8, 96, &TFileSelectorOptionForm::UseUniqueVisibleExtClick);
    UniqueVisibleExt = edit(UniquePage, "UniqueVisibleExt", 28, 120, 360);
    UniqueVisibleExt->SetHint("拡張子は *.xxx の形式で ;（セミコロン）で区切って複数入力可能");
    UniqueVisibleExt->SetShowHint(true);
    label(UniquePage, nullptr, "インデックスファイル(&F):", 8, 160);
    IndexFileListBox = new TComboBox(this);
    IndexFileListBox->SetName("IndexFileListBox");
    IndexFileListBox->SetParent(UniquePage);
    IndexFileListBox->SetStyle(csOwnerDrawFixed);
    IndexFileListBox->SetItemHeight(18);
    IndexFileListBox->SetBounds(28, 180, 300, 24);
    IndexFileListBox->SetHint("ここでインデックスファイルを指定するとカラー設定に従って強調表示されます。また、インデックスファイルの閲覧がボタン一発で行えるようになります。");
    IndexFileListBox->SetShowHint(true);
    // The combo is owner-drawn so the stored index file can be marked; see
    // IndexFileListBoxDrawItem.
    IndexFileListBox->OnDrawItem = [this](TComboBox* c, int i, const TRect& r, TOwnerDrawState st) {
        IndexFileListBoxDrawItem(c, i, r, st);
    };

    // 共通設定
    label(CommonPage, nullptr, "共通デフォルト表示拡張子(&D):", 8, 10);
    DefaultVisibleExt = edit(CommonPage, "DefaultVisibleExt", 8, 28, 380);
    label(CommonPage, nullptr, "バックアップファイルの拡張子(&B):", 8, 60);
    BackupExt = edit(CommonPage, "BackupExt", 8, 78, 380);
    BackupExt->SetHint("ここで記述した拡張子が[表示する項目]のバックアップファイルになります");
    BackupExt->SetShowHint(true);
    label(CommonPage, nullptr, "基本カラー設定", 8, 112);
    label(CommonPage, nullptr, "文字色:", 16, 134);
    BaseFontColor = colorPanel(CommonPage, "BaseFontColor", nullptr, 64, 130, &TFileSelectorOptionForm::BaseFontColorClick);
    label(CommonPage, nullptr, "背景色:", 110, 134);
    BaseBackColor = colorPanel(CommonPage, "BaseBackColor", nullptr, 158, 130, &TFileSelectorOptionForm::BaseBackColorClick);
    BaseClrExchange = ExchangeImage(this, CommonPage, "BaseClrExchange", "文字色と背景色を交換", 200, 129);
    BaseClrExchange->OnClick = [this](TObject* s) { BaseClrExchangeClick(s); };
    label(CommonPage, nullptr, "ナビゲータアイコン:", 236, 134);
    NavigatorColor = colorPanel(CommonPage, "NavigatorColor", nullptr, 350, 130, &TFileSelectorOptionForm::NavigatorColorClick);
    label(CommonPage, nullptr, "表示する項目", 8, 168);
    ShowHiddenFile = check(CommonPage, "ShowHiddenFile", "隠しファイル(&H)", nullptr, 16, 188);
    ShowFolder = check(CommonPage, "ShowFolder", "フォルダ(&F)", nullptr, 16, 210);
    ShowReadOnly = check(CommonPage, "ShowReadOnly", "読みとり専用(&R)", nullptr, 16, 232);
    ShowSystemFile = check(CommonPage, "ShowSystemFile", "システム(&S)", nullptr, 16, 254);
    ShowBackupFile = check(CommonPage, "ShowBackupFile", "バックアップファイル(&B)",
                           "拡張子に ~ を含むものと、対象拡張子に指定されたものをバックアップファイルと認識します", 16, 276);

    // 動作設定
    DrawStyle = new TRadioGroup(this);
    DrawStyle->SetName("DrawStyle");
    DrawStyle->SetCaption("表示方法");
    DrawStyle->SetParent(ColorPage);
    DrawStyle->SetBounds(8, 8, 180, 64);
    DrawStyle->Items()->Add("通常");
    DrawStyle->Items()->Add("詳細");
    SortStyle = new TRadioGroup(this);
    SortStyle->SetName("SortStyle");
    SortStyle->SetCaption("ファイルソート");
    SortStyle->SetParent(ColorPage);
    SortStyle->SetBounds(200, 8, 190, 64);
    SortStyle->Items()->Add("ファイル名");
    SortStyle->Items()->Add("拡張子");
    ShowStatusIcon = check(ColorPage, "ShowStatusIcon", "ナビゲーターアイコンを表示(&S)",
                           "ファイルが現在開かれているかどうかを知らせるナビゲーターアイコンの表示有無", 8, 84);
    ShowFileIcon = check(ColorPage, "ShowFileIcon", "ファイルアイコンの表示(&F)", nullptr, 8, 108);
    AutoSetIndexFile = check(ColorPage, "AutoSetIndexFile", "インデックスファイルの自動取得(&A)",
                             "インデックスファイルが指定されていない場合、自動的に候補を取得してインデックス指定を促します", 8, 132);
    // Disabled here and never read or written by this form.
    AutoSetIndexFile->SetEnabled(false);

    // デザイン
    TitlePanel = new TPanel(this);
    TitlePanel->SetName("TitlePanel");
    TitlePanel->SetParent(TabSheet1);
    TitlePanel->SetColor(clWhite);
    TitlePanel->SetBounds(4, 4, 488, 24);
    UseColorOption = check(TabSheet1, "UseColorOption", "カラー設定を適用する(&C)", nullptr, 8, 36,
                           &TFileSelectorOptionForm::UseColorOptionClick);
    ColorOptionGroup = new TPanel(this);
    ColorOptionGroup->SetName("ColorOptionGroup");
    ColorOptionGroup->SetParent(TabSheet1);
    ColorOptionGroup->SetBevelOuter(bvLowered);
    ColorOptionGroup->SetBounds(8, 60, 484, 100);
    LFontColor = label(ColorOptionGroup, "LFontColor", "文字色:", 8, 12);
    FontColor = colorPanel(ColorOptionGroup, "FontColor", "クリックで色指定", 56, 8, &TFileSelectorOptionForm::FontColorClick);
    LBackColor = label(ColorOptionGroup, "LBackColor", "背景色:", 100, 12);
    BackColor = colorPanel(ColorOptionGroup, "BackColor", "クリックで色指定", 148, 8, &TFileSelectorOptionForm::BackColorClick);
    Exchange = ExchangeImage(this, ColorOptionGroup, "Exchange", "入れ替え", 190, 7);
    Exchange->OnClick = [this](TObject* s) { ExchangeClick(s); };
    PreBFC = colorPanel(ColorOptionGroup, "PreBFC", "基本文字色をセット", 240, 8, &TFileSelectorOptionForm::PreBFCClick);
    PreBBC = colorPanel(ColorOptionGroup, "PreBBC", "基本背景色をセット", 280, 8, &TFileSelectorOptionForm::PreBBCClick);
    // The two preset panels are shrunk to 20-by-20 swatches; they mirror the base colours and copy
    // them into the shown set when clicked.
    for (TPanel* p : {PreBFC, PreBBC}) p->SetBounds(p->Left(), 8, 20, 20);
    IsBold = check(ColorOptionGroup, "IsBold", "強調", nullptr, 8, 40, &TFileSelectorOptionForm::IsBoldClick);
    // Bold, italic and underline share one handler; StoreStyleSet copies every field anyway.
    IsItalic = check(ColorOptionGroup, "IsItalic", "斜体", nullptr, 8, 62, &TFileSelectorOptionForm::IsBoldClick);
    IsUnderline = check(ColorOptionGroup, "IsUnderline", "アンダーライン", nullptr, 120, 40, &TFileSelectorOptionForm::IsBoldClick);
    for (TCheckBox* c : {IsBold, IsItalic, IsUnderline}) c->SetWidth(110);
    CustomGroup = new TGroupBox(this);
    CustomGroup->SetName("CustomGroup");
    CustomGroup->SetCaption("カスタム設定");
    CustomGroup->SetParent(TabSheet1);
    CustomGroup->SetBounds(8, 166, 484, 110);
    Cext = label(CustomGroup, "Cext", "対象拡張子(E):", 8, 22);
    CustomExt = edit(CustomGroup, "CustomExt", 110, 18, 270);
    CustomExt->SetText("*.*;");
    CustomExt->SetHint("*.xxx の形式で、; セミコロンで区切って複数入力可能");
    CustomExt->SetShowHint(true);
    CustomExt->OnChange = [this](TObject* s) { CustomExtChange(s); };
    Cword = label(CustomGroup, "Cword", "検索文字列(&S):", 8, 50);
    CustomWord = edit(CustomGroup, "CustomWord", 110, 46, 270);
    CustomWord->SetHint("ファイル名に含まれる文字列の指定");
    CustomWord->SetShowHint(true);
    CustomWord->OnChange = [this](TObject* s) { CustomWordChange(s); };
    Ckind = label(CustomGroup, "Ckind", "ファイル種類:", 8, 78);
    CustomFileKind = new TComboBox(this);
    CustomFileKind->SetName("CustomFileKind");
    CustomFileKind->SetParent(CustomGroup);
    CustomFileKind->SetStyle(csDropDownList);
    CustomFileKind->SetBounds(110, 74, 270, 21);
    for (const char* k : {"（なし）", "ファイル", "フォルダ", "画像ファイル(*.jpg;*.png;*.gif;*.bmp)"})
        CustomFileKind->Items()->Add(k);
    CustomFileKind->OnChange = [this](TObject* s) { CustomFileKindChange(s); };
    ColorTabSet = new TTabSet(this);
    ColorTabSet->SetName("ColorTabSet");
    ColorTabSet->SetParent(TabSheet1);
    ColorTabSet->SetBounds(4, 300, 548, 24);
    for (const char* c : kSetCaptions) ColorTabSet->Tabs()->Add(c);
    ColorTabSet->SetTabIndex(0);
    ColorTabSet->OnClick = [this](TObject* s) { ColorTabSetClick(s); };

    AddButtons(336, 384, "OK", Button1, "Button2", Button2, "ApplyOption", ApplyOption);
}

TFileSelectorOptionForm::~TFileSelectorOptionForm()
{
    if (FileSelectorOptionForm == this) FileSelectorOptionForm = nullptr;
}

void TFileSelectorOptionForm::FormShow(TObject*)
{
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    // Per-folder settings use the folder path as their ini section; without a main window the
    // section name is empty.
    FFolder = Main ? Main->CurrentFolder() : AnsiString();
    CurrentDirPanel->SetCaption(FFolder + " の設定");

    auto ri = [](const AnsiString& Section, const char* Key, int Default) {
        return TMain::ReadIniInteger(kIni, Section, Key, Default);
    };
    auto rs = [](const AnsiString& Section, const char* Key, const AnsiString& Default) {
        return TMain::ReadIniString(kIni, Section, Key, Default);
    };
    DefaultVisibleExt->SetText(rs("FILESELECTOR", "DefaultExt", "*.*;"));
    ShowFolder->SetChecked(ri("FILESELECTOR", "ShowFolder", 1) != 0);
    ShowHiddenFile->SetChecked(ri("FILESELECTOR", "ShowHiddenFile", 0) != 0);
    ShowReadOnly->SetChecked(ri("FILESELECTOR", "ShowReadOnly", 0) != 0);
    ShowSystemFile->SetChecked(ri("FILESELECTOR", "ShowSystemFile", 0) != 0);
    ShowBackupFile->SetChecked(ri("FILESELECTOR", "ShowBackupFile", 0) != 0);
    BackupExt->SetText(rs("FILESELECTOR", "BackupExt", ""));
    UseUniqueVisibleExt->SetChecked(ri(FFolder, "UseVisibleExt", 0) != 0);
    // DefaultVisibleExt is filled first so its text can serve as the default for the folder's own
    // list.
    UniqueVisibleExt->SetText(rs(FFolder, "VisibleExt", DefaultVisibleExt->Text()));
    IsExceptionDir->SetChecked(ri(FFolder, "IsExceptionDir", 0) != 0);
    IgnoreTemplate->SetChecked(ri(FFolder, "IgnoreTemplate", 0) != 0);
    DrawStyle->SetItemIndex(ri("FSDI", "DrawingStyle", 0));
    ShowStatusIcon->SetChecked(ri("FILESELECTOR", "ShowStatusIcon", 1) != 0);
    ShowFileIcon->SetChecked(ri("FILESELECTOR", "ShowFileIcon", 1) != 0);
    SortStyle->SetItemIndex(ri("FILESELECTOR", "SortStyle", 0));
    BaseFontColor->SetColor(ri("FILESELECTOR", "BaseFontColor", 0));
    BaseBackColor->SetColor(ri("FILESELECTOR", "BaseBackColor", 0xFFFFFF));
    NavigatorColor->SetColor(ri("FILESELECTOR", "NavigatorColor", clHighlight));
    PreBFC->SetColor(BaseFontColor->Color());
    PreBBC->SetColor(BaseBackColor->Color());

    TStringList files;
    // Candidates are the folder's files matching kIndexMasks, sorted. The "none" entry is inserted
    // after sorting so it always stays at index 0.
    TMain::ListFiles(&files, FFolder, kIndexMasks);
    files.Sort();
    files.Insert(0, kNoIndex);
    IndexFileListBox->Items()->Assign(&files);
    const AnsiString stored = rs(FFolder, "IndexFile", kNoIndex);
    // Names compare exactly: two files may differ by letter case alone.
    int at = -1;
    for (int i = 0; i < files.Count() && at < 0; ++i)
        if (files[i] == stored) at = i;
    // A stored name no longer in the folder leaves the combo with no selection (-1).
    IndexFileListBox->SetItemIndex(at);

    // Syncs the folder-list edit's enabled state with the box, since only a click calls this
    // handler.
    UseUniqueVisibleExtClick(UseUniqueVisibleExt);
    // Without a main window the shared record keeps whatever it last held.
    if (Main) Main->LoadDrawingInfo(WorkingInfo());
    ColorTabSet->SetTabIndex(0);
    TitlePanel->SetCaption(kSetCaptions[0]);
    CustomGroup->SetVisible(false);
    // Set 0 is shown with its custom group hidden, matching tab 0 chosen above.
    ShowStyleSet(0);
    PageControl->SetActivePageIndex(0);
}

void TFileSelectorOptionForm::ApplyClick(TObject*)
{
    // Each list is made to end with ";" before it is stored, for example "*.txt;*.md" becomes
    // "*.txt;*.md;". Text is reset only when it changed, to avoid needless OnChange events.
    for (TEdit* e : {UniqueVisibleExt, DefaultVisibleExt, BackupExt}) {
        const AnsiString t = Terminated(e->Text());
        if (t != e->Text()) e->SetText(t);
    }
    auto wi = [](const AnsiString& Section, const char* Key, int Value) {
        TMain::WriteIniInteger(kIni, Section, Key, Value);
    };
    auto ws = [](const AnsiString& Section, const char* Key, const AnsiString& Value) {
        TMain::WriteIniString(kIni, Section, Key, Value);
    };
    auto b = [](TCheckBox* C) { return C->Checked() ? 1 : 0; };
    ws("FILESELECTOR", "DefaultExt", DefaultVisibleExt->Text());
    wi("FILESELECTOR", "ShowFolder", b(ShowFolder));
    wi("FILESELECTOR", "ShowHiddenFile", b(ShowHiddenFile));
    wi("FILESELECTOR", "ShowReadOnly", b(ShowReadOnly));
    wi("FILESELECTOR", "ShowSystemFile", b(ShowSystemFile));
    wi("FILESELECTOR", "ShowBackupFile", b(ShowBackupFile));
    ws("FILESELECTOR", "BackupExt", BackupExt->Text());
    wi("FILESELECTOR", "BaseFontColor", BaseFontColor->Color());
    wi("FILESELECTOR", "BaseBackColor", BaseBackColor->Color());
    wi("FILESELECTOR", "NavigatorColor", NavigatorColor->Color());
    wi("FILESELECTOR", "ShowStatusIcon", b(ShowStatusIcon));
    wi("FILESELECTOR", "ShowFileIcon", b(ShowFileIcon));
    wi("FILESELECTOR", "SortStyle", SortStyle->ItemIndex());
    wi("FSDI", "DrawingStyle", DrawStyle->ItemIndex());
    wi(FFolder, "UseVisibleExt", b(UseUniqueVisibleExt));
    ws(FFolder, "VisibleExt", UniqueVisibleExt->Text());
    wi(FFolder, "IsExceptionDir", b(IsExceptionDir));
    // No selection (the stored file has gone) stores "none": an empty name would mark no file
    // yet still count as an index file for the commands that open it.
    const int i = IndexFileListBox->ItemIndex();
    ws(FFolder, "IndexFile", i >= 0 ? IndexFileListBox->Items()->Get(i) : AnsiString(kNoIndex));
    wi(FFolder, "IgnoreTemplate", b(IgnoreTemplate));
    if (Main) {
        // The shared record, with every set edit made in this dialog, is saved before the file
        // selector is listed again.
        Main->SaveDrawingInfo(WorkingInfo());
        Main->RefreshFileSelector(true);
    }
    // Repaints the list so the mark moves to the index file just written, since the draw handler
    // reads it from the ini file.
    IndexFileListBox->Invalidate();
}

void TFileSelectorOptionForm::UseUniqueVisibleExtClick(TObject*)
{
    UniqueVisibleExt->SetEnabled(UseUniqueVisibleExt->Checked());
}

void TFileSelectorOptionForm::IndexFileListBoxDrawItem(TComboBox* Control, int Index, const TRect& Rect, TOwnerDrawState)
{
    TCanvas* c = Control->Canvas();
    // Skips drawing without a canvas or for an index outside the list, such as -1.
    if (!c || Index < 0 || Index >= Control->Items()->Count()) return;
    const AnsiString text = Control->Items()->Get(Index);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWindow);
    c->FillRect(Rect);
    c->Font()->SetColor(clWindowText);
    c->Font()->SetStyle(0);
    // The mark shows the index file stored now, not the choice being edited.
    const AnsiString stored = TMain::ReadIniString(kIni, FFolder, "IndexFile", kNoIndex);
    TImageList* images = Main ? Main->SmallIconList : nullptr;
    // Text starts after the icon width plus 10 on every row, marked or not, so names line up; 16
    // is used when there is no image list.
    const int imageWidth = images ? images->Width() : 16;
    if (stored != kNoIndex && stored == text) {
        if (images) images->Draw(c, Rect.Left + 4, Rect.Top + 1, 1);
        c->Font()->SetStyle(fsBold);
        c->Font()->SetColor(0x0000FF);
    }
    c->Brush()->SetStyle(bsClear);
    c->TextOut(Rect.Left + imageWidth + 10, Rect.Top + 3, text);
    c->Brush()->SetStyle(bsSolid);
}

void TFileSelectorOptionForm::BaseClrExchangeClick(TObject*)
{
    const TColor f = BaseFontColor->Color();
    BaseFontColor->SetColor(BaseBackColor->Color());
    BaseBackColor->SetColor(f);
    // The preset swatches follow the base colours so they always offer the current pair.
    PreBFC->SetColor(BaseFontColor->Color());
    PreBBC->SetColor(BaseBackColor->Color());
}

void TFileSelectorOptionForm::BaseFontColorClick(TObject*)
{
    // The preset follows only when the picker returns true.
    if (PickPanelColor(BaseFontColor)) PreBFC->SetColor(BaseFontColor->Color());
}

void TFileSelectorOptionForm::BaseBackColorClick(TObject*)
{
    if (PickPanelColor(BaseBackColor)) PreBBC->SetColor(BaseBackColor->Color());
}

void TFileSelectorOptionForm::NavigatorColorClick(TObject*)
{
    PickPanelColor(NavigatorColor);
}

// UseColorOption is not in the list, so it stays usable and can turn a disabled set on again.
void TFileSelectorOptionForm::EnableStyleControls(bool On)
{
    for (TControl* c : std::initializer_list<TControl*>{CustomExt, CustomWord, CustomFileKind, Cext, Cword, Ckind,
                                                        LFontColor, LBackColor, FontColor, BackColor, IsBold, IsItalic,
                                                        IsUnderline, Exchange, ColorOptionGroup})
        c->SetEnabled(On);
}

void TFileSelectorOptionForm::ShowStyleSet(int Index)
{
    // Updating blocks the change handlers while controls are loaded. Otherwise, checking
    // UseColorOption would make StoreStyleSet copy the previous set's colours into this one.
    Updating = true;
    TMain::TFileSelectorDrawingInfo& info = WorkingInfo();
    const TStyleSet s = SetOf(info, Index);
    UseColorOption->SetChecked(*s.On);
    BackColor->SetColor(*s.Back);
    FontColor->SetColor(*s.Font);
    IsBold->SetChecked(*s.Bold);
    IsItalic->SetChecked(*s.Italic);
    IsUnderline->SetChecked(*s.Underline);
    // Only the custom set has an extension, a search word and a file kind.
    if (Index == 4) {
        CustomExt->SetText(info.Custom_FileExt);
        CustomWord->SetText(info.Custom_FileWord);
        CustomFileKind->SetItemIndex(info.Custom_FileKind);
    }
    EnableStyleControls(*s.On);
    Updating = false;
}

void TFileSelectorOptionForm::StoreStyleSet(int Index)
{
    // Guards against TabIndex being -1 when no tab is selected.
    if (Index < 0 || Index > 4) return;
    TMain::TFileSelectorDrawingInfo& info = WorkingInfo();
    const TStyleSet s = SetOf(info, Index);
    *s.On = UseColorOption->Checked();
    *s.Back = BackColor->Color();
    *s.Font = FontColor->Color();
    *s.Bold = IsBold->Checked();
    *s.Italic = IsItalic->Checked();
    *s.Underline = IsUnderline->Checked();
    if (Index == 4) {
        info.Custom_FileExt = CustomExt->Text();
        info.Custom_FileWord = CustomWord->Text();
        info.Custom_FileKind = CustomFileKind->ItemIndex();
    }
    // Follows UseColorOption at once, so turning a set off greys out its controls.
    EnableStyleControls(UseColorOption->Checked());
}

void TFileSelectorOptionForm::ColorTabSetClick(TObject*)
{
    const int tab = ColorTabSet->TabIndex();
    if (tab < 0) return;
    const AnsiString caption = ColorTabSet->Tabs()->Get(tab);
    TitlePanel->SetCaption(caption);
    // The set comes from the tab caption, not the tab position; a caption not in kSetCaptions
    // changes only the title.
    int set = -1;
    for (int i = 0; i < 5; ++i)
        if (caption == kSetCaptions[i]) set = i;
    // Each edit is stored as it happens, so there is nothing to save from the old set before
    // switching.
    if (set < 0) return;
    CustomGroup->SetVisible(set == 4);
    ShowStyleSet(set);
}

void TFileSelectorOptionForm::UseColorOptionClick(TObject*)
{
    // These handlers store only edits the user makes, not changes from ShowStyleSet loading a set.
    if (!Updating) StoreStyleSet(ColorTabSet->TabIndex());
}
void TFileSelectorOptionForm::IsBoldClick(TObject*)
{
    if (!Updating) StoreStyleSet(ColorTabSet->TabIndex());
}
void TFileSelectorOptionForm::CustomExtChange(TObject*)
{
    if (!Updating) StoreStyleSet(ColorTabSet->TabIndex());
}
void TFileSelectorOptionForm::CustomWordChange(TObject*)
{
    if (!Updating) StoreStyleSet(ColorTabSet->TabIndex());
}
void TFileSelectorOptionForm::CustomFileKindChange(TObject*)
{
    if (!Updating) StoreStyleSet(ColorTabSet->TabIndex());
}

void TFileSelectorOptionForm::FontColorClick(TObject*)
{
    // A disabled panel or a cancelled picker leaves the set unchanged.
    if (Updating || !FontColor->Enabled() || !PickPanelColor(FontColor)) return;
    StoreStyleSet(ColorTabSet->TabIndex());
}

void TFileSelectorOptionForm::BackColorClick(TObject*)
{
    if (Updating || !BackColor->Enabled() || !PickPanelColor(BackColor)) return;
    StoreStyleSet(ColorTabSet->TabIndex());
}

void TFileSelectorOptionForm::PreBFCClick(TObject*)
{
    if (Updating) return;
    // Copies the base font colour into the shown set.
    FontColor->SetColor(PreBFC->Color());
    StoreStyleSet(ColorTabSet->TabIndex());
}

void TFileSelectorOptionForm::PreBBCClick(TObject*)
{
    if (Updating) return;
    BackColor->SetColor(PreBBC->Color());
    StoreStyleSet(ColorTabSet->TabIndex());
}

void TFileSelectorOptionForm::ExchangeClick(TObject*)
{
    // Swaps the shown set's colours and stores both at once.
    const TColor f = FontColor->Color();
    FontColor->SetColor(BackColor->Color());
    BackColor->SetColor(f);
    StoreStyleSet(ColorTabSet->TabIndex());
}

void ShowFileSelectorOption(TMain* Owner)
{
    // The unique_ptr deletes the dialog after ShowModal returns, and its destructor clears the
    // global.
    std::unique_ptr<TFileSelectorOptionForm> dialog(new TFileSelectorOptionForm(Owner));
    FileSelectorOptionForm = dialog.get();
    dialog->ShowModal();
}
